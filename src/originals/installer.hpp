#pragma once
// Installing the user's copy of the game: every file is checked against the release
// table before anything is written, then the nine files are copied into the per-user
// data directory under their listed names, and the manifest is written last.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "originals/release_table.hpp"

namespace nivolt {

struct InstalledFile {
  std::string name;  // the listed name, which is also the installed file's name
  std::filesystem::path path;
  std::uint64_t size = 0;
};

struct InstalledRecord {
  std::filesystem::path data_dir;
  std::vector<InstalledFile> files;  // table order
};

// Copies the release from `source` into `data_dir`. A failure while checking leaves
// `data_dir` untouched; a failure while copying keeps the files already copied and writes
// no manifest, so the folder is not taken as installed until an install completes.
// Files that already hold the right bytes are left alone.
std::expected<InstalledRecord, std::string> install_originals(const std::filesystem::path& source,
                                                              const std::filesystem::path& data_dir,
                                                              const ReleaseTable& table);

// The manifest's five lines; only '"' and '\' are escaped in its strings.
std::string manifest_text(std::span<const InstalledFile> files, const std::filesystem::path& source);

}  // namespace nivolt
