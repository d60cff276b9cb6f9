#include "originals/dumps.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

std::expected<std::vector<std::filesystem::path>, std::string> list_dumps(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return std::unexpected(fmt::format("{}: {}", path_text(folder), error.message()));

  std::vector<std::filesystem::path> dumps;
  for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
    if (error) break;
    const std::filesystem::path& path = entries->path();
    if (path.has_filename() && path_text(path.filename()).starts_with("ds_")) dumps.push_back(path);
  }
  std::ranges::sort(dumps);
  return dumps;
}

std::expected<DataSegment, std::string> read_dump(const std::filesystem::path& path) {
  auto bytes = read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  if (bytes->size() != segment_size) {
    return std::unexpected(fmt::format("{}: {} bytes, not a 64 KB data-segment dump", path_text(path), bytes->size()));
  }
  return DataSegment{std::move(*bytes)};
}

std::expected<Bytes, std::string> read_segment_dump(const std::filesystem::path& path) {
  auto bytes = read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  if (bytes->size() < segment_size) {
    return std::unexpected(fmt::format("a data-segment dump must be 65536 bytes, this is {}", bytes->size()));
  }
  return std::move(*bytes);
}

}  // namespace nivolt
