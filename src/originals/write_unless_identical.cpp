/*
 * Compares the target's present content with the wanted bytes, and only on a difference creates
 * folders and writes.
 */
#include "originals/write_unless_identical.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

bool holds_bytes(const std::filesystem::path& target, ByteView bytes) {
  const auto current = read_file(target);
  // A failed read counts as different, so a missing target goes on to be written.
  return current && std::ranges::equal(*current, bytes);
}

}  // namespace

std::expected<void, std::string> write_unless_identical(const std::filesystem::path& target, ByteView bytes) {
  if (holds_bytes(target, bytes)) return {};
  // A bare file name has no parent to create.
  if (target.has_parent_path()) {
    if (const int error = create_folders_native(target.parent_path()); error != 0) {
      return std::unexpected(path_error(target, error));
    }
  }
  return write_file_durably(target, bytes);
}

}  // namespace nivolt
