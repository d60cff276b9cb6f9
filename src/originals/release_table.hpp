#pragma once
// The one release of the game that nivolt supports: its nine files, each with
// the size and SHA-256 digest it must have.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nivolt {

inline constexpr std::size_t release_file_count = 9;

// Table order. The executables are named in lower case, the data files in upper case;
// the installer stores each file under exactly this name.
inline constexpr std::array<std::string_view, release_file_count> release_file_names = {
    "vantor.exe", "vantortitl.exe", "TITLE.DAT", "TRAP.PIC", "QUOR.PIC",
    "DEMO.DAT",   "TEXT1.DAT",      "TEXT2.DAT", "TEXT3.DAT"};

// The manifest the installer writes beside the files; its presence marks an installed copy.
inline constexpr std::string_view manifest_name = "nivolt-install.json";

// What messages call the program, whatever name it was started under.
inline constexpr std::string_view program_name = "nivolt.exe";

struct ReleaseFile {
  std::string name;
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits; empty while the row is not pinned
};

using ReleaseTable = std::array<ReleaseFile, release_file_count>;

// A pinned row has its size and digest checked; an unpinned one only its presence.
bool is_pinned(const ReleaseFile& file);
// True when every row is pinned.
bool is_pinned(const ReleaseTable& table);

// The table compiled into the program from release_table.inc.
const ReleaseTable& built_in_release_table();

}  // namespace nivolt
