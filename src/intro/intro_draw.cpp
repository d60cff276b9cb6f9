/*
 * Draws the intro's moving objects by working on a byte image of the intro's data, in which
 * parameters, object slots, frames and masks all live at fixed offsets. An object is first
 * registered, which stores its box and its frame and mask numbers in a slot; drawing that slot
 * then moves the box, may shift the pixels, and puts the clipped result on the screen. Parameters
 * pass through words in that memory, so the overloads with arguments store them there and call the
 * plain ones, and the values remain for later calls. The clip box must be set before a draw, as it
 * limits what reaches the screen.
 */
#include "intro/intro_draw.hpp"

#include <algorithm>

#include "intro/intro_layout.hpp"

namespace nivolt {

namespace {

// Coordinates are stored as 16-bit words but may be negative: 0xFFFF reads as -1, and as_word(-1)
// gives 0xFFFF back.
std::int16_t as_signed(std::uint16_t value) { return static_cast<std::int16_t>(value); }
std::uint16_t as_word(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// Division by 4 rounding down, as the program's arithmetic shift does.
std::int64_t byte_column(std::int64_t x) { return x >= 0 ? x / 4 : -((-x + 3) / 4); }

// Looks the header up afresh on each call, because a capture can rewrite a record's rows and
// width. A record that would run past the memory gives nothing, so callers treat it like one that
// is absent.
std::optional<IntroRecord> record_at(const IntroState& state, std::uint16_t pointer) {
  if (pointer == intro_at::no_record) return std::nullopt;
  const std::size_t size = state.memory.size();
  if (pointer + 4u > size) return std::nullopt;
  const IntroRecord record{pointer, intro_word(state, pointer), intro_word(state, pointer + 2u)};
  if (record.rows != 0 && pointer + 4u + std::size_t{record.rows} * record.width > size) return std::nullopt;
  return record;
}

// Writes outside the screen are dropped. After the row only the final offset is tested, not the
// column, so a caller that needs a column limit applies it itself.
void write_screen(IntroScreen& screen, std::int64_t row, std::int64_t column, std::uint8_t value) {
  if (row < 0 || row >= static_cast<std::int64_t>(frame_height)) return;
  const std::int64_t at = screen_offset(row, column);
  if (at >= 0 && at < static_cast<std::int64_t>(screen.size())) screen[static_cast<std::size_t>(at)] = value;
}

// Edges in pixels, all inclusive, in the order the four words have in memory; the braced
// initialisers depend on that order.
struct Box {
  std::int16_t top, bottom, left, right;
};

Box read_box(const IntroState& state, std::size_t at) {
  return {as_signed(intro_word(state, at)), as_signed(intro_word(state, at + 2)), as_signed(intro_word(state, at + 4)),
          as_signed(intro_word(state, at + 6))};
}

void write_box(IntroState& state, std::size_t at, const Box& box) {
  set_intro_word(state, at, as_word(box.top));
  set_intro_word(state, at + 2, as_word(box.bottom));
  set_intro_word(state, at + 4, as_word(box.left));
  set_intro_word(state, at + 6, as_word(box.right));
}

// Copies the screen bytes under the box into the frame record after its header; rows off the
// screen keep their place in the record but are not read.
std::uint16_t capture_box(IntroState& state, const IntroRecord& frame, const Box& box) {
  // Whole bytes of four pixels are taken: left 5 and right 12 give columns 1 to 3, a width of 3. A
  // box with its edges reversed gives 0.
  const std::int64_t first = byte_column(box.left);
  const std::int64_t rows = std::max<std::int64_t>(0, std::int64_t{box.bottom} - box.top + 1);
  const std::int64_t width = std::max<std::int64_t>(0, byte_column(box.right) - first + 1);
  // The header is replaced by the box's own size. Only the pointer of the record passed in is
  // used, as its rows and width may now be out of date.
  set_intro_word(state, frame.pointer, as_word(rows));
  set_intro_word(state, frame.pointer + 2u, as_word(width));
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::int64_t row = box.top + i;
    if (row < 0 || row >= static_cast<std::int64_t>(frame_height)) continue;
    for (std::int64_t j = 0; j < width; ++j) {
      const std::int64_t from = screen_offset(row, first + j);
      if (from < 0 || from >= static_cast<std::int64_t>(state.screen.size())) continue;
      // The place counts from the box's corner even when rows or bytes were skipped, so the
      // captured ones stay aligned; skipped places keep their old contents.
      const std::size_t to = frame.pointer + 4u + static_cast<std::size_t>(i * width + j);
      set_intro_byte(state, to, state.screen[static_cast<std::size_t>(from)]);
    }
  }
  return as_word(rows * width);
}

// Applies the draw mode's moves to the box.
Box move_box(IntroState& state, Box box, std::uint8_t mode) {
  // Within each direction the first matching bit wins, so 0x01 hides 0x02 and 0x10. Vertical and
  // horizontal moves are independent and can be combined.
  if (mode & 0x01) {
    box.top = as_signed(as_word(box.top - 1));
    box.bottom = as_signed(as_word(box.bottom - 1));
  } else if (mode & 0x02) {
    box.top = as_signed(as_word(box.top + 1));
    box.bottom = as_signed(as_word(box.bottom + 1));
  } else if (mode & 0x10) {
    // Taken before the top changes, so the box keeps its size when it jumps to the row in box_top.
    const std::int64_t height = std::int64_t{box.bottom} - box.top;
    box.top = as_signed(intro_word(state, intro_at::box_top));
    box.bottom = as_signed(as_word(box.top + height));
  }
  if (mode & 0x04) {
    // Four pixels are one screen byte, so these moves never need the pixels inside a byte to
    // shift.
    box.left = as_signed(as_word(box.left - 4));
    box.right = as_signed(as_word(box.right - 4));
  } else if (mode & 0x08) {
    box.left = as_signed(as_word(box.left + 4));
    box.right = as_signed(as_word(box.right + 4));
  } else if (mode & 0x20) {
    const std::int64_t width = std::int64_t{box.right} - box.left;
    // The target is rounded down to a byte boundary and stored back. With box_left at 103, a box
    // from 40 to 63 moves to 100 to 123.
    const std::uint16_t left = intro_word(state, intro_at::box_left) & 0xFFFC;
    set_intro_word(state, intro_at::box_left, left);
    box.left = as_signed(left);
    box.right = as_signed(as_word(box.left + width));
  }
  return box;
}

// Draws the part of the frame inside the clip box, with top as a row and first as a byte column.
// Clip edges are rounded down to byte columns, so a clip cutting through a byte still lets that
// whole byte through.
void draw_clipped(IntroState& state, const IntroRecord& frame, const std::optional<IntroRecord>& mask, std::int64_t top,
                  std::int64_t first) {
  const std::int64_t bottom = top + frame.rows - 1;
  const std::int64_t last = first + frame.width - 1;
  const std::int64_t row_from = std::max<std::int64_t>(top, as_signed(intro_word(state, intro_at::clip_top)));
  const std::int64_t row_to = std::min<std::int64_t>(bottom, as_signed(intro_word(state, intro_at::clip_bottom)));
  const std::int64_t column_from = std::max(first, byte_column(as_signed(intro_word(state, intro_at::clip_left))));
  const std::int64_t column_to = std::min(last, byte_column(as_signed(intro_word(state, intro_at::clip_right))));
  if (row_from > row_to || column_from > column_to) return;
  const ByteView memory = state.memory;
  for (std::int64_t row = std::max<std::int64_t>(row_from, 0); row <= std::min<std::int64_t>(row_to, 199); ++row) {
    for (std::int64_t column = column_from; column <= column_to; ++column) {
      // Counted from the unclipped corner, so clipping hides the frame's edge instead of sliding
      // its contents.
      const std::size_t place = static_cast<std::size_t>((row - top) * frame.width + (column - first));
      const std::uint8_t f = read_u8(memory, frame.pointer + 4u + place).value_or(0);
      std::uint8_t value = f;
      if (mask) {
        // The mask is read with the frame's width and place; its own header is not consulted, so
        // the two must have the same shape.
        const std::uint8_t m = read_u8(memory, mask->pointer + 4u + place).value_or(0);
        // The background is the stored picture, not the screen, so whatever was drawn there before
        // does not show through.
        const std::int64_t background_at = intro_at::picture_area + row * 80 + column;
        const std::uint8_t b =
            background_at < 0 ? 0 : read_u8(memory, static_cast<std::size_t>(background_at)).value_or(0);
        // Set mask bits take the frame and clear ones the background: f 11100100, m 11110000 and b
        // 00011011 give 11101011.
        value = static_cast<std::uint8_t>((f & m) | (b & ~m));
      }
      write_screen(state.screen, row, column, value);
    }
  }
}

}  // namespace

// An offset outside the memory reads as 0, so callers cannot tell it from a stored zero.
std::uint16_t intro_word(const IntroState& state, std::size_t offset) {
  return read_u16(state.memory, offset).value_or(0);
}
void set_intro_word(IntroState& state, std::size_t offset, std::uint16_t value) {
  write_u16(state.memory, offset, value);
}
std::uint8_t intro_byte(const IntroState& state, std::size_t offset) {
  return read_u8(state.memory, offset).value_or(0);
}
void set_intro_byte(IntroState& state, std::size_t offset, std::uint8_t value) {
  write_u8(state.memory, offset, value);
}

// Gives the record's offset in memory. The record holds a size word at 0, the box at 2 to 9, the
// frame number at 10 and the mask number at 11.
std::optional<std::size_t> slot_record(const IntroState& state, std::uint16_t slot) {
  if (slot >= intro_at::slot_count) return std::nullopt;
  const std::size_t pointer = intro_word(state, intro_at::slot_table + 2u * slot);
  if (pointer + intro_at::slot_record_bytes > state.memory.size()) return std::nullopt;
  return pointer;
}

std::optional<IntroRecord> frame_record(const IntroState& state, std::uint16_t index) {
  if (index >= intro_at::frame_count) return std::nullopt;
  return record_at(state, intro_word(state, intro_at::frame_table + 2u * index));
}

std::optional<IntroRecord> mask_record(const IntroState& state, std::uint8_t index) {
  if (index >= intro_at::mask_count) return std::nullopt;
  return record_at(state, intro_word(state, intro_at::mask_table + 2u * index));
}

// The source is packed rows without a header. Where it ends early, the remaining screen bytes stay
// as they are.
void copy_rows_to_screen(IntroScreen& screen, ByteView source, int first_row, int rows, int width) {
  for (int i = 0; i < rows && first_row + i < static_cast<int>(frame_height); ++i) {
    for (int j = 0; j < width; ++j) {
      const auto byte = read_u8(source, static_cast<std::size_t>(i) * width + j);
      if (byte) write_screen(screen, first_row + i, j, *byte);
    }
  }
}

void copy_picture_rows(IntroState& state, std::size_t source, int first_row, int rows, int width) {
  copy_rows_to_screen(state.screen, slice(state.memory, source, static_cast<std::size_t>(rows) * width), first_row,
                      rows, width);
}

// Fills the slot from the parameter words. An unusable slot number changes nothing, while a
// missing frame still stores the box and both numbers, with size 0.
void register_object(IntroState& state) {
  const auto record = slot_record(state, intro_word(state, intro_at::slot_number));
  if (!record) return;
  const std::uint8_t index = intro_byte(state, intro_at::frame_index);
  const std::uint8_t mask = intro_byte(state, intro_at::mask_index);
  const Box box = read_box(state, intro_at::box_top);
  const auto frame = frame_record(state, index);
  std::uint16_t size = 0;
  // Here bit 0x01 asks for a capture of the screen into the frame, whereas in draw_slot the same
  // bit moves the box up.
  if (frame && (intro_byte(state, intro_at::draw_mode) & 0x01)) {
    size = capture_box(state, *frame, box);
  } else if (frame) {
    size = as_word(std::int64_t{frame->rows} * frame->width);
  }
  set_intro_word(state, *record, size);
  write_box(state, *record + 2, box);
  set_intro_byte(state, *record + 10, index);
  set_intro_byte(state, *record + 11, mask);
}

void register_object(IntroState& state, std::uint16_t slot, std::uint8_t frame, std::uint8_t mask, bool capture,
                     std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right) {
  set_intro_byte(state, intro_at::frame_index, frame);
  set_intro_byte(state, intro_at::mask_index, mask);
  set_intro_byte(state, intro_at::draw_mode, capture ? 1 : 0);
  set_intro_word(state, intro_at::slot_number, slot);
  write_box(state, intro_at::box_top, {top, bottom, left, right});
  register_object(state);
}

// Works in place on each row separately, so no pixel crosses into another row. A row of E4 1B
// becomes F9 06.
void shift_right_one_pixel(MutableByteView memory, std::size_t start, std::size_t rows, std::size_t width) {
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t begin = start + row * width;
    if (begin >= memory.size()) return;
    const std::size_t end = std::min(begin + width, memory.size());
    // From the row's last byte to its first: each byte's pixels move one place right and its
    // leftmost place takes the last pixel of the byte to its right as that byte was before
    // (the row's last byte takes 0), so that pixel jumps seven places left.
    std::uint8_t from_right = 0;
    // Testing before the decrement lets the unsigned index reach 0 and stop there.
    for (std::size_t at = end; at-- > begin;) {
      const std::uint8_t own = memory[at];
      memory[at] = static_cast<std::uint8_t>((from_right << 6) | (own >> 2));
      from_right = own;
    }
  }
}

