// tools/pin-release, which rewrites the compiled-in release table from a copy of the release.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "originals/release_fixture.hpp"
#include "test_support/run_program.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The test source folder is a string literal defined at build time, so the script is found
// whatever the working directory is.
const std::string kScript = std::string(NIVOLT_TEST_SOURCE_DIR) + "/tools/pin-release";

std::string text_of(const fs::path& path) {
  const Bytes bytes = read_file(path).value();
  return std::string(bytes.begin(), bytes.end());
}

TEST(PinRelease, WritesOneRowPerFileInTableOrder) {
#ifdef _WIN32
  GTEST_SKIP() << "the tool is a bash script";
#endif
  TempDir temp;
  const fs::path copy = temp.path() / "copy";
  const fs::path table = temp.path() / "release_table.inc";
  // Upper-case names make the tool fall back from "vantor.exe" to "VANTOR.EXE", while the table
  // must still show the listed name.
  write_fixture_release(copy, /*upper_case_names=*/true);
  fs::rename(copy / "TITLE.DAT", copy / "x");
  ASSERT_TRUE(write_file(copy / "TITLE.DAT", fixture_bytes("TITLE.DAT")));  // the listed name comes first
  ASSERT_TRUE(write_file(copy / "x", std::string_view("other")));
  // After these steps the copy holds TITLE.DAT with the fixture's bytes and a neighbour,
  // TITLE.DAT.bak, with other bytes. The neighbour must not end up in the table.
  fs::rename(copy / "x", copy / "TITLE.DAT.bak");

  const ProgramRun run = run_program("/bin/bash", {kScript, copy.string(), table.string()});
  ASSERT_EQ(run.status, 0) << run.err;

  std::string expected =
      "// The supported release's nine files: name, size in bytes, SHA-256.\n"
      "// Pinned by tools/pin-release from a copy of the release.\n";
  // The rows come from the same bytes that were written to the copy. Comparing the full text also
  // fixes the row order, the comma after each row and the final newline.
  for (const ReleaseFile& row : pinned_fixture_table()) {
    expected += fmt::format("{{\"{}\", {}, \"{}\"}},\n", row.name, row.size, row.sha256);
  }
  EXPECT_EQ(text_of(table), expected);
}

TEST(PinRelease, MissingFileLeavesTheTableAsItWas) {
#ifdef _WIN32
  GTEST_SKIP() << "the tool is a bash script";
#endif
  TempDir temp;
  const fs::path copy = temp.path() / "copy";
  const fs::path table = temp.path() / "release_table.inc";
  write_fixture_release(copy);
  fs::remove(copy / "TEXT2.DAT");
  // The old content is recognisable, so a table that was emptied or half written before the
  // failure would be noticed.
  ASSERT_TRUE(write_file(table, std::string_view("old table\n")));

  const ProgramRun run = run_program("/bin/bash", {kScript, copy.string(), table.string()});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("TEXT2.DAT not found in " + copy.string()), std::string::npos) << run.err;
  EXPECT_EQ(text_of(table), "old table\n");
  // The two entries are the copy and the table; a temporary file left beside the table would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 2) << "no stray file";
}

}  // namespace
}  // namespace nivolt
