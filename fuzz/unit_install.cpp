// The verifier and the installer reading a folder of files of any size.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/units.hpp"
#include "originals/find_release_file.hpp"
#include "originals/installer.hpp"
#include "originals/release_table.hpp"
#include "originals/verification.hpp"
#include "util/sha256.hpp"

namespace nivolt::fuzz {

namespace {

// Small stand-ins for the nine files: the verifier and the installer look at a file's name,
// size and digest and copy its bytes, whatever they hold, so the game's own files would only
// make every execution write and hash a few hundred kilobytes more. The shapes below still
// give files of any size up to 64 KB more than these.
using StandIns = std::array<Bytes, release_file_count>;  // in table order

const StandIns& stand_ins() {
  static const StandIns files = [] {
    StandIns made;
    for (std::size_t i = 0; i < release_file_count; ++i) {
      const std::string text = fmt::format("{} stand-in", release_file_names[i]);
      made[i] = Bytes(text.begin(), text.end());
    }
    return made;
  }();
  return files;
}

const ReleaseTable& stand_in_table(bool pinned) {
  static const std::array<ReleaseTable, 2> tables = [] {
    std::array<ReleaseTable, 2> made;
    for (std::size_t i = 0; i < release_file_count; ++i) {
      const Bytes& bytes = stand_ins()[i];
      made[0][i] = ReleaseFile{std::string(release_file_names[i]), 0, ""};
      made[1][i] = ReleaseFile{std::string(release_file_names[i]), bytes.size(), sha256_hex(bytes)};
    }
    return made;
  }();
  return tables[pinned ? 1 : 0];
}

// A folder of this process's own, in memory when the system offers one.
const std::filesystem::path& work_folder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    return base / ("nivolt-fuzz-install-" + std::to_string(::getpid()));
  }();
  return folder;
}

void remove_at_exit() {
  std::error_code ignored;
  std::filesystem::remove_all(work_folder(), ignored);
}

// Writes the file plainly: the folders are this unit's own, so the program's careful writing
// through a temporary would only add system calls to every execution.
void put(const std::filesystem::path& path, ByteView bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

enum class Shape : std::uint8_t { absent, exact, cut, grown, patched, folder, upper_case, empty };
constexpr int shape_count = 8;

// Puts the stand-in under its name in the shape the input asks for.
void put_file(FuzzInput& in, const std::filesystem::path& source, std::string_view name, const Bytes& stand_in) {
  const auto shape = static_cast<Shape>(in.u8() % shape_count);
  Bytes bytes = stand_in;
  std::filesystem::path path = source / name;
  std::error_code ignored;
  switch (shape) {
    case Shape::absent:
      return;
    case Shape::folder:
      std::filesystem::create_directory(path, ignored);
      return;
    case Shape::cut:
      bytes.resize(in.u16() % (bytes.size() + 1));
      break;
    case Shape::grown:
      bytes.resize(bytes.size() + in.u16());
      break;
    case Shape::patched:
      apply_patch(in, bytes);
      break;
    case Shape::upper_case:
      path = source / ascii_upper(name);
      break;
    case Shape::empty:
      bytes.clear();
      break;
    case Shape::exact:
      break;
  }
  put(path, bytes);
}

}  // namespace

// Header: flags (bit 0 a pinned table, bit 1 an earlier install in the data folder, bit 2 the
// data folder is a file), then for each of the nine files its shape and what the shape reads.
void run_install(ByteView input) {
  // The folder's name first: handlers registered later run earlier at exit, so the removal
  // still finds the name alive.
  const std::filesystem::path& folder = work_folder();
  static const bool registered = std::atexit(remove_at_exit) == 0;
  (void)registered;
  FuzzInput in{input};
  const std::uint8_t flags = in.u8();
  const std::filesystem::path source = folder / "source";
  const std::filesystem::path data = folder / "data";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(source, ignored);
  for (std::size_t i = 0; i < release_file_count; ++i) put_file(in, source, release_file_names[i], stand_ins()[i]);

  const ReleaseTable& table = stand_in_table(in.flag(flags, 0));
  if (in.flag(flags, 2)) {
    std::ofstream(data) << "not a folder";
  } else if (in.flag(flags, 1)) {
    std::filesystem::create_directories(data, ignored);
    for (std::size_t i = 0; i < release_file_count; ++i) put(data / release_file_names[i], stand_ins()[i]);
  }
  (void)verify_originals(source, table);
  // What the installer has put in place, the verifier must take.
  if (install_originals(source, data, table) && !verify_originals(data, table)) std::abort();
}

std::vector<Bytes> install_seeds() {
  std::vector<Bytes> seeds;
  for (std::uint8_t flags : {0, 1, 3, 4}) seeds.push_back(Bytes{flags, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  seeds.push_back(Bytes{1, 1, 1, 2, 0x10, 0x00, 1, 1, 1, 1, 1, 1});  // TITLE.DAT cut to 16 bytes
  seeds.push_back(Bytes{0, 6, 6, 6, 6, 6, 6, 6, 6, 6});               // every name in upper case
  seeds.push_back(Bytes{1, 1, 5, 1, 7, 1, 0, 1, 3, 0xFF, 0xFF, 1});   // a folder, an empty file, a missing one
  return seeds;
}

}  // namespace nivolt::fuzz
