// The real program's start-up: locating the game files, --where, install mode,
// verification, and the headless notice for --play.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "originals/release_table.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The expected texts below hold only for a build without a pinned table. Such a build checks
// presence alone, which is why the made-up contents of write_game_copy() can pass as a game.
const std::string not_pinned_notice =
    "nivolt: release table not pinned in this build — game files are checked for presence only\n";

// A folder holding the nine files under their listed names, each a few bytes of its own.
void write_game_copy(const fs::path& folder) {
  fs::create_directories(folder);
  for (std::string_view name : release_file_names) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(write_file(folder / std::string(name), std::string("copy of ") + std::string(name)));
  }
}

// Points HOME at a temporary folder, so that the program's data directory becomes "nivolt" inside
// it and the outcome does not depend on what the user running the tests has installed.
ProgramEnvironment home_at(const fs::path& home) {
  return {.changes = {{"HOME", home.string()}}, .working_folder = {}};
}

// Status 4 stands for game data not found. Even with --where the answer goes to standard error,
// leaving standard output empty.
TEST(CliStartup, WhereWithNothingInstalledPrintsTheFourNotFoundLines) {
  TempDir home;
  const ProgramRun run = run_nivolt({"--where"}, home_at(home.path()));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Original game data not found.\n"
            "Run: nivolt.exe --install <folder with your copy of Brimfrost>\n"
            "(looked in " +
                (home.path() / "nivolt").string() +
                ")\n"
                "See docs/YOU-NEED-THE-ORIGINAL.md\n");
  EXPECT_EQ(run.status, 4);
}

