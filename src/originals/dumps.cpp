/*
 * Turns a folder into a sorted list of data-segment dump paths and loads single dumps into memory.
 * list_dumps fetches the system's listing and hands it to dumps_in, which does the filtering and
 * can be given any listing directly. Both readers report failure as text, but they differ on
 * length: read_dump wants exactly segment_size bytes, while read_segment_dump also accepts longer
 * files.
 */
#include "originals/dumps.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

std::expected<DumpListing, std::string> list_dumps(const std::filesystem::path& folder) {
  return dumps_in(folder, list_folder(folder));
}

std::expected<DumpListing, std::string> dumps_in(const std::filesystem::path& folder, const FolderListing& listing) {
  // An error fails the call when no names arrived at all; otherwise the names already listed are
  // still used.
  if (listing.error != 0 && listing.names.empty()) return std::unexpected(path_error(folder, listing.error));

  DumpListing found;
  for (const std::filesystem::path& name : listing.names) {
    const auto text = exact_path_text(name);
    if (!text) {
      found.notes.push_back(
          fmt::format("nivolt: {}: the name is not valid UTF-16 text, so it is skipped", path_text(folder / name)));
    } else if (text->starts_with("ds_")) {
      found.dumps.push_back(folder / name);
    }
  }
  if (!listing.complete) {
    found.notes.push_back(fmt::format("nivolt: {}: {}; the listing ends there", path_text(folder),
                                      error_text(listing.error)));
  }
  std::ranges::sort(found.dumps);
  return found;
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
  // A longer file comes back whole, not cut to segment_size.
  return std::move(*bytes);
}

}  // namespace nivolt
