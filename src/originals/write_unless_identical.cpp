#include "originals/write_unless_identical.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

bool holds_bytes(const std::filesystem::path& target, ByteView bytes) {
  const auto current = read_file(target);
  return current && std::ranges::equal(*current, bytes);
}

}  // namespace

std::expected<void, std::string> write_unless_identical(const std::filesystem::path& target, ByteView bytes) {
  if (holds_bytes(target, bytes)) return {};
  if (target.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return std::unexpected(fmt::format("{}: {}", path_text(target), error.message()));
  }
  return write_file_durably(target, bytes);
}

}  // namespace nivolt