// Draws the slot named in memory after applying the mode's moves, and saves the new box in the
// slot so that the next call goes on from it.
void draw_slot(IntroState& state) {
  const auto record = slot_record(state, intro_word(state, intro_at::slot_number));
  if (!record) return;
  const std::uint8_t mode = intro_byte(state, intro_at::draw_mode);
  const std::uint8_t index = intro_byte(state, *record + 10);
  const std::uint8_t mask_index = intro_byte(state, *record + 11);
  set_intro_byte(state, intro_at::frame_index, index);
  set_intro_byte(state, intro_at::mask_index, mask_index);
  const auto frame = frame_record(state, index);
  const auto mask = mask_record(state, mask_index);

  Box box = read_box(state, *record + 2);
  // Rows and width come from the box before it moves; the pixel shift below reads them back from
  // these words.
  set_intro_word(state, intro_at::copy_rows, as_word(std::int64_t{box.bottom} - box.top + 1));
  set_intro_word(state, intro_at::copy_width, as_word(((std::int64_t{box.right} - (box.left & ~3)) >> 2) + 1));
  box = move_box(state, box, mode);
  write_box(state, *record + 2, box);

  if (mode & 0x80) {
    const std::size_t rows = intro_word(state, intro_at::copy_rows);
    const std::size_t width = intro_word(state, intro_at::copy_width);
    // The shift changes the stored frame and mask themselves, so it adds up over calls and shows
    // in any other slot using the same records.
    if (frame) shift_right_one_pixel(state.memory, frame->pointer + 4u, rows, width);
    if (mask) shift_right_one_pixel(state.memory, mask->pointer + 4u, rows, width);
  }
  // With 0x40 the slot is moved, and shifted if asked, but nothing is drawn and the shared box
  // words are not overwritten with its box.
  if (mode & 0x40) return;

  // Must follow move_box, which reads these words as the target of a jump.
  write_box(state, intro_at::box_top, box);
  if (!frame) return;
  // The bottom edge and width now come from the frame, which may differ in size from the slot's
  // box.
  set_intro_word(state, intro_at::box_bottom, as_word(std::int64_t{box.top} + frame->rows - 1));
  set_intro_word(state, intro_at::copy_width, frame->width);
  if (frame->rows == 0 || frame->width == 0) return;
  draw_clipped(state, *frame, mask, box.top, byte_column(box.left));
}

void draw_slot(IntroState& state, std::uint16_t slot, std::uint8_t mode) {
  set_intro_word(state, intro_at::slot_number, slot);
  set_intro_byte(state, intro_at::draw_mode, mode);
  draw_slot(state);
}

// Stored as one run of four words, while draw_clipped reads each by its own name, so the clip
// offsets must stay adjacent and in this order.
void set_clip(IntroState& state, std::int16_t top, std::int16_t bottom, std::int16_t left, std::int16_t right) {
  write_box(state, intro_at::clip_top, {top, bottom, left, right});
}

// Edges are inclusive: pixel 319 falls in byte column 79, the last of the 80.
void clip_whole_screen(IntroState& state) { set_clip(state, 0, 199, 0, 319); }

}  // namespace nivolt
