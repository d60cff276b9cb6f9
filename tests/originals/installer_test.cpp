/*
 * Checks the copying of a release into the per-user folder. The source is verified against a
 * release table before anything is written; then the files are copied in table order and the
 * manifest comes last, so its presence marks a finished install. The tests run the installer on
 * small made-up files and compare the whole data folder with what is expected, which also shows up
 * leftovers. A refusal must leave that folder as it was, and a failure during copying must leave
 * no manifest.
 */
#include "originals/installer.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <map>

#include "originals/data_dir.hpp"
#include "originals/release_fixture.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The path goes into the JSON as it is, so a caller whose path needs escaping must pass it already
// escaped. Doubled braces are how fmt writes a single one.
std::string manifest_for(const fs::path& source_text_in_json) {
  return fmt::format(
      "{{\n  \"version\": 2,\n  \"originals\": [\"vantor.exe\", \"vantortitl.exe\", \"TITLE.DAT\", \"TRAP.PIC\", "
      "\"QUOR.PIC\", \"DEMO.DAT\", \"TEXT1.DAT\", \"TEXT2.DAT\", \"TEXT3.DAT\"],\n  \"source\": \"{}\"\n}}\n",
      source_text_in_json.string());
}

std::string fixture_text(std::string_view name) {
  const Bytes bytes = fixture_bytes(name);
  return std::string(bytes.begin(), bytes.end());
}

// Every entry below the folder with its bytes (folders as "<folder>").
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> result;
  // A folder that does not exist gives the same empty map as an empty one, so a test that cares
  // about the difference has to ask separately.
  if (!fs::exists(folder)) return result;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_directory()) {
      // Folders get an entry of their own, so an empty one left behind is noticed too.
      result[name] = "<folder>";
    } else {
      const Bytes bytes = read_file(entry.path()).value();
      result[name] = std::string(bytes.begin(), bytes.end());
    }
  }
  return result;
}

// Neither source nor data_dir exists until a test or the installer creates it. The paths are built
// from temp, which therefore has to be declared first.
class Installer : public ::testing::Test {
 protected:
  TempDir temp;
  fs::path source = temp.path() / "copy";
  fs::path data_dir = temp.path() / "user" / "nivolt";
  ReleaseTable pinned = pinned_fixture_table();

  std::string failure(const ReleaseTable& table) {
    const auto installed = install_originals(source, data_dir, table);
    // Success becomes the word "installed", so one string comparison covers both outcomes and a
    // mismatch prints the actual message.
    return installed ? "installed" : installed.error();
  }
};

TEST_F(Installer, CopiesUnderTheListedNamesThenWritesTheManifest) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows matches file names without regard to case";
#endif
  // The source holds names such as VANTOR.EXE, while the copies must carry the listed spelling.
  write_fixture_release(source, /*upper_case_names=*/true);
  ASSERT_TRUE(write_file(source / "README.TXT", std::string_view("a tenth file")));

  const auto record = install_originals(source, data_dir, pinned);
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->data_dir, data_dir);
  ASSERT_EQ(record->files.size(), release_file_count);
  // The map starts with the manifest and gains one entry per release file, so anything else in the
  // data folder makes the comparison fail.
  std::map<std::string, std::string> expected{{"nivolt-install.json", manifest_for(source)}};
  for (std::size_t i = 0; i < release_file_count; ++i) {
    const InstalledFile& file = record->files[i];
    EXPECT_EQ(file.name, release_file_names[i]);
    EXPECT_EQ(file.path, data_dir / release_file_names[i]);
    EXPECT_EQ(file.size, fixture_bytes(release_file_names[i]).size());
    expected[file.name] = fixture_text(release_file_names[i]);
  }
  EXPECT_EQ(contents(data_dir), expected) << "the tenth file is not copied, nothing else is left behind";
  EXPECT_TRUE(is_installed_data_dir(data_dir));
}