// A change to nullopt removes the variable rather than emptying it. Without HOME there is no
// folder to look in, so the brackets in the message stay empty.
TEST(CliStartup, WithoutAnyHomeTheLookedInListIsEmpty) {
  const ProgramRun run = run_nivolt({"--seed", "1"}, {.changes = {{"HOME", std::nullopt}}, .working_folder = {}});
  EXPECT_NE(run.err.find("(looked in )\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.status, 4);
}

// Neither folder exists, yet the status is 0: --where reports the folder that was chosen without
// requiring it to be there. --assets wins over --data-dir although it shares its label.
TEST(CliStartup, WhereNamesTheAssetsFolderUnderTheDataDirLabel) {
  const ProgramRun run = run_nivolt({"--data-dir", "/no/such/a", "--assets", "/no/such/b", "--where"});
  EXPECT_EQ(run.out, "originals: /no/such/b\nfrom:      --data-dir\n" + not_pinned_notice);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(CliStartup, WhereFindsAnInstalledCopy) {
  TempDir home;
  TempDir game;
  write_game_copy(game.path());
  // Both runs need the same home, since the second finds the copy only through the data directory
  // the first one filled.
  ASSERT_EQ(run_nivolt({"--install", game.path().string()}, home_at(home.path())).status, 0);
  const ProgramRun run = run_nivolt({"--where"}, home_at(home.path()));
  EXPECT_EQ(run.out, "originals: " + (home.path() / "nivolt").string() + "\nfrom:      installed data dir\n" +
                         not_pinned_notice);
  EXPECT_EQ(run.status, 0);
}

TEST(CliStartup, InstallListsTheFilesAndASecondInstallChangesNothing) {
  TempDir home;
  TempDir game;
  write_game_copy(game.path());
  const fs::path data_dir = home.path() / "nivolt";

  const ProgramRun first = run_nivolt({"--install", game.path().string()}, home_at(home.path()));
  std::string listing;
  for (std::string_view name : release_file_names) {
    // Names are padded to 12 columns and sizes to 7. The size follows from what write_game_copy()
    // wrote: "copy of " is 8 bytes, so DEMO.DAT comes to 8 + 8 = 16 B.
    listing += fmt::format("  {:<12} {:>7} B\n", name, std::string("copy of ").size() + name.size());
  }
  EXPECT_EQ(first.out, "checking " + game.path().string() + " against Brimfrost (256-colour CGA)\n" +
                           not_pinned_notice + "\ninstalled into " + data_dir.string() +
                           "\ncopied 9 file(s) and wrote nivolt-install.json:\n" + listing +
                           "\nnivolt now draws the intro, the selector and the round from these files. Run "
                           "`nivolt.exe` with no arguments.\n");
  EXPECT_EQ(first.err, "");
  // Has to stop the test on failure, as the directory_iterator below throws when the data folder
  // was never made.
  ASSERT_EQ(first.status, 0);

  std::map<fs::path, fs::file_time_type> times;
  for (const auto& entry : fs::directory_iterator(data_dir)) times[entry.path()] = entry.last_write_time();
  // The nine game files and nivolt-install.json.
  ASSERT_EQ(times.size(), 10u);

  const ProgramRun second = run_nivolt({"--install", game.path().string()}, home_at(home.path()));
  // Both installs print the same text, so the output cannot show whether files were written again;
  // the write times compared below can.
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.status, 0);
  for (const auto& [path, time] : times) EXPECT_EQ(fs::last_write_time(path), time) << path;
}

TEST(CliStartup, InstallEscapesQuoteAndBackslashInTheManifest) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names cannot hold a double quote";
#endif
  TempDir home;
  TempDir parent;
  // Outside Windows a backslash is an ordinary character in a name, so this is one folder and not
  // two.
  const fs::path game = parent.path() / "my \"best\" \\ game";
  write_game_copy(game);
  ASSERT_EQ(run_nivolt({"--install", game.string()}, home_at(home.path())).status, 0);
  const auto manifest = read_file(home.path() / "nivolt" / "nivolt-install.json");
  ASSERT_TRUE(manifest);
  const std::string text(manifest->begin(), manifest->end());
  const std::string escaped_parent = parent.path().string();
  // In the manifest each quote becomes \" and each backslash \\. The parent's path is put in as it
  // stands, which fits as long as the temporary folder's own path holds neither character.
  EXPECT_NE(text.find("  \"source\": \"" + escaped_parent + "/my \\\"best\\\" \\\\ game\"\n"), std::string::npos)
      << text;
}

// The complaint is about the data directory and not about game files absent from /tmp, so the
// destination is settled before the source is examined. The status is 2, as for a bad command
// line.
TEST(CliStartup, InstallWithoutAnyDataDirectory) {
  const ProgramRun run = run_nivolt({"--install", "/tmp"}, {.changes = {{"HOME", std::nullopt}}, .working_folder = {}});
  EXPECT_EQ(run.err, "no per-user data directory ($HOME is not set): pass --data-dir DIR to choose one\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 2);
}

TEST(CliStartup, InstallFromAFolderMissingAFileFailsWithStatus3AndWritesNothing) {
  TempDir home;
  TempDir game;
  write_game_copy(game.path());
  fs::remove(game.path() / "DEMO.DAT");
  const ProgramRun run = run_nivolt({"--install", game.path().string()}, home_at(home.path()));
  EXPECT_EQ(run.err, "DEMO.DAT not found in " + game.path().string() +
                         ".\nThis is the folder holding your own copy of Brimfrost -- it must contain DEMO.DAT and "
                         "DEMO.DAT.\n");
  EXPECT_EQ(run.status, 3);
  // Not even the data folder may exist, so the source has to be checked in full before anything is
  // created.
  EXPECT_FALSE(fs::exists(home.path() / "nivolt"));
}

// Here --no-verify must stay out, as the check itself is under test. Its status 8 sets it apart
// from a failed install (3) and from data not found (4).
TEST(CliStartup, VerificationRefusesAFolderMissingAFile) {
  TempDir game;
  write_game_copy(game.path());
  fs::remove(game.path() / "TRAP.PIC");
  const ProgramRun run = run_nivolt({"--assets", game.path().string(), "--scene", "setup"});
  EXPECT_EQ(run.err, game.path().string() +
                         ": TRAP.PIC is missing (the supported release has it). Run nivolt.exe --install "
                         "<your game folder> again.\n");
  EXPECT_EQ(run.status, 8);
}

// The notice is searched for rather than compared, because -v may print other lines around it.
TEST(CliStartup, VerboseStartUpSaysTheTableIsNotPinned) {
  TempDir game;
  write_game_copy(game.path());
  const ProgramRun run = run_nivolt({"-v", "--assets", game.path().string(), "--scene", "setup"});
  EXPECT_NE(run.out.find(not_pinned_notice), std::string::npos) << run.out;
}

// --state is what asks for headless output; --where then lets the run end with status 0 once the
// folder has been reported.
TEST(CliStartup, PlayWithAHeadlessOptionSaysSoAndRunsHeadless) {
  TempDir game;
  write_game_copy(game.path());
  const ProgramRun run =
      run_nivolt({"--play", "--state", "x.json", "--assets", game.path().string(), "--no-verify", "--where"});
  // rfind() with position 0 can match only at the very start, so this demands that the notice
  // comes first and lets other text follow.
  EXPECT_EQ(run.err.rfind("nivolt: --state asks for headless output, so --play is not used here. Run `nivolt` with "
                          "no arguments (or only --scale/--data-dir/--no-sound/--sound/--fps) to play.\n",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(run.status, 0);
}

// With --no-verify the missing file is not caught by verification (status 8) but by the search for
// the game, which ends with 4. The list names the data directory first and the --assets folder
// after it.
TEST(CliStartup, AMissingExecutableIsReportedAsNotFoundNamingTheFolder) {
  TempDir home;
  TempDir game;
  write_game_copy(game.path());
  fs::remove(game.path() / "vantor.exe");
  const ProgramRun run =
      run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round"}, home_at(home.path()));
  EXPECT_NE(run.err.find("(looked in " + (home.path() / "nivolt").string() + ", " + game.path().string() + ")\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.status, 4);
}

TEST(CliStartup, ARoundScriptErrorEndsWithStatus2) {
  TempDir game;
  write_game_copy(game.path());
  const fs::path script = game.path() / "keys.txt";
  ASSERT_TRUE(write_file(script, std::string_view("right *3\njump\n")));
  const ProgramRun run =
      run_nivolt({"--assets", game.path().string(), "--no-verify", "--scene", "round", "--script", script.string()});
  EXPECT_EQ(run.err, "line 2: unknown key jump (up/down/left/right/fire/wait)\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace nivolt
