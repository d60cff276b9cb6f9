// Loading the selector's inputs from a game folder: which files it needs, how it words what is
// wrong, and that only the first 16,192 bytes of TRAP.PIC matter; and where the play screen
// is looked for.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "frontend/game_files.hpp"
#include "render/frame.hpp"
#include "render/selector_draw.hpp"
#include "render/selector_inputs.hpp"
#include "render/surround.hpp"
#include "sandbox/sandbox.hpp"
#include "test_support/sandbox_game.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;

// The first size bytes of a file, used to make files that are just long enough or one byte short.
// size must not be larger than bytes.size(), as the end iterator is not checked.
Bytes cut(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

TEST(SelectorInputs, KeepTheSegmentFromOffset1024AndTheFirst16192BytesOfTheScreen) {
  TempDir folder;
  const Bytes& exe = sandbox_exe();
  const Bytes screen = sandbox::make_play_screen();
  ASSERT_TRUE(write_file(folder.path() / "vantor.exe", exe));
  ASSERT_TRUE(write_file(folder.path() / "TRAP.PIC", screen));
  const auto inputs = load_selector_inputs(folder.path());
  ASSERT_TRUE(inputs) << inputs.error();
  // The segment is copied out without the 1,024 bytes before it, so data segment offsets index it
  // directly.
  EXPECT_EQ(inputs->segment, Bytes(exe.begin() + 1024, exe.begin() + 1024 + 65536));
  EXPECT_EQ(inputs->trap, cut(screen, 16192));
}

TEST(SelectorInputs, AScreenOf16384BytesAndOneOfExactly16192DrawTheSame) {
  Bytes full = sandbox::make_play_screen();
  // The loop below changes something only if the picture is longer than 16,192 bytes; here it has
  // 192 bytes to spoil.
  ASSERT_EQ(full.size(), 16384u);
  // What lies past the two banks must not matter.
  for (std::size_t i = 16192; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(i * 7);
  const auto whole = selector_inputs_from(sandbox_exe(), full);
  const auto exact = selector_inputs_from(sandbox_exe(), cut(full, 16192));
  // Both results are dereferenced below, so the test must stop here if either is missing.
  ASSERT_TRUE(whole && exact);
  const SelectorView view{.island = 1, .cursor_shown = true, .cursor_zone = 2};
  const auto a = draw_selector(*whole, view);
  const auto b = draw_selector(*exact, view);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
}

TEST(SelectorInputs, FilesTooShortGiveNoInputs) {
  const Bytes screen = sandbox::make_play_screen();
  // One file at a time is a byte short while the other is good, so each refusal has one cause. The
  // last line then takes both at their exact minimum: 1,024 + 65,536 = 66,560 bytes and 16,192
  // bytes.
  EXPECT_FALSE(selector_inputs_from(cut(sandbox_exe(), 66559), screen));
  EXPECT_FALSE(selector_inputs_from(sandbox_exe(), cut(screen, 16191)));
  EXPECT_TRUE(selector_inputs_from(cut(sandbox_exe(), 66560), cut(screen, 16192)));
}

TEST(SelectorInputs, TheLoaderNamesWhatIsMissingOrUnusable) {
  const Bytes screen = sandbox::make_play_screen();
  // The files are held by pointer, so the byte buffers must outlive the table of cases. A null
  // pointer means the file is not written at all, which differs from one that is there but too
  // short.
  struct Case {
    const char* name;
    const Bytes* exe;  // none: the file is not there
    const Bytes* trap;
    std::string error;  // with {} for the folder
  };
  const Bytes short_exe = cut(sandbox_exe(), 66559);
  const Bytes short_trap = cut(screen, 16191);
  // Absence is judged before size: with a short vantor.exe and no TRAP.PIC, only the missing file
  // is named. When both are there and either is too short, the message names both and does not say
  // which one is at fault.
  const Case cases[] = {
      {"both missing", nullptr, nullptr, "vantor.exe and TRAP.PIC not in {}"},
      {"no vantor.exe", nullptr, &screen, "vantor.exe not in {}"},
      {"no TRAP.PIC", &sandbox_exe(), nullptr, "TRAP.PIC not in {}"},
      {"missing wins over short", &short_exe, nullptr, "TRAP.PIC not in {}"},
      {"vantor.exe short", &short_exe, &screen, "vantor.exe and TRAP.PIC are in {} but unreadable"},
      {"TRAP.PIC short", &sandbox_exe(), &short_trap, "vantor.exe and TRAP.PIC are in {} but unreadable"},
  };
  for (const Case& c : cases) {
    // A folder of its own for each case, so that no file is left over from the one before.
    TempDir folder;
    if (c.exe) {
      ASSERT_TRUE(write_file(folder.path() / "vantor.exe", *c.exe));
    }
    if (c.trap) {
      ASSERT_TRUE(write_file(folder.path() / "TRAP.PIC", *c.trap));
    }
    const auto inputs = load_selector_inputs(folder.path());
    ASSERT_FALSE(inputs) << c.name;
    std::string expected = c.error;
    // The folder's path is known only now, so it takes the place of the two characters {}. Each
    // error text in the table must contain them, since replace throws when find comes back with
    // npos.
    expected.replace(expected.find("{}"), 2, folder.path().string());
    EXPECT_EQ(inputs.error(), expected) << c.name;
  }
}

TEST(SelectorInputs, UpperCaseNamesAsDosCopiesCarryThemAreFound) {
  TempDir folder;
  // Only the program's name differs from the other tests here, as TRAP.PIC is in capitals there
  // too. Where file names are matched by case, this passes only if the loader also tries the
  // capital spelling.
  ASSERT_TRUE(write_file(folder.path() / "VANTOR.EXE", sandbox_exe()));
  ASSERT_TRUE(write_file(folder.path() / "TRAP.PIC", sandbox::make_play_screen()));
  EXPECT_TRUE(load_selector_inputs(folder.path()));
}

// The development checkout is two levels above the source folder, in brimfrost/original/256;
// the source folder itself is never where the play screen is looked for.
TEST(Surround, LoadsFromTheOriginalsFolderThenTheDevelopmentCheckout) {
  TempDir root;
  const std::filesystem::path originals = root.path() / "game";
  // Two levels above work/nivolt is the root, and brimfrost/original/256 below that is the
  // development folder made here.
  const std::filesystem::path source = root.path() / "work" / "nivolt";
  const std::filesystem::path development = root.path() / "brimfrost" / "original" / "256";
  ASSERT_TRUE(create_folders(originals));
  ASSERT_TRUE(create_folders(source));
  ASSERT_TRUE(create_folders(development));
  // A byte holds four pixels of two bits, so 0xFF gives colour 3 and 0x00 gives colour 0. The
  // first pixel is then enough to tell which folder's picture was loaded.
  const Bytes grey(screen_image_min_bytes, 0xFF);  // every pixel colour 3
  const Bytes black(screen_image_min_bytes, 0x00);
  const Bytes short_picture(screen_image_min_bytes - 1, 0xFF);

  // first_pixel is the expected outcome: 3 for the originals folder, 0 for the development
  // checkout, none when no surround should load.
  struct Case {
    const char* what;
    std::optional<Bytes> in_originals;
    std::optional<Bytes> in_development;
    bool with_originals;
    std::optional<std::uint8_t> first_pixel;  // none: no surround
    bool with_source = true;                   // false: a packaged build, which knows no checkout
  };
  // The order is the originals folder, then the checkout. A picture that is too short counts as
  // none, so the search goes on. Without a source folder there is no second place, and a short
  // picture in the first leaves nothing.
  const Case cases[] = {
      {"the originals folder's picture", grey, black, true, 3},
      {"a short one: the development checkout's", short_picture, black, true, 0},
      {"none there: the development checkout's", std::nullopt, black, true, 0},
      {"no originals folder: the development checkout's", grey, black, false, 0},
      {"nothing usable anywhere", short_picture, short_picture, true, std::nullopt},
      {"no originals folder and no checkout", grey, std::nullopt, false, std::nullopt},
      {"packaged: the originals folder's picture", grey, black, true, 3, false},
      {"packaged: a short one, and the checkout is not looked at", short_picture, black, true, std::nullopt, false},
      {"packaged, no originals folder: nothing", grey, black, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    for (const auto& [folder, picture] :
         {std::pair{originals, c.in_originals}, std::pair{development, c.in_development}}) {
      // The folders are shared by all the cases, so the last case's picture has to go first.
      // Removing a file that is not there is no error.
      std::filesystem::remove(folder / "TRAP.PIC");
      if (picture) {
        ASSERT_TRUE(write_file(folder / "TRAP.PIC", *picture));
      }
    }
    // A picture in the source folder must never be taken for the checkout's.
    ASSERT_TRUE(write_file(source / "TRAP.PIC", grey));
    const auto surround = load_surround(c.with_originals ? std::optional(originals) : std::nullopt,
                                        c.with_source ? std::optional(source) : std::nullopt);
    // Stopping on a mismatch here also guards the next check, which reads first_pixel only when a
    // surround was loaded and so one was expected.
    ASSERT_EQ(surround.has_value(), c.first_pixel.has_value()) << c.what;
    if (surround) {
      EXPECT_EQ(surround_frame(surround)[0], *c.first_pixel) << c.what;
    }
  }
}

}  // namespace
}  // namespace nivolt
