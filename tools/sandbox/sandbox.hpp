#pragma once
// The sandbox game: a complete synthetic game folder of our own, built in memory. Every table lies
// at the offset the game's own files keep it at; the art, the islands and the values are ours. The
// same call always gives the same bytes.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "sandbox/regions.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {

struct GameFile {
  std::string name;
  Bytes bytes;
};

// The nine files of the game, in the order the release table lists them.
std::vector<GameFile> make_game();

// Writes the nine files into the folder, creating it (and its parents) when needed.
std::expected<void, std::string> write_game(const std::filesystem::path& folder);

// Writes play-screen.bmp (TRAP.PIC), title.bmp (TITLE.DAT) and card.bmp (QUOR.PIC) into the
// folder, creating it when needed, each in the palette the game shows it in.
std::expected<void, std::string> write_pictures(const std::filesystem::path& folder);

// Writes the program's icon, a vantor of the sandbox's art, as {size}x{size}/apps/nivolt.png
// below the folder for sizes 32, 64 and 128 (the layout of an icon theme).
std::expected<void, std::string> write_icons(const std::filesystem::path& folder);

// The same picture as a Windows icon file for sizes 32, 64, 128 and 256, in the palette's four
// colours with a see-through mask. packaging/windows/nivolt.ico is this file.
Bytes make_windows_icon();

// The files one by one.
Bytes make_vantor_exe();
Bytes make_intro_exe();          // vantortitl.exe
Bytes make_title_picture();      // TITLE.DAT: 200 rows of 80 bytes
Bytes make_play_screen();        // TRAP.PIC: the interlaced play screen, 16,384 bytes
Bytes make_card_picture();       // QUOR.PIC: the intro's first card, 200 rows of 80 bytes
Bytes make_demo_stream();        // DEMO.DAT: one word of keys per game frame
Bytes make_text_page(int page);  // TEXT1.DAT .. TEXT3.DAT for page 1..3

// vantor.exe's two windows: 65,536 bytes from file offset 1,024, and from 74,080 (zero past the
// file's end).
Bytes make_data_segment();
Bytes make_art_segment();

}  // namespace nivolt::sandbox
