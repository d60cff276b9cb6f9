// The settings file through the real program: writing its defaults, and which runs read it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sandbox/sandbox.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Gives each test a home folder of its own, so that the program never finds or overwrites the
// settings of whoever runs the tests.
struct SettingsBinary : ::testing::Test {
  TempDir home;
  ProgramEnvironment environment;
  fs::path file;

  void SetUp() override {
    // A value of nullopt takes the variable out of the program's environment. APPDATA has to go
    // because it is preferred to HOME when the settings file is looked for.
    environment.changes = {{"HOME", home.path().string()}, {"APPDATA", std::nullopt}};
    // The nivolt folder is not created here. A test that puts a file there itself has to make the
    // folder first, or let --write-config do it.
    file = home.path() / "nivolt" / "nivolt.toml";
  }
  // A missing file and an empty one both read as an empty string.
  std::string text() const {
    const auto bytes = read_file(file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
};

TEST_F(SettingsBinary, WriteConfigWritesTheDefaultsOnceAndReplaceConfigWritesThemAgain) {
  ProgramRun run = run_nivolt({"--write-config"}, environment);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "nivolt: wrote the default settings to " + file.string() + "\n");
  const std::string defaults = text();
  // The newline in front makes this match a whole line, not the tail of a longer name.
  EXPECT_THAT(defaults, HasSubstr("\nvolume = 100\n"));

  // Stands for a file the player has edited: --write-config must refuse it with status 2, and only
  // --replace-config may bring the defaults back.
  ASSERT_TRUE(write_file(file, std::string_view("volume = 20\n")));
  run = run_nivolt({"--write-config"}, environment);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "nivolt: " + file.string() +
                         " exists already, and nivolt does not write over it; `--replace-config` replaces it with "
                         "the defaults\n");
  EXPECT_EQ(text(), "volume = 20\n") << "the player's file is left alone";

  run = run_nivolt({"--replace-config"}, environment);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(text(), defaults);
}

TEST_F(SettingsBinary, WriteConfigGoesWhereConfigOrDataDirSay) {
  const fs::path named = home.path() / "mine.toml";
  EXPECT_EQ(run_nivolt({"--config", named.string(), "--write-config"}, environment).status, 0);
  EXPECT_TRUE(fs::is_regular_file(named));
  const fs::path folder = home.path() / "data";
  EXPECT_EQ(run_nivolt({"--data-dir", folder.string(), "--write-config"}, environment).status, 0);
  EXPECT_TRUE(fs::is_regular_file(folder / "nivolt.toml"));
  // Neither --config nor --data-dir may leave a second file at the usual place.
  EXPECT_FALSE(fs::exists(file));

  // APPDATA is gone already, so without HOME there is no place left to derive, and the program
  // asks for one with status 2.
  environment.changes["HOME"] = std::nullopt;
  const ProgramRun run = run_nivolt({"--write-config"}, environment);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("pass --config FILE or --data-dir DIR"));

  // Uses a fresh environment with HOME back in it, so the one thing wrong is the folder "no",
  // which does not exist. A place that cannot be written ends with 4, unlike the 2 for having no
  // place at all.
  const ProgramRun unwritable = run_nivolt({"--config", (home.path() / "no" / "such.toml").string(), "--write-config"},
                                           {.changes = {{"HOME", home.path().string()}}, .working_folder = {}});
  EXPECT_EQ(unwritable.status, 4);
  EXPECT_THAT(unwritable.err, HasSubstr("such.toml: "));
}

// With no display, a run that got as far as opening its window would end with status 7.
TEST_F(SettingsBinary, ABrokenFileStopsPlayBeforeTheWindowAndNeverTouchesTheHeadlessModes) {
  TempDir game;
  ASSERT_TRUE(sandbox::write_game(game.path()));
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(write_file(file, std::string_view("[keys.player1]\nfire = \"Retrun\"\n")));
  environment.changes["DISPLAY"] = std::nullopt;
  environment.changes["WAYLAND_DISPLAY"] = std::nullopt;
  // This variable could name a video driver that needs no display, and then the window would open
  // after all.
  environment.changes["SDL_VIDEODRIVER"] = std::nullopt;
  const std::vector<std::string> game_args = {"--assets", game.path().string(), "--no-verify"};

  ProgramRun run = run_nivolt(game_args, environment);
  // Status 2 instead of 7 shows that the settings were refused before a window was tried.
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("nivolt: " + file.string() + ":2: keys.player1.fire: \"Retrun\" is not a key's name"));

  std::vector<std::string> headless = game_args;
  headless.insert(headless.end(), {"--scene", "setup", "--shot", (home.path() / "setup.bmp").string()});
  // The same broken file is still in place; a silent success shows that the setup scene does not
  // read it.
  run = run_nivolt(headless, environment);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace nivolt