TEST_F(Installer, SecondInstallTouchesNothing) {
  write_fixture_release(source);
  ASSERT_TRUE(install_originals(source, data_dir, pinned));
  // Whole seconds: the Windows C runtime sets file times to the second.
  const auto long_ago =
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
  // All files, the manifest among them, are dated back a year. Any that the second install rewrote
  // would show a recent time.
  for (const auto& entry : fs::directory_iterator(data_dir)) fs::last_write_time(entry.path(), long_ago);

  const auto again = install_originals(source, data_dir, pinned);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->files.size(), release_file_count) << "unchanged files are listed too";
  for (const auto& entry : fs::directory_iterator(data_dir)) {
    EXPECT_EQ(fs::last_write_time(entry.path()), long_ago) << entry.path();
  }
}

TEST_F(Installer, CompletesAHalfFinishedInstall) {
  write_fixture_release(source);
  fs::create_directories(data_dir);
  // A file with the right name but the wrong content must be replaced, not taken for a finished
  // copy.
  ASSERT_TRUE(write_file(data_dir / "vantor.exe", std::string_view("torn")));
  ASSERT_TRUE(install_originals(source, data_dir, pinned));
  EXPECT_EQ(read_file(data_dir / "vantor.exe"), fixture_bytes("vantor.exe"));
  EXPECT_TRUE(is_installed_data_dir(data_dir));
}

TEST_F(Installer, SourceIsNotAFolder) {
  const std::string expected = fmt::format(
      "{} is not a folder.\nPass the folder that holds your own copy of the game: nivolt.exe --install "
      "/path/to/brimfrost",
      source.string());
  EXPECT_EQ(failure(pinned), expected);
  // A regular file at the path gets the same message as no entry at all.
  ASSERT_TRUE(write_file(source, std::string_view("a file")));
  EXPECT_EQ(failure(pinned), expected);
}

TEST_F(Installer, RefusalLeavesTheDataDirUntouched) {
  fs::create_directories(data_dir);
  ASSERT_TRUE(write_file(data_dir / "keep.txt", std::string_view("mine")));
  // The snapshot holds a file that is no part of the release, so both added and lost entries would
  // show.
  const auto before = contents(data_dir);
  Bytes shorter = fixture_bytes("QUOR.PIC");
  shorter.pop_back();
  Bytes changed = fixture_bytes("TEXT3.DAT");
  // Flipping the lowest bit turns the first letter "T" into "U". The size stays the same, so only
  // the hash can reveal the change.
  changed[0] ^= 1;
  // The message quotes the pinned row first and then the size and hash of what was found, which
  // are computed here from the same bytes the case writes.
  auto unsupported = [&](std::string_view name, const ReleaseFile& row, const Bytes& found) {
    return fmt::format(
        "this build supports Brimfrost, 256-colour CGA release ({} {} bytes, sha256 {}), and nothing else.\n"
        "{} is {} bytes, sha256 {}.\nPoint --install at the folder with the 1988 release (files dated 1987-1988).",
        row.name, row.size, row.sha256, (source / name).string(), found.size(), sha256_hex(found));
  };
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::function<std::string()> message;
  };
  const Case cases[] = {
      {"a missing file names itself and DEMO.DAT", [&] { fs::remove(source / "DEMO.DAT"); },
       [&] {
         // The message names the missing file and then DEMO.DAT, so the same name appears twice
         // when DEMO.DAT is the missing one.
         return fmt::format(
             "DEMO.DAT not found in {}.\nThis is the folder holding your own copy of Brimfrost -- it must contain "
             "DEMO.DAT and DEMO.DAT.",
             source.string());
       }},
      {"a data file in lower case only is not found", [&] { fs::rename(source / "TITLE.DAT", source / "title.dat"); },
       [&] {
         // The listed name is already in upper case, so no second spelling is left that could
         // match the renamed file.
         return fmt::format(
             "TITLE.DAT not found in {}.\nThis is the folder holding your own copy of Brimfrost -- it must contain "
             "TITLE.DAT and DEMO.DAT.",
             source.string());
       }},
      {"one byte short", [&] { ASSERT_TRUE(write_file(source / "QUOR.PIC", shorter)); },
       [&] { return unsupported("QUOR.PIC", pinned[4], shorter); }},
      {"one byte changed", [&] { ASSERT_TRUE(write_file(source / "TEXT3.DAT", changed)); },
       [&] { return unsupported("TEXT3.DAT", pinned[8], changed); }},
      {"an unreadable file", [&] { link_unreadable_file(source / "vantortitl.exe"); },
       [&] { return fmt::format("{}: {}", (source / "vantortitl.exe").string(), kUnreadableError); }},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    // The case is picked out by the words "lower case" in its description, which therefore have to
    // stay there.
    if (std::string_view(c.what).find("lower case") != std::string_view::npos) continue;  // names match without case
#endif
    fs::remove_all(source);
    // The source is rebuilt before each case, so damage does not add up and the message can only
    // come from this one.
    write_fixture_release(source);
    c.spoil();
    EXPECT_EQ(failure(pinned), c.message()) << c.what;
    EXPECT_EQ(contents(data_dir), before) << c.what;
  }
  fs::remove_all(data_dir);
  // The source is still damaged from the last case, so the install is refused again, this time
  // with no data folder to begin with.
  EXPECT_NE(failure(pinned), "installed");
  EXPECT_FALSE(fs::exists(data_dir)) << "a refused install creates no folder";
}

