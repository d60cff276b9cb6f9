/*
 * Reads the intro's six files and accepts them only if their sizes, headers and internal pointers
 * match the fixed layout the drawing code indexes by. Loading gathers the raw bytes first and then
 * hands them to the checks, which can also be run on bytes from elsewhere. The data segment is cut
 * out of the executable only after the executable itself has passed, and its tables are checked on
 * that copy. The first failure ends the work and its message is passed up unchanged.
 */
#include "intro/intro_data.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "intro/intro_layout.hpp"
#include "util/files.hpp"

namespace nivolt {

namespace {

using Check = std::expected<void, std::string>;

// The size test comes first because the reads after it, and the later cut of the data segment,
// rely on at least 512 + 40208 = 40720 bytes.
Check check_executable(ByteView exe) {
  if (exe.size() < intro_exe_min_bytes) {
    return std::unexpected(fmt::format("vantortitl.exe: {} B is too short (need {})", exe.size(), intro_exe_min_bytes));
  }
  if (exe[0] != 'M' || exe[1] != 'Z') return std::unexpected(std::string("vantortitl.exe: not an MZ executable"));
  // The word at offset 8 of an MZ header is the header's size in 16-byte paragraphs; the limit of
  // 32 gives 512 bytes, the offset at which the data is cut out.
  const std::uint16_t paragraphs = read_u16(exe, 8).value_or(0);
  if (paragraphs > intro_max_header_paragraphs) {
    return std::unexpected(fmt::format("vantortitl.exe: unexpected load offset {}", paragraphs * 16u));
  }
  return {};
}

// Extra bytes are accepted and kept; only a short picture is refused.
Check check_picture(std::string_view name, ByteView picture) {
  if (picture.size() < intro_picture_bytes) {
    return std::unexpected(fmt::format("{}: {} B, want {}", name, picture.size(), intro_picture_bytes));
  }
  return {};
}

// The expected size is 2 header bytes plus 54 x 80 = 4322, and testing it first makes the two
// header reads valid.
Check check_text_page(int number, ByteView page) {
  if (page.size() < text_page_bytes) {
    return std::unexpected(fmt::format("TEXT{}.DAT: {} B, want {}", number, page.size(), text_page_bytes));
  }
  if (page[0] != text_page_rows || page[1] != text_page_width) {
    return std::unexpected(fmt::format("TEXT{}.DAT: header {}x{} is not 54x80", number, page[0], page[1]));
  }
  return {};
}

// A record pointer that is not "none" must leave room for the header and, when the record has
// rows, for all of them.
bool record_pointer_fits(ByteView data, std::uint16_t pointer) {
  if (pointer == intro_at::no_record) return true;
  // The sum is wider than 16 bits, so a pointer near 65535 cannot wrap round and pass.
  if (pointer + 4u > data.size()) return false;
  const std::size_t rows = read_u16(data, pointer).value_or(0);
  const std::size_t width = read_u16(data, pointer + 2u).value_or(0);
  // In a 40208-byte segment a 2 x 2 record at 40200 just fits: 40200 + 4 + 4 = 40208.
  return rows == 0 || pointer + 4 + rows * width <= data.size();
}

Check check_tables(ByteView data) {
  for (int i = 0; i < 3; ++i) {
    const std::uint16_t pointer = read_u16(data, intro_at::script_pointers + 2 * i).value_or(0);
    // Scripts must start exactly at the known offsets, since the terminator search below uses
    // those constants and not the pointers.
    if (pointer != intro_at::scripts[i]) {
      return std::unexpected(
          fmt::format("vantortitl.exe: script pointer {} is {:#x}, expected {:#x}", i, pointer, intro_at::scripts[i]));
    }
  }
  const auto check_records = [&](std::string_view table, std::uint16_t at, int count) -> Check {
    for (int i = 0; i < count; ++i) {
      const std::uint16_t pointer = read_u16(data, at + 2 * i).value_or(0);
      if (!record_pointer_fits(data, pointer)) {
        return std::unexpected(fmt::format(
            "vantortitl.exe: {} table entry {} points at {} (the data segment is {} B), so this is not a build this "
            "engine can draw",
            table, i, pointer, data.size()));
      }
    }
    return {};
  };
  if (auto frames = check_records("frame", intro_at::frame_table, intro_at::frame_count); !frames) return frames;
  if (auto masks = check_records("mask", intro_at::mask_table, intro_at::mask_count); !masks) return masks;
  for (int i = 0; i < intro_at::slot_count; ++i) {
    const std::uint16_t pointer = read_u16(data, intro_at::slot_table + 2 * i).value_or(0);
    // Unlike frames and masks, a slot has no "none" value here: each pointer must have a whole
    // record behind it.
    if (pointer + std::size_t{intro_at::slot_record_bytes} > data.size()) {
      return std::unexpected(fmt::format("vantortitl.exe: slot pointer {} is {}, outside the {}-byte data segment", i,
                                         pointer, data.size()));
    }
  }
  for (int i = 0; i < 3; ++i) {
    const ByteView rest = slice(data, intro_at::scripts[i], data.size());
    // This shows only that a zero byte follows the script's start, not that the script's commands
    // are well formed.
    if (std::find(rest.begin(), rest.end(), 0) == rest.end()) {
      return std::unexpected(fmt::format(
          "vantortitl.exe: script {} at {:#x} has no `00` terminator before the end of the {}-byte data segment", i,
          intro_at::scripts[i], data.size()));
    }
  }
  return {};
}

}  // namespace

std::expected<IntroData, std::string> check_intro_files(Bytes exe, Bytes card, Bytes title,
                                                        std::array<Bytes, 3> text_pages) {
  if (auto checked = check_executable(exe); !checked) return std::unexpected(checked.error());
  if (auto checked = check_picture("QUOR.PIC", card); !checked) return std::unexpected(checked.error());
  if (auto checked = check_picture("TITLE.DAT", title); !checked) return std::unexpected(checked.error());
  for (int n = 1; n <= 3; ++n) {
    if (auto checked = check_text_page(n, text_pages[n - 1]); !checked) return std::unexpected(checked.error());
  }
  // Needs check_executable to have passed, or the end iterator could lie beyond the file.
  Bytes data(exe.begin() + intro_data_file_offset, exe.begin() + intro_exe_min_bytes);
  if (auto checked = check_tables(data); !checked) return std::unexpected(checked.error());
  return IntroData{
      .data = std::move(data), .card = std::move(card), .title = std::move(title), .text_pages = std::move(text_pages)};
}

std::expected<IntroData, std::string> load_intro_data(const std::filesystem::path& folder) {
  // All six files are read before any is checked, so a missing TEXT3.DAT is reported ahead of a
  // bad executable.
  auto exe = read_file(folder / "vantortitl.exe");
  if (!exe) return std::unexpected(exe.error());
  auto card = read_file(folder / "QUOR.PIC");
  if (!card) return std::unexpected(card.error());
  auto title = read_file(folder / "TITLE.DAT");
  if (!title) return std::unexpected(title.error());
  std::array<Bytes, 3> pages;
  for (int n = 1; n <= 3; ++n) {
    auto page = read_file(folder / fmt::format("TEXT{}.DAT", n));
    if (!page) return std::unexpected(page.error());
    pages[n - 1] = std::move(*page);
  }
  return check_intro_files(std::move(*exe), std::move(*card), std::move(*title), std::move(pages));
}

}  // namespace nivolt
