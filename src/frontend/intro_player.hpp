#pragma once
// The intro in the window: the first card held for the DOS intro's 15 seconds, then the
// animated scene stepped at a pace tied to the game's frame divisor. A fresh key press of
// Return/Space/keypad Enter or Escape, or a click, skips it. While the card shows, the window
// sleeps until input comes rather than polling every tick.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "frontend/narrator.hpp"
#include "frontend/window.hpp"
#include "intro/intro_state.hpp"
#include "render/frame.hpp"

namespace nivolt {

inline constexpr std::uint32_t intro_card_ticks = 3'600;
// The scene is this many intro frames long (the card is frame 0) and lasts as long as
// this many game frames of the DOS game.
inline constexpr std::uint64_t intro_scene_frames = 1'842;
inline constexpr std::uint64_t intro_scene_game_frames = 654;

enum class IntroOutcome { played_out, skipped, window_closed };

// The intro engine as the player drives it.
struct IntroEngine {
  std::function<void(std::uint32_t frame)> seek;
  std::function<bool()> step;  // false once the scene has ended
  std::function<Frame()> render;
};

// The engine over a loaded intro state (which must outlive it).
IntroEngine intro_engine(IntroState& state);

// Ticks of the budget one engine step costs: floor(t x 654,000 / 1,842); a divisor of 0
// counts as 1.
std::uint64_t intro_step_period(std::uint32_t ticks_per_frame);

// Plays the intro; the error is the window's text when a picture cannot be shown.
std::expected<IntroOutcome, std::string> play_intro(Window& window, const IntroEngine& engine,
                                                    std::uint32_t ticks_per_frame, const Narrator& narrator);

}  // namespace nivolt
