// The Services of a front end (desktop window, web page, headless sim), filled
// in one way for all three: the device gives its log, random generator,
// clock, storage and, where it has them, haptics and audio; the offline SDKs
// are the same everywhere and live here. Keep this alive as long as the App
// it filled.
#pragma once
#include "engine/context.h"
#include "engine/platform/system_services.h"
#include "engine/services.h"

namespace eng {

class FrontEndServices {
 public:
  struct Device {
    Log* log = nullptr;
    Random* random = nullptr;
    Clock* clock = nullptr;
    Storage* storage = nullptr;
    Haptics* haptics = nullptr;  // none: no motor (desktops, the sim)
    Audio* audio = nullptr;      // none: the App plays nothing
  };

  Services Fill(const Device& device);

 private:
  NullHaptics noHaptics_;
  LoggingAnalytics analytics_;
  LoggingSocial social_;
};

}  // namespace eng
