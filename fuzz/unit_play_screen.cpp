// TRAP.PIC with the executable: the play screen around the views, and the setup selector.

#include <algorithm>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/sandbox_base.hpp"
#include "fuzz/units.hpp"
#include "render/round_frame.hpp"
#include "render/selector_draw.hpp"
#include "render/selector_inputs.hpp"
#include "render/surround.hpp"

namespace nivolt::fuzz {

namespace {

void cut(Bytes& file, std::size_t length) { file.resize(std::min(file.size(), length)); }

}  // namespace

// Header: flags (bit 0 cut the picture to the next length, bit 1 cut the executable to the
// 3-byte length after it, bit 2 draw a round frame on the surround, bit 3 show the cursor),
// the selector's island, launch, players, difficulty and cursor zone; then patches, each led
// by a byte whose bit 0 picks the executable rather than the picture. Both readers take a
// fixed stretch from the start of each file, so a length past the file's end gives the whole
// file: the bytes beyond would never be read.
void run_play_screen(ByteView input) {
  FuzzInput in{input};
  const std::uint8_t flags = in.u8();
  SelectorView view;
  view.island = in.u8() % 7;
  view.launch = in.u8() % 2;
  view.two_players = in.u8() % 2 == 1;
  view.difficulty = in.u8() % 5;
  view.cursor_zone = in.u8() % 10;
  view.cursor_shown = in.flag(flags, 3);
  Bytes picture = base_play_screen();
  Bytes image = base_executable();
  if (in.flag(flags, 0)) cut(picture, in.u16());
  if (in.flag(flags, 1)) cut(image, in.u16() | (std::size_t{in.u8()} << 16));
  while (!in.empty()) apply_patch(in, in.u8() % 2 == 1 ? image : picture);

  const auto surround = surround_from_picture(picture);
  if (const auto inputs = selector_inputs_from(image, picture)) draw_selector(*inputs, view);
  if (in.flag(flags, 2)) {
    // The round is the same every time; only its surround comes from the input.
    compose_round_frame(base_round(), surround, false);
  }
}

std::vector<Bytes> play_screen_seeds() {
  std::vector<Bytes> seeds;
  for (std::uint8_t island = 0; island < 7; ++island) {
    seeds.push_back(Bytes{0x08, island, static_cast<std::uint8_t>(island % 2), 1, island, static_cast<std::uint8_t>(island * 2)});
  }
  seeds.push_back(Bytes{0x04, 0, 0, 0, 0, 0});
  seeds.push_back(Bytes{0x05, 0, 0, 0, 0, 0, 0x00, 0x20});  // the picture cut to 8 KB
  seeds.push_back(Bytes{0x02, 0, 0, 0, 0, 0, 0x00, 0x10, 0x01});  // the executable cut short
  return seeds;
}

}  // namespace nivolt::fuzz
