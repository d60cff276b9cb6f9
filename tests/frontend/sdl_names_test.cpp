// The key and pad control names the settings file takes are SDL's own, letter for letter.

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

#include "frontend/gamepad.hpp"
#include "frontend/key_names.hpp"

namespace nivolt {
namespace {

// Checks both directions against the SDL library the test is linked with. SDL gives an empty
// string for a scancode it has no name for, so scancode_name must do the same for those gaps.
TEST(SdlNames, EveryScancodeHasSdlsNameAndEveryNameFindsSdlsKey) {
  for (std::size_t code = 0; code < scancode_count; ++code) {
    const std::string sdl = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    EXPECT_EQ(scancode_name(static_cast<Scancode>(code)), sdl) << code;
  }
  for (const NamedKey& key : named_keys()) {
    const std::string name(key.name);
    EXPECT_EQ(scancode_named(name), SDL_GetScancodeFromName(name.c_str())) << name;
  }
}

// The position in each table is used as SDL's enum value, so reordering or inserting a name shifts
// the ones after it and fails here.
TEST(SdlNames, PadButtonsAndAxesAreNamedInSdlsOrder) {
  for (std::size_t b = 0; b < pad_button_names.size(); ++b) {
    EXPECT_EQ(pad_button_names[b], SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)));
  }
  for (std::size_t a = 0; a < pad_axis_names.size(); ++a) {
    EXPECT_EQ(pad_axis_names[a], SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)));
  }
}

}  // namespace
}  // namespace nivolt
