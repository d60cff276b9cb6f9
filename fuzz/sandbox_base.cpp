/*
 * Each accessor builds its value on its first call, keeps it in a function-local static and
 * returns a const reference to that one object, so a unit copies a base before patching it. The
 * bases build on each other: the surround comes from the play screen, the round from the
 * executable and the dump from the round.
 */
#include "fuzz/sandbox_base.hpp"

#include <cstdlib>

#include "engine/round.hpp"
#include "engine/segment_image.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::fuzz {

const Bytes& base_executable() {
  static const Bytes image = sandbox::make_vantor_exe();
  return image;
}

const Bytes& base_play_screen() {
  static const Bytes picture = sandbox::make_play_screen();
  return picture;
}

const std::optional<Surround>& base_surround() {
  static const std::optional<Surround> surround = surround_from_picture(base_play_screen());
  return surround;
}

namespace {

RoundState make_base_round() {
  RoundSetup setup;
  setup.players = 2;
  // Islands count from 0 here.
  setup.island = 2;
  setup.seed = 11;
  auto state = set_up_round(base_executable(), setup);
  if (!state) std::abort();
  TickKeys keys{};
  keys[key_right] = true;
  keys[keys_per_vantor + key_left] = true;
  for (int n = 0; n < 200; ++n) tick(*state, keys);
  return std::move(*state);
}

}  // namespace

const RoundState& base_round() {
  static const RoundState state = make_base_round();
  return state;
}

const Bytes& base_dump() {
  static const Bytes dump = segment_image(base_round());
  return dump;
}

}  // namespace nivolt::fuzz
