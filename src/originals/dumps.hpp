#pragma once
// Data-segment dumps: 65,536-byte snapshots of the running game's data segment, recognised
// by file names beginning "ds_".

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "originals/segments.hpp"
#include "util/native_file.hpp"

namespace nivolt {

// The dumps in a folder, and a line for each entry passed over that a person should hear of.
struct DumpListing {
  std::vector<std::filesystem::path> dumps;
  std::vector<std::string> notes;
};

// The folder's entries whose name begins "ds_" (case counts), in ascending byte order of
// their names. A folder that cannot be listed gives "{folder}: {error}". A name that is not
// text (an unpaired surrogate on Windows) is passed over with a note, and a listing the system
// breaks off part-way keeps the dumps found before, with a note.
std::expected<DumpListing, std::string> list_dumps(const std::filesystem::path& folder);

// The dumps among the names the system listed for the folder, as list_dumps gives them.
std::expected<DumpListing, std::string> dumps_in(const std::filesystem::path& folder, const FolderListing& listing);

// A dump of exactly 65,536 bytes. Failures: "{path}: {error}", or
// "{path}: {length} bytes, not a 64 KB data-segment dump".
std::expected<DataSegment, std::string> read_dump(const std::filesystem::path& path);

// A dump file: at least 65,536 bytes, of which only the first 65,536 are used. Errors:
// "{path}: {error}", or "a data-segment dump must be 65536 bytes, this is {length}".
std::expected<Bytes, std::string> read_segment_dump(const std::filesystem::path& path);

}  // namespace nivolt
