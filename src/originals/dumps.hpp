#pragma once
// Data-segment dumps: 65,536-byte snapshots of the running game's data segment, recognised
// by file names beginning "ds_".

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "originals/segments.hpp"

namespace nivolt {

// The folder's entries whose name begins "ds_" (case counts), in ascending byte order of
// their names. A folder that cannot be listed gives "{folder}: {error}".
std::expected<std::vector<std::filesystem::path>, std::string> list_dumps(const std::filesystem::path& folder);

// A dump of exactly 65,536 bytes. Failures: "{path}: {error}", or
// "{path}: {length} bytes, not a 64 KB data-segment dump".
std::expected<DataSegment, std::string> read_dump(const std::filesystem::path& path);

// A dump file: at least 65,536 bytes, of which only the first 65,536 are used. Errors:
// "{path}: {error}", or "a data-segment dump must be 65536 bytes, this is {length}".
std::expected<Bytes, std::string> read_segment_dump(const std::filesystem::path& path);

}  // namespace nivolt
