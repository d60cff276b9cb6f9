// Folders and files whose names hold spaces and non-ASCII letters, through the
// real program: arguments, the per-user folder, reading the game and writing outputs.

#include <gtest/gtest.h>

#include <filesystem>

#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// Latin, Greek and CJK letters, a dash beyond ASCII and a letter outside the 16-bit range.
constexpr std::string_view game_name = "Mein Spiel – Brimfrost é Χιόνι 雪 \xF0\x9F\x8E\xBF";
constexpr std::string_view data_name = "Daten ö 氷";

// One story in three runs over the same two folders. The install fills the data folder, and the
// `--where` and `--scene` runs then read from it, so their order matters and a failed install ends
// the test.
TEST(UnicodePaths, InstallWhereAndOutputsUseTheNamesAsGiven) {
  TempDir base;
  const fs::path game = base.path() / utf8_path(game_name);
  const fs::path data = base.path() / utf8_path(data_name);
  ASSERT_TRUE(sandbox::write_game(game));

  const ProgramRun install = run_nivolt({"--install", path_text(game), "--data-dir", path_text(data)});
  ASSERT_EQ(install.status, 0) << install.err;
  EXPECT_NE(install.out.find("checking " + path_text(game) + " against"), std::string::npos) << install.out;
  EXPECT_NE(install.out.find("installed into " + path_text(data) + "\n"), std::string::npos) << install.out;
  EXPECT_EQ(read_file(data / "vantor.exe"), read_file(game / "vantor.exe"));
  const auto manifest = read_file(data / "nivolt-install.json");
  ASSERT_TRUE(manifest);
  const std::string manifest_text(manifest->begin(), manifest->end());
  // JSON writes a backslash as two, so a path that holds one never stands in the manifest letter
  // for letter. The whole path is compared only without backslashes, while the check on the folder
  // name below runs either way.
  if (path_text(game).find('\\') == std::string::npos) {
    EXPECT_NE(manifest_text.find("\"source\": \"" + path_text(game) + "\""), std::string::npos) << manifest_text;
  }
  EXPECT_NE(manifest_text.find(std::string(game_name)), std::string::npos) << "UTF-8 as it stands";

  // Only the first line of the output is compared, with its newline. If no newline comes, npos + 1
  // wraps to 0, the substring is empty and the comparison fails.
  const ProgramRun where = run_nivolt({"--data-dir", path_text(data), "--where"});
  EXPECT_EQ(where.out.substr(0, where.out.find('\n') + 1), "originals: " + path_text(data) + "\n");
  EXPECT_EQ(where.status, 0);

  // Both output names hold a space and a letter beyond ASCII, one for the picture and one for the
  // JSON state.
  const fs::path shot = base.path() / utf8_path("Bild – ä.bmp");
  const fs::path state = base.path() / utf8_path("Zustand ü.json");
  const ProgramRun setup = run_nivolt({"--data-dir", path_text(data), "--no-verify", "--scene", "setup", "--shot",
                                       path_text(shot), "--state", path_text(state)});
  ASSERT_EQ(setup.status, 0) << setup.err;
  EXPECT_TRUE(fs::is_regular_file(shot));
  EXPECT_TRUE(fs::is_regular_file(state));
}

TEST(UnicodePaths, AMissingNonAsciiFolderIsNamedInTheMessage) {
  TempDir base;
  const fs::path missing = base.path() / utf8_path(game_name);
  const ProgramRun run = run_nivolt({"--install", path_text(missing), "--data-dir", path_text(base.path() / "d")});
  // Only the first line of the error text is fixed here, so further lines may follow it.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), path_text(missing) + " is not a folder.");
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(fs::exists(base.path() / "d")) << "nothing is written";
}

}  // namespace
}  // namespace nivolt
