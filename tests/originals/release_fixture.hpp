#pragma once
// A stand-in release for the tests: nine small files of our own, distinct per name, and
// release tables pinned to exactly those bytes or not pinned at all.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "originals/find_release_file.hpp"
#include "originals/release_table.hpp"
#include "util/bytes.hpp"
#include "util/files.hpp"
#include "util/sha256.hpp"

namespace nivolt {

inline Bytes fixture_bytes(std::string_view name) {
  std::string text;
  for (std::size_t i = 0; i < name.size(); ++i) text += std::string(name) + " contents ";
  return Bytes(text.begin(), text.end());
}

// Writes the nine files, under their listed names or all in upper case.
inline void write_fixture_release(const std::filesystem::path& folder, bool upper_case_names = false) {
  std::filesystem::create_directories(folder);
  for (std::string_view name : release_file_names) {
    const std::string stored = upper_case_names ? ascii_upper(name) : std::string(name);
    if (!write_file(folder / stored, fixture_bytes(name))) throw std::runtime_error("cannot write the fixture");
  }
}

inline ReleaseTable pinned_fixture_table() {
  ReleaseTable table;
  for (std::size_t i = 0; i < release_file_count; ++i) {
    const Bytes bytes = fixture_bytes(release_file_names[i]);
    table[i] = ReleaseFile{std::string(release_file_names[i]), bytes.size(), sha256_hex(bytes)};
  }
  return table;
}

inline ReleaseTable unpinned_fixture_table() {
  ReleaseTable table;
  for (std::size_t i = 0; i < release_file_count; ++i)
    table[i] = ReleaseFile{std::string(release_file_names[i]), 0, ""};
  return table;
}

#ifdef _WIN32
// A regular file that cannot be read: this process holds it open and shares it with
// nobody until it ends.
inline void link_unreadable_file(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  static std::vector<HANDLE> held;
  held.push_back(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

inline const char* const kUnreadableError = "Permission denied";
#else
// A regular file that cannot be read even by root: the process's own memory, whose
// first page is never mapped, so reading it fails with EIO.
inline void link_unreadable_file(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  std::filesystem::create_symlink("/proc/self/mem", path);
}

inline const char* const kUnreadableError = "Input/output error";
#endif

}  // namespace nivolt
