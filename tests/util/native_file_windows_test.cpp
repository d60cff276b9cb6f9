// Windows' own ways with files: devices under reserved names, the read-only mark, files another
// program holds for a moment, and paths in the long "\\?\" form.

#include "util/native_file.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "test_support/file_size_limit.hpp"
#include "test_support/temp_dir.hpp"
#include "util/files.hpp"
#include "util/utf16.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {
namespace {

namespace fs = std::filesystem;
using test::folder_names;

// The names in the working folder that a write to a device must not leave behind.
std::vector<std::string> temporaries_here() {
  std::vector<std::string> found;
  for (const std::string& name : folder_names(fs::current_path())) {
    // Leftovers are recognised by their .tmp ending, and files that were there beforehand are
    // counted as well, hence the comparison of before and after.
    if (name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

TEST(WindowsFiles, ReservedNamesAreDevicesWrittenInPlace) {
  // The false cases guard against matching by prefix: NULL begins with NUL, and console.txt begins
  // with con.
  struct Case {
    std::wstring name;
    bool device;
  };
  const Case cases[] = {
      {L"NUL", true}, {L"nul", true}, {L"CON", true}, {L"COM1", true}, {L"\\\\.\\NUL", true},
      {L"NULL", false}, {L"console.txt", false}, {L"C:\\folder\\file.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(names_a_device(c.name), c.device) << utf8_from_utf16_lossy(c.name);

  const auto before = temporaries_here();
  for (const fs::path& device : {fs::path(L"NUL"), fs::path(L"nul"), fs::path(L"\\\\.\\NUL")}) {
    SCOPED_TRACE(path_text(device));
    // Made absolute or given the long prefix, the name would point at an ordinary file called NUL
    // in some folder and no longer at the device.
    EXPECT_EQ(native_path(device), device) << "a device keeps its name";
    EXPECT_EQ(look_at(device).kind, FileKind::other);
    ASSERT_TRUE(write_file(device, std::string_view("discarded")));
    auto file = open_output_file(device);
    ASSERT_TRUE(file) << file.error();
    // An empty temporary path marks an output file that writes directly to its target, so the
    // commit has nothing to rename.
    EXPECT_TRUE(file->temporary.empty()) << "written in place";
    EXPECT_TRUE(write_output_file(*file, std::string_view("discarded")));
    EXPECT_TRUE(commit_output_file(*file));
  }
  EXPECT_EQ(temporaries_here(), before);
}

TEST(WindowsFiles, AReadOnlyFileIsNotReplacedAndNoTemporaryIsLeft) {
  TempDir dir;
  const fs::path path = dir.path() / utf8_path("fest – ö.txt");
  ASSERT_TRUE(write_file(path, std::string_view("old")));
  // Windows refuses to replace or delete a file that carries this mark, so the write must fail and
  // clean up after itself.
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string refused = path_text(path) + ": Permission denied";
  EXPECT_EQ(write_file(path, std::string_view("new")).error(), refused);
  // The check has to foresee the refusal with the same message, before a caller has done work that
  // could not be saved.
  EXPECT_EQ(check_writable(path).error(), refused);
  EXPECT_EQ(read_file(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{path_text(path.filename())});
  // A temporary that carries the mark (one made for such a target) is removed all the same.
  EXPECT_EQ(remove_native(path), 0);
  EXPECT_EQ(look_at(path).kind, FileKind::missing);
}

// Holds the file open without letting anyone else at it, as a virus scanner may, for `hold`.
std::thread hold_file(const fs::path& path, std::chrono::milliseconds hold, bool& holding) {
  // The file is opened on the calling thread, so the hold is already in force when the function
  // returns. A share mode of 0 makes other opens fail until the handle is closed, and the caller
  // must join the returned thread.
  const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  holding = held != INVALID_HANDLE_VALUE;
  return std::thread([held, hold] {
    std::this_thread::sleep_for(hold);
    CloseHandle(held);
  });
}

TEST(WindowsFiles, AFileHeldForAMomentIsReplacedOnceLetGoAndOneHeldOnIsReported) {
  TempDir dir;
  const fs::path path = dir.path() / "held.txt";
  ASSERT_TRUE(write_file(path, std::string_view("old")));
  bool holding = false;
  std::thread brief = hold_file(path, std::chrono::milliseconds(300), holding);
  ASSERT_TRUE(holding);
  // The file is still held when this starts, so success depends on trying again until the 300 ms
  // have passed.
  EXPECT_TRUE(write_file(path, std::string_view("new")));
  brief.join();
  EXPECT_EQ(read_file(path), (Bytes{'n', 'e', 'w'}));

  // Four seconds outlast the 3-second bound checked below, so the write has to give up while the
  // file is still held and cannot succeed by luck.
  std::thread long_hold = hold_file(path, std::chrono::seconds(4), holding);
  ASSERT_TRUE(holding);
  const auto started = std::chrono::steady_clock::now();
  const auto written = write_file(path, std::string_view("newer"));
  const auto waited = std::chrono::steady_clock::now() - started;
  // Joined before the file is read back, because the handle shares nothing and an earlier read
  // would be refused.
  long_hold.join();
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().starts_with(path_text(path) + ": ")) << written.error();
  EXPECT_LT(waited, std::chrono::seconds(3)) << "the retries are bounded";
  EXPECT_EQ(read_file(path), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"held.txt"}) << "no temporary left behind";
}

// Every call takes a path past the old limit, whether the program adds the "\\?\" prefix or the
// path comes with it.
TEST(WindowsFiles, LongPathsReachEveryFileCallInTheirLongForm) {
  TempDir dir;
  const fs::path plain = dir.path() / std::string(120, 'a') / utf8_path("é " + std::string(120, 'b'));
  // The prefix turns off the usual path clean-up in Windows, so the rest has to be absolute and
  // use backslashes.
  const fs::path prefixed = L"\\\\?\\" + fs::absolute(dir.path()).wstring() + L"\\" + std::wstring(120, L'c') +
                            L"\\" + std::wstring(120, L'd');
  for (const fs::path& folder : {plain, prefixed}) {
    SCOPED_TRACE(path_text(folder));
    // Guards the test itself: the two long parts give over 240 characters, and the temporary
    // folder's path must bring the total past 260.
    ASSERT_GT(folder.native().size(), 260u);
    ASSERT_TRUE(native_path(folder).native().starts_with(L"\\\\?\\"));
    ASSERT_TRUE(create_folders(folder / "sub"));
    EXPECT_EQ(look_at(folder).kind, FileKind::folder);
    const fs::path file = folder / "sub" / "long.bin";
    ASSERT_TRUE(write_file(file, std::string_view("first")));
    // The second write finds a file there, so the replacing step is tried with a long path as well
    // as the creating one.
    ASSERT_TRUE(write_file(file, std::string_view("second")));
    EXPECT_EQ(look_at(file).kind, FileKind::regular);
    EXPECT_EQ(read_file(file), (Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
    const FolderListing listing = list_folder(folder / "sub");
    EXPECT_TRUE(listing.complete);
    EXPECT_EQ(listing.names, std::vector<fs::path>{"long.bin"}) << "no temporary left behind";
    auto series = open_series_folder(folder / "series");
    ASSERT_TRUE(series) << series.error();
    EXPECT_TRUE(series->listed);
    ASSERT_TRUE(write_series_file(*series, "frame.bmp", Bytes{1}));
    EXPECT_EQ(read_file(folder / "series" / "frame.bmp"), Bytes{1});
    EXPECT_EQ(remove_native(file), 0);
    EXPECT_EQ(look_at(file).kind, FileKind::missing);
  }
  // The clean-up also goes through native_path, because these trees are too deep for the short
  // form. Its errors are dropped, as they say nothing about the calls under test.
  std::error_code ignored;
  fs::remove_all(native_path(dir.path() / std::string(120, 'a')), ignored);
  fs::remove_all(native_path(dir.path() / std::string(120, 'c')), ignored);
}

TEST(WindowsFiles, ANameThatIsNoTextIsShownWithAReplacementAndNeverThrows) {
  // 0xD800 is the first half of a surrogate pair with no second half, which Windows allows in a
  // name but UTF-8 cannot express.
  const fs::path name = std::wstring{L'd', L's', L'_', static_cast<wchar_t>(0xD800), L'.', L'b'};
  EXPECT_EQ(path_text(name), "ds_\xEF\xBF\xBD.b");
  // path_text puts U+FFFD, the bytes EF BF BD, in place of the lone half, which is fit for display
  // only. The exact form returns nothing, so a changed name is never taken for the real one.
  EXPECT_EQ(exact_path_text(name), std::nullopt);
  EXPECT_EQ(exact_path_text(L"ds_\u00e9"), "ds_\xC3\xA9");
  // The byte F6 cannot occur in UTF-8, so it becomes U+FFFD and the letters around it are kept.
  EXPECT_EQ(utf8_path("sch\xF6n").native(), L"sch\uFFFDn") << "nor does text that is not UTF-8";
}

}  // namespace
}  // namespace nivolt
