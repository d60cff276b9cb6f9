#pragma once
// The player's choices for play that the command line or the settings file makes.

#include "frontend/speaker.hpp"
#include "render/picture_file.hpp"

namespace nivolt {

struct PlayPreferences {
  bool marker = false;  // vantor markers; F1 toggles them
  bool sound = true;
  int volume = max_volume;                               // 0..100
  PictureFormat screenshot_format = PictureFormat::bmp;  // F2
  bool operator==(const PlayPreferences&) const = default;
};

}  // namespace nivolt
