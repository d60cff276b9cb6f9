// What a person sees of nivolt's messages in a Windows console (cmd, PowerShell): every letter
// as written, and text that is not valid UTF-8 shown as a replacement character rather than
// ending the program.

#include <gtest/gtest.h>

#include <string>

#include "originals/release_table.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

TEST(ConsoleText, NonAsciiLettersAndDashesShowAsWritten) {
  TempDir dir;
  const fs::path game = dir.path() / utf8_path("Spiel – é ü Χιόνι");
  const ProgramRun where = run_nivolt_on_console({L"--assets", game.wstring(), L"--no-verify", L"--where"});
  EXPECT_EQ(where.status, 0);
  EXPECT_NE(where.out.find("originals: " + path_text(game) + "\n"), std::string::npos) << where.out;

  // An error on standard error, naming the path.
  const fs::path missing = dir.path() / utf8_path("fehlt — ö");
  const ProgramRun install =
      run_nivolt_on_console({L"--install", missing.wstring(), L"--data-dir", (dir.path() / "data").wstring()});
  EXPECT_EQ(install.status, 3);
  EXPECT_NE(install.out.find(path_text(missing) + " is not a folder.\n"), std::string::npos) << install.out;
}

TEST(ConsoleText, TextThatIsNotUtf8ShowsAReplacementCharacter) {
  TempDir game;
  for (const std::string_view name : release_file_names) {
    ASSERT_TRUE(write_file(game.path() / utf8_path(name), std::string_view("x")));
  }
  // A key name written in a one-byte code page.
  const fs::path script = game.path() / "keys.txt";
  ASSERT_TRUE(write_file(script, std::string_view("sch\xF6n\n")));
  const ProgramRun run = run_nivolt_on_console(
      {L"--assets", game.path().wstring(), L"--no-verify", L"--scene", L"round", L"--script", script.wstring()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("line 1: unknown key sch\xEF\xBF\xBDn (up/down/left/right/fire/wait)\n"), std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace nivolt
