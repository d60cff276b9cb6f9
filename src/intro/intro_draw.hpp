#pragma once
// Drawing into the intro's screen memory: picture copies, registering objects in slots and
// drawing a slot with its moves, clipping and mask. Every read and write of the working copy
// and of the screen is bounds-checked: bad tables draw less, never outside.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "intro/intro_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A frame or mask record: rows, bytes per row and where its bytes begin.
struct IntroRecord {
  std::uint16_t pointer = 0;
  std::uint16_t rows = 0;
  std::uint16_t width = 0;
};

// Screen memory offset of a byte column on a screen row (even rows in the first 8 KB).
constexpr std::int64_t screen_offset(std::int64_t row, std::int64_t column) {
  return (row % 2) * 8192 + (row / 2) * 80 + column;
}

std::uint16_t intro_word(const IntroState& state, std::size_t offset);
void set_intro_word(IntroState& state, std::size_t offset, std::uint16_t value);
std::uint8_t intro_byte(const IntroState& state, std::size_t offset);
void set_intro_byte(IntroState& state, std::size_t offset, std::uint8_t value);

// Where the slot's 12-byte record lies, when the slot exists and its record is inside the data.
std::optional<std::size_t> slot_record(const IntroState& state, std::uint16_t slot);

// Records by table index; none for a bad index, a "none" pointer or a record that does not fit.
std::optional<IntroRecord> frame_record(const IntroState& state, std::uint16_t index);
std::optional<IntroRecord> mask_record(const IntroState& state, std::uint8_t index);

// Rows of `width` bytes from the working copy, one after another, onto screen rows from
// `first_row` down (never past row 199).
void copy_picture_rows(IntroState& state, std::size_t source, int first_row, int rows, int width);
// Rows of bytes from outside the working copy (a text page), the same way.
void copy_rows_to_screen(IntroScreen& screen, ByteView source, int first_row, int rows, int width);

// Registers the object described by the frame index, mask index, draw mode, slot number and box
// variables into its slot; bit 0 of the draw mode captures the screen under the box into the frame.
void register_object(IntroState& state);
// Sets those variables and registers.
void register_object(IntroState& state, std::uint16_t slot, std::uint8_t frame, std::uint8_t mask, bool capture,
                     std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right);

// Draws the slot named by the slot-number variable with the draw mode variable: bits 0..1 move
// up/down a row, bits 2..3 left/right 4 pixels, bit 4/5 place at the box variables, bit 7 shifts
// the picture one pixel right, bit 6 draws nothing.
void draw_slot(IntroState& state);
// Sets the slot number and the draw mode and draws.
void draw_slot(IntroState& state, std::uint16_t slot, std::uint8_t mode);

void set_clip(IntroState& state, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right);
void clip_whole_screen(IntroState& state);

// Shifts `rows` rows of `width` bytes from `start` one pixel to the right in place, except that
// each byte's first pixel comes from the last pixel of the byte to its right (0 for a row's last
// byte); the last pixel of the row's first byte is lost. Bytes outside the working copy are left
// alone.
void shift_right_one_pixel(MutableByteView memory, std::size_t start, std::size_t rows, std::size_t width);

}  // namespace nivolt
