/*
 * Checks how the folder with the original game files is chosen and how a failed search is
 * reported. A given option decides without a look at the disk; after that comes the per-user
 * folder taken from the environment, and last a folder worked out from the source checkout. The
 * plain path and text functions are tested on literal values, while the resolution tests build
 * real folders below a temporary one. Each resolution test starts with neither an installed copy
 * nor a development folder, and adds what it needs.
 */
#include "originals/data_dir.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "originals/release_fixture.hpp"
#include "test_support/temp_dir.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

TEST(PerUserDataDir, ResolutionOrder) {
  struct Case {
    const char* what;
    std::optional<fs::path> option;
    UserEnvironment environment;
    std::optional<fs::path> expected;
  };
  // An environment lists APPDATA first and HOME second. An empty APPDATA still wins over HOME, and
  // joining it with the program's folder name leaves the relative path "nivolt".
  const Case cases[] = {
      {"--data-dir wins over the environment", "/d", {"/appdata", "/home"}, "/d"},
      {"APPDATA before HOME", std::nullopt, {"/appdata", "/home"}, "/appdata/nivolt"},
      {"HOME alone, no leading dot", std::nullopt, {std::nullopt, "/home"}, "/home/nivolt"},
      {"an empty APPDATA counts as set", std::nullopt, {"", "/home"}, "nivolt"},
      {"neither set", std::nullopt, {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(per_user_data_dir(c.option, c.environment), c.expected) << c.what;
}

TEST(DevelopmentOriginalsDir, TwoLevelsAboveTheSourceFolder) {
  struct Case {
    fs::path source;
    fs::path expected;
  };
  // Paths compare element by element without touching the disk, so "/a/../../brimfrost" and
  // "/brimfrost" would not be equal. "/a/b/c" goes up to "/a"; the trailing slash of "/a/b/" does
  // not count as a level. Where two parents cannot be taken off, "../.." is appended instead, as
  // for "/a" and "x".
  const Case cases[] = {
      {"/a/b/c", "/a/brimfrost/original/256"},   {"/a/b/", "/brimfrost/original/256"},
      {"/a", "/a/../../brimfrost/original/256"},  // the root has no parent
      {"x/y", "brimfrost/original/256"},         {"x", "x/../../brimfrost/original/256"},
  };
  for (const Case& c : cases) EXPECT_EQ(development_originals_dir(c.source), c.expected) << c.source;
}

// Members are initialised in the order they are declared, so temp has to stay first: the others
// are built from its path.
class ResolveOriginals : public ::testing::Test {
 protected:
  TempDir temp;
  // With APPDATA unset and HOME at the temporary folder, the per-user folder comes out as the path
  // held in installed.
  UserEnvironment environment{std::nullopt, temp.path().string()};
  fs::path installed = temp.path() / "nivolt";
  // Two levels above this path is the temporary folder itself, so the development folder would be
  // brimfrost/original/256 directly below it.
  fs::path source_dir = temp.path() / "checkout" / "src";  // its development folder is absent

  std::optional<OriginalsLocation> resolve(std::optional<fs::path> assets = {}, std::optional<fs::path> data_dir = {}) {
    return resolve_originals(assets, data_dir, environment, source_dir);
  }

  void install_fixture() {
    write_fixture_release(installed);
    // An empty JSON object is enough here: the tests that use this expect the folder to count as
    // installed whatever the manifest says.
    ASSERT_TRUE(write_file(installed / manifest_name, std::string_view("{}\n")));
  }
};

TEST_F(ResolveOriginals, OptionsAreTakenAsGiven) {
  // A complete installed copy is present, so a result that fell through to the environment would
  // show up as the wrong folder.
  install_fixture();
  struct Case {
    std::optional<fs::path> assets;
    std::optional<fs::path> data_dir;
    fs::path folder;
    std::string_view source;
  };
  const Case cases[] = {
      {"/b", "/a", "/b", "--data-dir"},  // --assets names the folder, the label stays --data-dir
      {std::nullopt, "/no/such/folder", "/no/such/folder", "--data-dir"},
      {"/b", std::nullopt, "/b", "--assets"},
  };
  for (const Case& c : cases) {
    const auto location = resolve(c.assets, c.data_dir);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->folder, c.folder);
    EXPECT_EQ(location->source, c.source);
  }
}

TEST_F(ResolveOriginals, InstalledDataDir) {
  install_fixture();
  const auto location = resolve();
  ASSERT_TRUE(location);
  EXPECT_EQ(location->folder, installed);
  EXPECT_EQ(location->source, "installed data dir");
}

TEST_F(ResolveOriginals, IncompleteDataDirIsNotInstalled) {
  // Each step breaks one requirement: the manifest is gone, a data file is gone, a folder stands
  // in a file's place, or a name differs in case.
  const std::function<void()> spoilers[] = {
      [&] { fs::remove(installed / manifest_name); }, [&] { fs::remove(installed / "TEXT3.DAT"); },
      [&] {
        fs::remove(installed / "QUOR.PIC");
        fs::create_directory(installed / "QUOR.PIC");
      },
      [&] { fs::rename(installed / "vantor.exe", installed / "VANTOR.EXE"); },  // only the listed names count
  };
  for (std::size_t i = 0; i < std::size(spoilers); ++i) {
#ifdef _WIN32
    // The index refers to the renaming step above and has to follow it if the list is reordered.
    if (i == 3) continue;  // Windows matches names without regard to case
#endif
    // Every case starts from a fresh complete copy, so only its own damage can cause the refusal.
    fs::remove_all(installed);
    install_fixture();
    spoilers[i]();
    EXPECT_FALSE(resolve()) << "case " << i;
  }
}

TEST_F(ResolveOriginals, DevelopmentPathsNeedTheMainExecutable) {
  const fs::path development = temp.path() / "brimfrost" / "original" / "256";
  // This makes a folder, not a file, under the executable's name.
  fs::create_directories(development / "vantor.exe");
  EXPECT_FALSE(resolve()) << "a folder is not the executable";

  fs::remove(development / "vantor.exe");
  ASSERT_TRUE(write_file(development / "vantor.exe", std::string_view("MZ")));
  const auto location = resolve();
  ASSERT_TRUE(location);
  EXPECT_EQ(location->folder, development);
  EXPECT_EQ(location->source, "development paths");

  // The development folder is complete at this point, so only the absent source folder can make
  // this fail.
  EXPECT_FALSE(resolve_originals(std::nullopt, std::nullopt, environment, std::nullopt))
      << "a packaged build knows no source folder, so no checkout";

  install_fixture();
  EXPECT_EQ(resolve()->source, "installed data dir") << "an installed copy comes first";
}

TEST(PlacesLookedIn, EnvironmentDirThenExtrasWithoutRepeats) {
  const UserEnvironment home_only{std::nullopt, "/h"};
  // Joined with the system's own separator, as the program joins it.
  const fs::path h_nivolt = fs::path("/h") / "nivolt";
  const std::string h = path_text(h_nivolt);
  // One extra equals the folder from the environment and "/x" comes twice. The first mention of a
  // place keeps its position, so the environment's folder leads when HOME is set and stands second
  // when it is not.
  const std::vector<fs::path> extras{"/x", h_nivolt, "/y", "/x"};
  EXPECT_EQ(places_looked_in(home_only, extras), h + ", /x, /y");
  EXPECT_EQ(places_looked_in(home_only), h);
  EXPECT_EQ(places_looked_in(UserEnvironment{}), "");
  EXPECT_EQ(places_looked_in(UserEnvironment{}, extras), "/x, " + h + ", /y");
}

TEST(NotFoundTexts, NameTheProgramAndThePlaces) {
  const std::vector<fs::path> extras{"/game"};
  // APPDATA is set, so the folder below HOME is not among the places named.
  EXPECT_EQ(not_found_console_text(UserEnvironment{"/ad", "/h"}, extras),
            "Original game data not found.\n"
            "Run: nivolt.exe --install <folder with your copy of Brimfrost>\n"
            "(looked in " +
                path_text(fs::path("/ad") / "nivolt") +
                ", /game)\n"
                "See docs/YOU-NEED-THE-ORIGINAL.md");
  EXPECT_EQ(not_found_box_text(UserEnvironment{"/ad", "/h"}, extras),
            "nivolt could not find the original game files.\n\n"
            "Run the nivolt installer again, or choose your game folder in it.\n\n"
            "(Looked in: " +
                path_text(fs::path("/ad") / "nivolt") + ", /game)");
  // With no places at all the brackets stay, with nothing between them.
  EXPECT_NE(not_found_console_text(UserEnvironment{}).find("\n(looked in )\n"), std::string::npos);
  EXPECT_TRUE(not_found_box_text(UserEnvironment{}).ends_with("(Looked in: )"));
}

TEST(WhereText, LinesUpTheTwoValues) {
  // "originals: " is 11 characters wide, and "from:" is padded with six spaces to the same width.
  EXPECT_EQ(where_text(OriginalsLocation{"/b", "--data-dir"}), "originals: /b\nfrom:      --data-dir\n");
}

}  // namespace
}  // namespace nivolt
