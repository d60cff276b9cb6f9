/*
 * Checks how the intro's files are accepted or refused: sizes, headers, and the pointers inside
 * the executable's data segment. A table of cases drives most of it. Each case damages a fresh
 * copy of the sandbox files in one or two places, and the test compares the loader's exact error
 * text, so both the limits and the order of the checks are pinned. Two further tests cover where
 * the data segment is taken from and how the files are read from a folder.
 */
#include "intro/intro_data.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fmt/format.h>

#include "intro/intro_fixture.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

using intro_test::RawIntroFiles;

// One change to good files and the exact error it must give; the name only labels a failure.
struct LoadCase {
  std::string name;
  std::function<void(RawIntroFiles&)> change;
  std::string message;  // empty: the files load
};

// Shared by the frame and mask cases, since both tables are refused with the same wording. The
// pointer is printed in decimal, unlike the script pointers.
std::string cannot_draw(std::string_view table, int entry, int pointer) {
  return fmt::format(
      "vantortitl.exe: {} table entry {} points at {} (the data segment is 40208 B), so this is not a build this "
      "engine can draw",
      table, entry, pointer);
}

// Most cases come in pairs around a limit, one value that just fits and one that just fails. The
// executable needs 512 + 40208 = 40720 bytes, and a header of 33 paragraphs gives 33 * 16 = 528,
// past the 512 that is still accepted.
const std::vector<LoadCase>& load_cases() {
  static const std::vector<LoadCase> cases = {
      {"sandbox files load", [](RawIntroFiles&) {}, ""},
      {"executable one byte short", [](RawIntroFiles& f) { f.exe.resize(40'719); },
       "vantortitl.exe: 40719 B is too short (need 40720)"},
      {"executable longer than needed", [](RawIntroFiles& f) { f.exe.resize(50'000, 0xAA); }, ""},
      {"no MZ", [](RawIntroFiles& f) { f.exe[1] = 'X'; }, "vantortitl.exe: not an MZ executable"},
      {"header of 32 paragraphs", [](RawIntroFiles& f) { f.exe[8] = 32; }, ""},
      {"header of 33 paragraphs", [](RawIntroFiles& f) { f.exe[8] = 33; },
       "vantortitl.exe: unexpected load offset 528"},
      {"card short", [](RawIntroFiles& f) { f.card.resize(15'999); }, "QUOR.PIC: 15999 B, want 16000"},
      {"title short", [](RawIntroFiles& f) { f.title.clear(); }, "TITLE.DAT: 0 B, want 16000"},
      {"card checked before the title",
       [](RawIntroFiles& f) {
         f.card.resize(10);
         f.title.resize(10);
       },
       "QUOR.PIC: 10 B, want 16000"},
      {"text page 2 short", [](RawIntroFiles& f) { f.pages[1].resize(4'321); }, "TEXT2.DAT: 4321 B, want 4322"},
      {"text page 3 header 6Q", [](RawIntroFiles& f) { f.pages[2][1] = 'Q'; }, "TEXT3.DAT: header 54x81 is not 54x80"},
      {"text pages checked in order",
       [](RawIntroFiles& f) {
         // Byte 0 of the header holds the 54, so clearing it reads as 0x80. Page 2 is too short as
         // well, but page 1 must be the one reported.
         f.pages[0][0] = 0;
         f.pages[1].resize(3);
       },
       "TEXT1.DAT: header 0x80 is not 54x80"},
      {"files checked before the tables",
       [](RawIntroFiles& f) {
         f.set_word(intro_at::script_pointers, 0);
         f.pages[2].resize(3);
       },
       "TEXT3.DAT: 3 B, want 4322"},
      {"bad script pointer", [](RawIntroFiles& f) { f.set_word(intro_at::script_pointers + 2, 0x9CA0); },
       "vantortitl.exe: script pointer 1 is 0x9ca0, expected 0x9c9f"},
      {"frame pointer 40205 with an empty record",
       [](RawIntroFiles& f) { f.set_word(intro_at::frame_table + 2 * 3, 40'205); }, cannot_draw("frame", 3, 40'205)},
      {"frame pointer 40204 with an empty record",
       [](RawIntroFiles& f) {
         // The record's 4-byte header ends at 40204 + 4 = 40208, exactly the segment's end, and 0
         // rows of 7 bytes need nothing more. At 40205 the header itself would not fit.
         f.set_word(intro_at::frame_table + 2 * 3, 40'204);
         f.set_word(40'204, 0);
         f.set_word(40'206, 7);
       },
       ""},
      {"frame record running past the end",
       [](RawIntroFiles& f) {
         // 40000 + 4 + 21 * 10 = 40214, which is 6 bytes past the end.
         f.set_word(intro_at::frame_table + 2 * 14, 40'000);
         f.set_word(40'000, 21);
         f.set_word(40'002, 10);
       },
       cannot_draw("frame", 14, 40'000)},
      {"frame record ending at the end",
       [](RawIntroFiles& f) {
         // 40004 + 4 + 20 * 10 = 40208, so the last pixel byte is the segment's last byte.
         f.set_word(intro_at::frame_table + 2 * 14, 40'004);
         f.set_word(40'004, 20);
         f.set_word(40'006, 10);
       },
       ""},
      {"frame table checked before the mask table",
       [](RawIntroFiles& f) {
         // Mask entry 0 is bad too, yet the late frame entry 14 is named, so the frame table is
         // gone through before the masks.
         f.set_word(intro_at::mask_table, 40'205);
         f.set_word(intro_at::frame_table + 2 * 14, 40'300);
       },
       cannot_draw("frame", 14, 40'300)},
      {"mask pointer outside", [](RawIntroFiles& f) { f.set_word(intro_at::mask_table + 2 * 2, 65'000); },
       cannot_draw("mask", 2, 65'000)},
      {"slot pointer 40196", [](RawIntroFiles& f) { f.set_word(intro_at::slot_table + 2 * 4, 40'196); }, ""},
      {"slot pointer 40197", [](RawIntroFiles& f) { f.set_word(intro_at::slot_table + 2 * 4, 40'197); },
       "vantortitl.exe: slot pointer 4 is 40197, outside the 40208-byte data segment"},
      {"script without terminator",
       [](RawIntroFiles& f) {
         // Clearing zeros only from script 2 onwards leaves the earlier scripts their terminators,
         // so the error names script 2.
         for (std::size_t at = intro_at::scripts[2]; at < intro_data_size; ++at) {
           if (f.data(at) == 0) f.data(at) = 1;
         }
       },
       "vantortitl.exe: script 2 at 0x9ca9 has no `00` terminator before the end of the 40208-byte data segment"},
  };
  return cases;
}

TEST(IntroData, ChecksTheFilesInOrder) {
  for (const LoadCase& c : load_cases()) {
    // A copy, because sandbox_files() returns one shared object and a change to it would leak into
    // the later cases.
    RawIntroFiles files = intro_test::sandbox_files();
    c.change(files);
    const auto loaded = check_intro_files(files.exe, files.card, files.title, files.pages);
    if (c.message.empty()) {
      EXPECT_TRUE(loaded) << c.name << ": " << (loaded ? "" : loaded.error());
    } else {
      // A case that loads by mistake compares as "loaded", so error() is not asked of a successful
      // result.
      EXPECT_EQ(loaded ? std::string("loaded") : loaded.error(), c.message) << c.name;
    }
  }
}

TEST(IntroData, TakesTheDataFromOffset512WhateverTheHeaderSays) {
  RawIntroFiles files = intro_test::sandbox_files();
  // 2 paragraphs would put the data at byte 32; the comparison below shows it still comes from
  // 512.
  files.exe[8] = 2;
  files.exe.resize(40'720 + 100, 0xEE);
  const auto loaded = check_intro_files(files.exe, files.card, files.title, files.pages);
  ASSERT_TRUE(loaded) << loaded.error();
  // The size is checked first because std::equal takes its length from the loaded data: an empty
  // result would match anything. It also shows that the 100 extra bytes are dropped.
  ASSERT_EQ(loaded->data.size(), 40'208u);
  EXPECT_TRUE(std::equal(loaded->data.begin(), loaded->data.end(), files.exe.begin() + 512));
}

TEST(IntroData, ReadsTheFilesFromTheFolderAndNamesAMissingOne) {
  TempDir dir;
  const RawIntroFiles& files = intro_test::sandbox_files();
  ASSERT_TRUE(write_file(dir.path() / "vantortitl.exe", files.exe));
  ASSERT_TRUE(write_file(dir.path() / "QUOR.PIC", files.card));
  ASSERT_TRUE(write_file(dir.path() / "TITLE.DAT", files.title));
  ASSERT_TRUE(write_file(dir.path() / "TEXT1.DAT", files.pages[0]));
  ASSERT_TRUE(write_file(dir.path() / "TEXT3.DAT", Bytes{1, 2}));  // wrong, but TEXT2.DAT is read first

  const auto missing = load_intro_data(dir.path());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (dir.path() / "TEXT2.DAT").string() + ": No such file or directory");

  // Supplies the missing page and overwrites the two-byte TEXT3.DAT, so the same folder now loads.
  ASSERT_TRUE(write_file(dir.path() / "TEXT2.DAT", files.pages[1]));
  ASSERT_TRUE(write_file(dir.path() / "TEXT3.DAT", files.pages[2]));
  const auto loaded = load_intro_data(dir.path());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->title, files.title);
  EXPECT_EQ(loaded->text_pages[2], files.pages[2]);
}

}  // namespace
}  // namespace nivolt
