/*
 * Shows a still card and then a stepped animation, and ends early on a skip or a closed window.
 * play_intro drives the engine through its three callbacks: seek puts it on a frame, render draws
 * that frame and step moves it on by one. A budget topped up on each tick pays for the steps, so
 * the pace follows the frame divisor even where steps and ticks do not line up.
 */
#include "frontend/intro_player.hpp"

#include <algorithm>

#include "intro/intro_script.hpp"
#include "render/palette.hpp"

namespace nivolt {

namespace {

constexpr std::uint64_t budget_per_tick = 1'000;
// Used only in the narrated line; the wait itself runs on intro_card_ticks, 3,600 ticks at 240 a
// second, so the two must change together.
constexpr int card_hold_seconds = 15;

bool skips(const InputSnapshot& input) {
  return input.clicked || was_pressed(input, key_name::enter) || was_pressed(input, key_name::escape);
}

IntroOutcome skipped(const Narrator& narrator) {
  narrator.say("nivolt: intro skipped\n");
  return IntroOutcome::skipped;
}

// What a pass of the card or the scene ends in, when it ends the intro.
enum class Pass { go_on, closed, skip };

Pass poll_pass(Window& window) {
  const InputSnapshot input = window.poll();
  if (input.quit) return Pass::closed;
  if (skips(input)) return Pass::skip;
  return Pass::go_on;
}

}  // namespace

IntroEngine intro_engine(IntroState& state) {
  return IntroEngine{
      .seek = [&state](std::uint32_t frame) { seek_intro(state, frame); },
      .step = [&state] { return step_intro(state); },
      .render = [&state] { return render_intro(state); },
  };
}

// With a divisor of 4 a step costs 4 x 654 x 1,000 / 1,842 = 1,420, so one comes every one or two
// ticks; with 1 it costs 355 and a tick runs two or three.
std::uint64_t intro_step_period(std::uint32_t ticks_per_frame) {
  const std::uint64_t t = std::max<std::uint32_t>(ticks_per_frame, 1);
  return t * intro_scene_game_frames * budget_per_tick / intro_scene_frames;
}

std::expected<IntroOutcome, std::string> play_intro(Window& window, const IntroEngine& engine,
                                                    std::uint32_t ticks_per_frame, const Narrator& narrator) {
  const std::uint64_t period = intro_step_period(ticks_per_frame);
  const std::uint32_t t = std::max<std::uint32_t>(ticks_per_frame, 1);
  narrator.say(
      "nivolt: intro — the QUOR card holds {} s (the original's own wait), then {} screens of the frostal scene at "
      "{:.2f} a second. Return/Space/Esc or a click skips it.\n",
      card_hold_seconds, intro_scene_game_frames, 240.0 / t);

  engine.seek(0);
  if (auto shown = window.present(engine.render(), palette_0); !shown) return std::unexpected(shown.error());
  // The card is a still picture: between polls the window may sleep until input comes.
  for (std::uint64_t held = 0; held < intro_card_ticks;) {
    const Pass outcome = poll_pass(window);
    if (outcome == Pass::closed) return IntroOutcome::window_closed;
    if (outcome == Pass::skip) return skipped(narrator);
    // Only the ticks reported as waited are added, so input that skips nothing does not cut the
    // card short.
    held += wait_ticks_or_input(window, intro_card_ticks - held);
  }

  engine.seek(1);
  if (auto shown = window.present(engine.render(), palette_1); !shown) return std::unexpected(shown.error());
  std::uint64_t frame = 1;
  std::uint64_t budget = 0;
  for (;;) {
    if (frame >= intro_scene_frames) {
      narrator.say("nivolt: intro over — the setup selector\n");
      return IntroOutcome::played_out;
    }
    const Pass outcome = poll_pass(window);
    if (outcome == Pass::closed) return IntroOutcome::window_closed;
    if (outcome == Pass::skip) return skipped(narrator);
    budget += budget_per_tick;
    bool new_picture = false;
    while (budget >= period && frame < intro_scene_frames) {
      budget -= period;
      if (!engine.step()) {
        // Setting the count to the limit ends the intro on the next pass, after a picture stepped
        // earlier in this same tick has still been shown.
        frame = intro_scene_frames;
        break;
      }
      ++frame;
      new_picture = true;
    }
    if (new_picture) {
      if (auto shown = window.present(engine.render(), palette_1); !shown) return std::unexpected(shown.error());
    }
    wait_next_tick(window);
  }
}

}  // namespace nivolt
