/*
 * Builds replace_file and check_replaceable on one shared step, write_temporary, which either
 * leaves a filled temporary beside the target or removes it and reports the error under the
 * target's name. replace_file then renames the temporary over the target. check_replaceable
 * deletes it instead, so the target itself is not touched.
 */
#include "util/replace_file.hpp"

#include <system_error>

#include <fmt/format.h>

#include "util/files.hpp"

namespace nivolt {

namespace {

// write_file names the temporary file; the user knows the file by its own name.
std::string named_for(const std::filesystem::path& path, const std::filesystem::path& temporary,
                      const std::string& error) {
  // With path a.txt, "a.txt.part: Permission denied" becomes "a.txt: Permission denied"; an error
  // without the prefix is kept whole.
  const std::string prefix = temporary.string() + ": ";
  const std::string_view reason = error.starts_with(prefix) ? std::string_view(error).substr(prefix.size()) : error;
  return fmt::format("{}: {}", path.string(), reason);
}

std::expected<void, std::string> write_temporary(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path temporary = temporary_beside(path);
  if (auto written = write_file(temporary, text); !written) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return std::unexpected(named_for(path, temporary, written.error()));
  }
  return {};
}

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // Appends to the whole name, so a.txt gives a.txt.part and the later rename stays within one
  // folder.
  temporary += ".part";
  return temporary;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view text) {
  if (auto written = write_temporary(path, text); !written) return written;
  const std::filesystem::path temporary = temporary_beside(path);
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // A separate error code keeps the removal from overwriting the rename's error, which the
    // message needs.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return std::unexpected(fmt::format("{}: {}", path.string(), error.message()));
  }
  return {};
}

std::expected<void, std::string> check_replaceable(const std::filesystem::path& path) {
  if (auto written = write_temporary(path, {}); !written) return written;
  std::error_code ignored;
  std::filesystem::remove(temporary_beside(path), ignored);
  return {};
}

}  // namespace nivolt
