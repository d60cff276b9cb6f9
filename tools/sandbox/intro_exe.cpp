// vantortitl.exe: an MZ header of 32 paragraphs and the intro's data from file offset 512: the
// scripts and their pointers, the frame tables of commands 1 and 3, and the frame, mask and slot
// tables with records of our own.
//
// The scene: penguins hop in the snow while the top strip turns the text pages (script 0); two
// vantors climb out of their crevasses, hop up and walk behind the hangar, whose sign then reads
// "GO!" (script 1); they come back out and climb down again, and the scene ends (script 2).

#include <array>

#include "sandbox/canvas.hpp"
#include "sandbox/image_builder.hpp"
#include "sandbox/intro_art.hpp"
#include "sandbox/offsets.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::uint16_t kNone = 0xFFFF;
constexpr int kSlotRecordBytes = 12;

// Script 0 hops the penguins (commands 2 and 4, command 2 also turning the text pages), the
// snowman (1) and the seal (3); script 1 adds the two vantors (5 and 6); script 2 goes on with
// all of them until vantor 1 is back down.
constexpr std::array<std::uint8_t, 9> kScript0 = {2, 1, 3, 4, 1, 3, 1, 3, 0};
constexpr std::array<std::uint8_t, 10> kScript1 = {5, 6, 1, 5, 6, 3, 5, 6, 4, 0};
constexpr std::array<std::uint8_t, 13> kScript2 = {5, 6, 1, 2, 5, 6, 3, 4, 5, 6, 1, 3, 0};

// Frame numbers for command 1's counter -13..12 (the snowman's arms) and command 3's -11..10 (the
// seal's ball).
constexpr std::array<std::uint8_t, 26> kSnowmanFrames = {6, 6, 7, 7, 8, 8, 7, 7, 6, 6, 7, 7, 8,
                                                         8, 7, 7, 6, 6, 7, 7, 8, 8, 7, 7, 6, 6};
constexpr std::array<std::uint8_t, 22> kSealFrames = {9,  9,  10, 10, 11, 11, 10, 10, 9,  9,  10,
                                                      10, 11, 11, 10, 10, 9,  9,  10, 10, 11, 11};

// The title's pieces that slots 0 and 1 capture when the scene starts: 28 rows of 14 bytes.
constexpr std::uint16_t kCaptureRows = 28;
constexpr std::uint16_t kCaptureWidth = 14;

Bytes record_header(int rows, int width) {
  return {static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(rows >> 8), static_cast<std::uint8_t>(width),
          static_cast<std::uint8_t>(width >> 8)};
}

// Rows, bytes per row, then the rows as CGA bytes.
Bytes frame_record(const Canvas& c) {
  Bytes record = record_header(c.height, c.width / 4);
  const Bytes rows = cga_rows(c);
  record.insert(record.end(), rows.begin(), rows.end());
  return record;
}

// The same layout with all bits set where the picture shows and clear where the title shows.
Bytes mask_record(const Canvas& c) {
  Canvas mask = make_canvas(c.width, c.height, kBlack);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (pixel(c, x, y) != kClear) set_pixel(mask, x, y, kWhite);
    }
  }
  return frame_record(mask);
}

// Snow puffs stand in for masks 2 and 3, which the scene does not use: set where the puff has dots.
Bytes puff_mask_record(int puff) {
  Canvas c = intro_snow_puff(puff);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (pixel(c, x, y) == kWhite) set_pixel(c, x, y, kClear);
    }
  }
  return mask_record(c);
}

// The hangar with its sign, cut from the title at the box of slots 2 and 3 (rows 97..129, x 88..215).
Canvas hangar_sign(HangarSign sign) {
  const Canvas title = intro_title_canvas(sign);
  Canvas piece = make_canvas(128, 33, kBlack);
  for (int y = 0; y < piece.height; ++y) {
    for (int x = 0; x < piece.width; ++x) set_pixel(piece, x, y, pixel(title, 88 + x, 97 + y));
  }
  return piece;
}

}  // namespace

Bytes make_intro_exe() {
  Image intro = make_image("vantortitl.exe", kIntroDataFileOffset + kIntroDataSize);
  place_mz_header(intro, "intro mz header", intro.bytes.size());
  put_bytes(place(intro, "intro frame bytes"), 0, kSnowmanFrames);
  put_bytes(place(intro, "intro frame bytes"), kSnowmanFrames.size(), kSealFrames);

  Pool large = make_pool(intro, "intro frame records");
  Pool small = make_pool(intro, "intro small records");
  std::array<std::uint16_t, 15> frames{};
  std::array<std::uint16_t, 4> masks{};
  for (int i = 0; i < 2; ++i) {
    Bytes capture = record_header(kCaptureRows, kCaptureWidth);
    capture.resize(capture.size() + kCaptureRows * kCaptureWidth, 0);
    frames[i] = append(large, capture);
  }
  frames[2] = append(large, frame_record(hangar_sign(HangarSign::Go)));
  frames[3] = append(large, frame_record(hangar_sign(HangarSign::Set)));
  for (int vantor = 1; vantor <= 2; ++vantor) {
    frames[3 + vantor] = append(large, frame_record(intro_vantor(vantor)));
    masks[vantor - 1] = append(large, mask_record(intro_vantor(vantor)));
  }
  for (int pose = 0; pose < 3; ++pose) frames[9 + pose] = append(large, frame_record(intro_seal(pose)));
  for (int pose = 0; pose < 3; ++pose) frames[6 + pose] = append(small, frame_record(intro_snowman(pose)));
  for (int puff = 0; puff < 3; ++puff) frames[12 + puff] = append(small, frame_record(intro_snow_puff(puff)));
  for (int puff = 0; puff < 2; ++puff) masks[2 + puff] = append(small, puff_mask_record(puff));
  put_words(place(intro, "intro frame table"), 0, frames);
  put_words(place(intro, "intro mask table"), 0, masks);

  // The records start empty: the scene registers every object when it starts.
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