TEST_F(Installer, UnpinnedTableChecksPresenceOnly) {
  write_fixture_release(source);
  // These bytes differ from the fixture in size and hash, yet rows with size 0 and no hash accept
  // them. A missing file is still refused.
  ASSERT_TRUE(write_file(source / "TRAP.PIC", std::string_view("any bytes")));
  EXPECT_EQ(failure(unpinned_fixture_table()), "installed");
  EXPECT_EQ(read_file(data_dir / "TRAP.PIC"), (Bytes{'a', 'n', 'y', ' ', 'b', 'y', 't', 'e', 's'}));
  fs::remove(source / "TEXT1.DAT");
  EXPECT_TRUE(failure(unpinned_fixture_table()).starts_with("TEXT1.DAT not found in "));
}

TEST_F(Installer, FailureWhileCopyingWritesNoManifest) {
  write_fixture_release(source);
  // A folder with something in it occupies the place of the fourth file. The source itself is
  // good, so verification passes and the failure comes in the middle of copying.
  fs::create_directories(data_dir / "TRAP.PIC" / "in the way");
  EXPECT_EQ(failure(pinned), fmt::format("{}: Is a directory", (data_dir / "TRAP.PIC").string()));
  EXPECT_EQ(contents(data_dir), (std::map<std::string, std::string>{
                                    {"vantor.exe", fixture_text("vantor.exe")},
                                    {"vantortitl.exe", fixture_text("vantortitl.exe")},
                                    {"TITLE.DAT", fixture_text("TITLE.DAT")},
                                    {"TRAP.PIC", "<folder>"},
                                    {(fs::path("TRAP.PIC") / "in the way").string(), "<folder>"},
                                }))
      << "the files before it are copied, no temporary file is left, and there is no manifest";
}

TEST_F(Installer, DataDirCannotBeMade) {
  write_fixture_release(source);
  // A regular file stands where the parent of the data folder belongs, so the folder cannot be
  // created. The error names the data folder, not the parent.
  ASSERT_TRUE(write_file(temp.path() / "user", std::string_view("a file where a folder should be")));
  EXPECT_EQ(failure(pinned), fmt::format("{}: Not a directory", data_dir.string()));
}

TEST_F(Installer, ManifestEscapesQuotesAndBackslashesOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names cannot hold a double quote";
#endif
  // The source has to be changed before the fixture is written, since both the files and the
  // install use this member.
  source = temp.path() / "my \"copy\" \\ caf\xc3\xa9";
  write_fixture_release(source);
  ASSERT_TRUE(install_originals(source, data_dir, pinned));
  // Each quote and each backslash gains a backslash in front, and the UTF-8 bytes of the accented
  // letter are not turned into an escape.
  const std::string escaped = temp.path().string() + "/my \\\"copy\\\" \\\\ caf\xc3\xa9";
  const Bytes manifest = read_file(data_dir / manifest_name).value();
  EXPECT_EQ(std::string(manifest.begin(), manifest.end()), manifest_for(escaped));
}

}  // namespace
}  // namespace nivolt
