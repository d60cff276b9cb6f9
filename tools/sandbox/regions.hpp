#pragma once
// Every range of bytes the sandbox game gives a meaning to, in one list: the tables it fills, the
// game's variables (left at their starting values) and the ranges reserved for tables that later
// work will fill. The generator writes each table only through its entry here, so nothing can land
// outside its range, and the list is what keeps two tables from claiming the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nivolt::sandbox {

// Where a region's offset counts from.
enum class Area {
  VantorFile,   // vantor.exe, from its first byte
  DataSegment,  // vantor.exe's data segment, from data_segment_offset in the file
  ArtSegment,   // vantor.exe's art segment, from art_segment_offset in the file
  IntroFile,    // vantortitl.exe, from its first byte
  IntroData,    // the intro's data, file offset 512
};

enum class Use {
  Table,     // filled by the sandbox
  Variable,  // a variable of the game: zero, or the starting value the sandbox gives it
  Later,     // reserved for a table that later work fills
};

struct Region {
  std::string_view name;
  Area area;
  std::uint32_t offset;
  std::uint32_t size;
  Use use;
  // Regions that read some of the same bytes by design, separated by ", ". Either side may name
  // the other; the bytes then have to make sense in both readings.
  std::string_view shares;
  std::string_view what;
};

std::span<const Region> regions();

// The region of that name; an unknown name is a fault of the generator and throws.
const Region& region(std::string_view name);

std::string_view file_of(Area area);
// Where the area begins in its file, and how many bytes of it the sandbox's file holds.
std::size_t area_file_offset(Area area);
std::size_t area_size(Area area);
std::size_t file_offset(const Region& region);

// True when a or b names the other as sharing bytes with it.
bool may_share_bytes(const Region& a, const Region& b);

// The list as the Markdown table of tools/sandbox/README.md.
std::string regions_markdown();

}  // namespace nivolt::sandbox
