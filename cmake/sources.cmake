# The sources of the game, listed once for both builds: the native one
# (CMakeLists.txt, engine/render/CMakeLists.txt) and the web one
# (cmake/emscripten.cmake). A folder added here reaches both.
#
#   GAVEL_ENGINE_SOURCES    engine core, the system services and the service set
#                           every front end fills in (no GL, no windows)
#   GAVEL_GAME_SOURCES      the game's components, the scene built in code, its driver
#   GAVEL_RENDER_SOURCES    the GLES2 renderer (the headless EGL path is native only)
#   GAVEL_OPENAL_SOURCES    the audio service on OpenAL (the browser's too)
#   GAVEL_WEB_PLATFORM_SOURCES  the page, its input, storage and main loop
get_filename_component(GAVEL_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

file(GLOB GAVEL_ENGINE_SOURCES CONFIGURE_DEPENDS "${GAVEL_SOURCE_ROOT}/engine/*.cpp")
list(APPEND GAVEL_ENGINE_SOURCES
  "${GAVEL_SOURCE_ROOT}/engine/platform/system_services.cpp"
  "${GAVEL_SOURCE_ROOT}/engine/platform/front_end_services.cpp")

set(GAVEL_GAME_SOURCES)
foreach(dir game cases courtroom characters ui scene driver)
  file(GLOB dir_sources CONFIGURE_DEPENDS "${GAVEL_SOURCE_ROOT}/${dir}/*.cpp")
  list(APPEND GAVEL_GAME_SOURCES ${dir_sources})
endforeach()

file(GLOB GAVEL_RENDER_SOURCES CONFIGURE_DEPENDS "${GAVEL_SOURCE_ROOT}/engine/render/*.cpp")
list(FILTER GAVEL_RENDER_SOURCES EXCLUDE REGEX "/engine/render/offscreen\\.cpp$")

set(GAVEL_OPENAL_SOURCES "${GAVEL_SOURCE_ROOT}/engine/platform/openal_audio.cpp")

file(GLOB GAVEL_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS "${GAVEL_SOURCE_ROOT}/engine/platform/web/*.cpp")
