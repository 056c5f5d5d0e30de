/*
 * Copies the device's pointers into a Services and points the rest at this object's own members,
 * so both must outlive the result.
 */
#include "engine/platform/front_end_services.h"

namespace eng {

Services FrontEndServices::Fill(const Device& device) {
  Services s;
  s.log = device.log;
  s.random = device.random;
  s.clock = device.clock;
  s.storage = device.storage;
  s.haptics = device.haptics ? device.haptics : &noHaptics_;
  s.analytics = &analytics_;
  s.social = &social_;
  s.audio = device.audio;
  return s;
}

}  // namespace eng
