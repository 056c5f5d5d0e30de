// Web Audio under emscripten's OpenAL: browsers start an AudioContext
// suspended until the page gets a user gesture, and keep it running while
// the page is hidden. Install() resumes it on every gesture until it runs
// (so the PLAY tap already hears the first gavel) and suspends it while the
// page is hidden, resuming when it shows again. State changes are logged
// ("Web: audio running"). Call once, after the OpenAL context exists.
#pragma once

namespace eng::web {

void InstallWebAudio();

}  // namespace eng::web
