/*
 * Builds the game in memory as name and byte pairs, then saves them: write_game creates the folder
 * first and stops at the first error, which it hands back.
 */
#include "sandbox/sandbox.hpp"

#include "util/files.hpp"

namespace nivolt::sandbox {

std::vector<GameFile> make_game() {
  return {
      {"vantor.exe", make_vantor_exe()}, {"vantortitl.exe", make_intro_exe()}, {"TITLE.DAT", make_title_picture()},
      {"TRAP.PIC", make_play_screen()},  {"QUOR.PIC", make_card_picture()},    {"DEMO.DAT", make_demo_stream()},
      {"TEXT1.DAT", make_text_page(1)},  {"TEXT2.DAT", make_text_page(2)},     {"TEXT3.DAT", make_text_page(3)},
  };
}

std::expected<void, std::string> write_game(const std::filesystem::path& folder) {
  if (auto made = create_folders(folder); !made) return made;
  for (const GameFile& file : make_game()) {
    // Files written before the failing one stay in the folder.
    if (auto written = write_file(folder / file.name, file.bytes); !written) return written;
  }
  return {};
}

}  // namespace nivolt::sandbox
