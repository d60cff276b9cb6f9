#pragma once
// Whole-file reads and writes. Failures carry "{path}: {error}", the error being
// the operating system's own description.

#include <expected>
#include <filesystem>
#include <string>

#include "util/bytes.hpp"

namespace nivolt {

std::expected<Bytes, std::string> read_file(const std::filesystem::path& path);

// Writes the file whole, replacing any existing file.
std::expected<void, std::string> write_file(const std::filesystem::path& path, ByteView bytes);
std::expected<void, std::string> write_file(const std::filesystem::path& path, std::string_view text);

// Creates the folder and any missing parents; an existing folder is fine.
std::expected<void, std::string> create_folders(const std::filesystem::path& folder);

// "{path}: {error}" for the current errno.
std::string path_error(const std::filesystem::path& path, int error_number);

}  // namespace nivolt
