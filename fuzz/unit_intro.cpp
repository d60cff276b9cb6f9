// The intro's six files through the checks, seeking to a frame and rendering it.

#include <array>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/units.hpp"
#include "intro/intro_data.hpp"
#include "intro/intro_state.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::fuzz {

namespace {

// vantortitl.exe, QUOR.PIC, TITLE.DAT, TEXT1..3.DAT.
constexpr std::size_t intro_file_count = 6;
using IntroFiles = std::array<Bytes, intro_file_count>;

const IntroFiles& base_intro_files() {
  static const IntroFiles files = {sandbox::make_intro_exe(),   sandbox::make_card_picture(),
                                   sandbox::make_title_picture(), sandbox::make_text_page(1),
                                   sandbox::make_text_page(2),  sandbox::make_text_page(3)};
  return files;
}

}  // namespace

// Header: flags (bits 0..2 all set: any frame of the scene rather than an early one; seeking
// far costs some 13 microseconds a frame, so most inputs stay early), the frame (2), a
// mask of files cut short and a length (2) for each of those; then patches, each led by the
// index of the file it changes.
void run_intro(ByteView input) {
  FuzzInput in{input};
  const std::uint8_t flags = in.u8();
  const std::uint16_t frame_bits = in.u16();
  const std::uint32_t frame = (flags & 7) == 7 ? frame_bits % (intro_last_frame + 2) : frame_bits % 64;
  IntroFiles files = base_intro_files();
  const std::uint8_t cut = in.u8();
  for (std::size_t f = 0; f < intro_file_count; ++f) {
    if (in.flag(cut, static_cast<int>(f))) files[f].resize(in.u16());
  }
  while (!in.empty()) {
    Bytes& file = files[in.u8() % intro_file_count];
    apply_patch(in, file);
  }

  auto checked = check_intro_files(std::move(files[0]), std::move(files[1]), std::move(files[2]),
                                   {std::move(files[3]), std::move(files[4]), std::move(files[5])});
  if (!checked) return;
  IntroState state = make_intro_state(std::move(*checked));
  seek_intro(state, frame);
  render_intro(state);
  intro_palette_flag(state);
  intro_slot_count(state);
}

std::vector<Bytes> intro_seeds() {
  std::vector<Bytes> seeds;
  for (std::uint16_t frame : {0, 1, 2, 10, 63}) {
    seeds.push_back(Bytes{0, static_cast<std::uint8_t>(frame), 0, 0});
  }
  for (std::uint16_t frame : {200, 900, 1841}) {
    seeds.push_back(Bytes{7, static_cast<std::uint8_t>(frame), static_cast<std::uint8_t>(frame >> 8), 0});
  }
  seeds.push_back(Bytes{0, 5, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // every file empty
  return seeds;
}

}  // namespace nivolt::fuzz
