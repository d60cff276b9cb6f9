#pragma once
// The intro's files: the intro program's data (taken from vantortitl.exe), the first card, the
// title picture and the three text pages, checked against the layout this engine knows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "util/bytes.hpp"

namespace nivolt {

// The intro program's data: this many bytes from this file offset of vantortitl.exe.
inline constexpr std::size_t intro_data_size = 40'208;
inline constexpr std::size_t intro_data_file_offset = 512;
inline constexpr std::size_t intro_exe_min_bytes = intro_data_file_offset + intro_data_size;
inline constexpr std::uint16_t intro_max_header_paragraphs = 32;
// Card and title: 200 rows of 80 CGA bytes, rows in order.
inline constexpr std::size_t intro_picture_bytes = 16'000;
// A text page: the header bytes 54 and 80, then 54 rows of 80 bytes.
inline constexpr std::size_t text_page_bytes = 4'322;
inline constexpr std::uint8_t text_page_rows = 54;
inline constexpr std::uint8_t text_page_width = 80;

struct IntroData {
  Bytes data;                         // intro_data_size bytes, addressed by the intro's own offsets
  Bytes card;                         // QUOR.PIC, whole
  Bytes title;                        // TITLE.DAT, whole
  std::array<Bytes, 3> text_pages{};  // TEXT1..3.DAT, whole
};

// The files' contents checked in order; the first failure is the message.
std::expected<IntroData, std::string> check_intro_files(Bytes exe, Bytes card, Bytes title,
                                                        std::array<Bytes, 3> text_pages);

// Reads vantortitl.exe, QUOR.PIC, TITLE.DAT and TEXT1..3.DAT from the folder, in that order, and
// checks them. A read failure is "{path}: {error}".
std::expected<IntroData, std::string> load_intro_data(const std::filesystem::path& folder);

}  // namespace nivolt
