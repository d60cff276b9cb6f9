/*
 * Judges generated game folders with verify_originals and compares the exact text of its errors,
 * so wording, punctuation and order are all fixed here. SetUp writes a complete fixture release
 * before each test, and most tests then damage it in one way. Two tables are used: the pinned one
 * carries sizes and digests, while the unpinned one accepts whatever content is present and
 * readable.
 */
#include "originals/verification.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "originals/release_fixture.hpp"
#include "test_support/temp_dir.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// Starts with a space because the expected messages put it straight after their full stop.
constexpr std::string_view kHint = " Run nivolt.exe --install <your game folder> again.";

class VerifyOriginals : public ::testing::Test {
 protected:
  TempDir temp;
  // Built from temp, so temp must stay declared above it: members are initialised in declaration
  // order.
  fs::path folder = temp.path() / "game";
  ReleaseTable pinned = pinned_fixture_table();
  ReleaseTable unpinned = unpinned_fixture_table();

  void SetUp() override { write_fixture_release(folder); }

  // Folds both outcomes into one string, so a single comparison covers them and a mismatch prints
  // the real error.
  std::string failure(const ReleaseTable& table) {
    const auto verified = verify_originals(folder, table);
    return verified ? "verified" : verified.error();
  }
};

TEST_F(VerifyOriginals, TheReleaseItselfPasses) {
  EXPECT_EQ(failure(pinned), "verified");
  EXPECT_EQ(failure(unpinned), "verified");
  // Without this, a case-sensitive file system would keep the first set of names beside the
  // upper-case ones, and the check could pass on those.
  fs::remove_all(folder);
  write_fixture_release(folder, /*upper_case_names=*/true);
  EXPECT_EQ(failure(pinned), "verified") << "upper-case names are accepted";
}

TEST_F(VerifyOriginals, HandsOverTheExecutableItChecked) {
  for (const ReleaseTable* table : {&pinned, &unpinned}) {
    const auto verified = verify_originals(folder, *table);
    ASSERT_TRUE(verified) << verified.error();
    EXPECT_EQ(verified->executable, fixture_bytes("vantor.exe"));
  }
}

TEST_F(VerifyOriginals, SizeDiffersGivesTheFilesDigestOnly) {
  Bytes shorter = fixture_bytes("TRAP.PIC");
  shorter.pop_back();
  ASSERT_TRUE(write_file(folder / "TRAP.PIC", shorter));
  // Index 3 of the table has to be TRAP.PIC. Only the digest found is expected in the text, as the
  // size has already settled the matter.
  EXPECT_EQ(failure(pinned),
            fmt::format("{}: TRAP.PIC is not the supported release of Brimfrost (size {}, expected {}; "
                        "sha256 {}).{}",
                        folder.string(), shorter.size(), pinned[3].size, sha256_hex(shorter), kHint));
}

TEST_F(VerifyOriginals, DigestDiffersGivesBothDigests) {
  Bytes changed = fixture_bytes("TEXT2.DAT");
  // Flipping one bit keeps the length, so only the digest can give the change away.
  changed[5] ^= 1;
  ASSERT_TRUE(write_file(folder / "TEXT2.DAT", changed));
  EXPECT_EQ(failure(pinned),
            fmt::format("{}: TEXT2.DAT is not the supported release of Brimfrost (size {}, expected {}; "
                        "sha256 {}, expected {}).{}",
                        folder.string(), changed.size(), changed.size(), sha256_hex(changed), pinned[7].sha256, kHint));
  EXPECT_EQ(failure(unpinned), "verified") << "an unpinned table checks presence only";
}

TEST_F(VerifyOriginals, FirstFailureWins) {
  fs::remove(folder / "vantor.exe");
  // Entry 0 is the removed executable. The others are present but wrong, so naming only vantor.exe
  // proves that the check stops at the first failure.
  for (std::size_t i = 1; i < release_file_count; ++i) {
    ASSERT_TRUE(write_file(folder / release_file_names[i], std::string_view("damaged")));
  }
  EXPECT_EQ(failure(pinned), fmt::format("{}: vantor.exe is missing (the supported release has it, {} bytes).{}",
                                         folder.string(), pinned[0].size, kHint));
  EXPECT_EQ(failure(unpinned),
            fmt::format("{}: vantor.exe is missing (the supported release has it).{}", folder.string(), kHint));
}

TEST_F(VerifyOriginals, UnreadableFile) {
  // The unpinned table must report this too: being present is not enough if the file cannot be
  // read. The message starts with the file's own path, not the folder's.
  link_unreadable_file(folder / "DEMO.DAT");
  const std::string expected = fmt::format("{}: {}.{}", (folder / "DEMO.DAT").string(), kUnreadableError, kHint);
  EXPECT_EQ(failure(pinned), expected);
  EXPECT_EQ(failure(unpinned), expected);
}

}  // namespace
}  // namespace nivolt
