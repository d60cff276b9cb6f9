// vantortitl.exe: an MZ header of 32 paragraphs and the intro's data from file offset 512. The
// scripts, their pointers and the frame, mask and slot tables are valid; the frames themselves
// (pictures of the animated objects) are still to come, so every frame and mask entry reads
// "none" and every slot starts empty.

#include <array>

#include "sandbox/image_builder.hpp"
#include "sandbox/offsets.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::uint16_t kNone = 0xFFFF;
constexpr int kSlotRecordBytes = 12;

// Script 0 moves the title's objects and turns the text pages; script 1 brings in the two figures;
// script 2 lets them finish. Each ends with its 0 byte.
constexpr std::array<std::uint8_t, 9> kScript0 = {2, 1, 3, 4, 2, 1, 3, 4, 0};
constexpr std::array<std::uint8_t, 10> kScript1 = {5, 6, 1, 3, 5, 6, 1, 3, 5, 0};
constexpr std::array<std::uint8_t, 13> kScript2 = {5, 6, 5, 6, 1, 3, 5, 6, 5, 6, 1, 3, 0};

}  // namespace

Bytes make_intro_exe() {
  Image intro = make_image("vantortitl.exe", kIntroDataFileOffset + kIntroDataSize);
  place_mz_header(intro, "intro mz header", intro.bytes.size());
  put_words(place(intro, "intro mask table"), 0, std::array<std::uint16_t, 4>{kNone, kNone, kNone, kNone});
  const Placement frames = place(intro, "intro frame table");
  for (int i = 0; i < 15; ++i) put_u16(frames, static_cast<std::size_t>(2 * i), kNone);
  const Placement slots = place(intro, "intro slot table");
  const Placement records = place(intro, "intro slot records");
  for (int i = 0; i < 10; ++i) {
    const auto record = static_cast<std::size_t>(i * kSlotRecordBytes);
    put_u16(slots, static_cast<std::size_t>(2 * i), window_offset(records, record));
    put_bytes(records, record, Bytes(kSlotRecordBytes, 0));
  }
  put_bytes(place(intro, "intro script 0"), 0, kScript0);
  put_bytes(place(intro, "intro script 1"), 0, kScript1);
  put_bytes(place(intro, "intro script 2"), 0, kScript2);
  put_words(place(intro, "intro script pointers"), 0,
            std::array<std::uint16_t, 3>{kIntroScript0, kIntroScript1, kIntroScript2});
  return intro.bytes;
}

}  // namespace nivolt::sandbox
