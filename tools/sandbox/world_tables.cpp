// The data segment's description of the world: where columns begin, which plate and mask each level
// word has, where the object bands lie, and the seven islands.

#include "sandbox/island_layout.hpp"
#include "sandbox/island_map.hpp"
#include "sandbox/pieces.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

constexpr std::array<std::uint16_t, kBandRows> kRowBottoms = {32, 40, 48, 56};

void place_columns(Image& exe) {
  const Placement starts = place(exe, "column starts");
  for (int k = 0; k < kColumns; ++k) put_u16(starts, 2 * k, static_cast<std::uint16_t>(kColumnWidth * k));
  // The level table's row for screen s begins at index 12 s (byte offsets of words, row-major).
  const Placement first = place(exe, "first plate index");
  for (int screen = 0; screen <= 18; screen += 2) put_u16(first, screen, static_cast<std::uint16_t>(12 * screen));
}

void place_pieces(Image& exe) {
  const Placement plates = place(exe, "plate art offsets");
  const Placement pointers = place(exe, "mask pointers");
  const Placement masks = place(exe, "terrain masks");
  for (int n = 0; n < kPieces; ++n) {
    const auto level_word = static_cast<std::uint16_t>(2 * n);
    put_u16(plates, level_word, static_cast<std::uint16_t>(n * kPlateStride));
    put_u16(pointers, level_word, window_offset(masks, static_cast<std::size_t>(n * kMaskBytes)));
    put_bytes(masks, static_cast<std::size_t>(n * kMaskBytes), mask_of(level_word));
  }
}

void place_bands(Image& exe) {
  const Placement starts = place(exe, "band starts");
  const Placement bands = place(exe, "object bands");
  for (int screen = 0; screen <= 8; screen += 2) {
    put_u16(starts, screen, window_offset(bands, static_cast<std::size_t>(screen / 2 * kBandBytes)));
  }
  const Placement rows = place(exe, "band row starts");
  const Placement bottoms = place(exe, "band row bottoms");
  for (int r = 0; r < kBandRows; ++r) {
    put_u16(rows, 2 * r, static_cast<std::uint16_t>(r * kBandEntries));
    put_u16(bottoms, 2 * r, kRowBottoms[static_cast<std::size_t>(r)]);
  }
}

void place_islands(Image& exe) {
  const Placement levels = place(exe, "island level tables");
  const Placement pictures = place(exe, "island pictures");
  const Placement level_pointers = place(exe, "level table pointers");
  const Placement block_pointers = place(exe, "island block pointers");
  const Placement clocks = place(exe, "clock seconds");
  const Placement starts0 = place(exe, "start screens 1");
  const Placement starts1 = place(exe, "start screens 2");
  const Placement kits = place(exe, "initial kits");
  const Placement counts = place(exe, "placement counts");
  const Placement eighths = place(exe, "eighth values");
  for (int i = 0; i < kIslands; ++i) {
    const IslandLayout& layout = island_layout(i);
    const std::size_t table = static_cast<std::size_t>(i * kLevelWords * 2);
    put_words(levels, table, level_words(layout));
    put_u16(level_pointers, 2 * i, window_offset(levels, table));
    const std::size_t block = static_cast<std::size_t>(i * kIslandBlockBytes);
    put_bytes(pictures, block, island_block(i));
    put_u16(block_pointers, 2 * i, window_offset(pictures, block));
    put_u16(clocks, 2 * i, layout.clock_seconds);
    put_u16(starts0, 2 * i, layout.start_screen[0]);
    put_u16(starts1, 2 * i, layout.start_screen[1]);
    put_u16(kits, 2 * i, layout.initial_kit);
    put_u16(counts, 2 * i, layout.placement_count);
    put_u16(eighths, 2 * i, layout.eighth_value);
  }
  // A segment fresh from the file shows island 1 until a round writes its own level table.
  put_words(place(exe, "live level table"), 0, level_words(island_layout(0)));
}

void place_map_marks(Image& exe) {
  put_words(place(exe, "map row y"), 0, map_row_y());
  // The x table's words are also the y table's rows 5..10.
  put_words(place(exe, "map column x"), 0, map_column_x());
}

}  // namespace

void place_world_tables(Image& exe) {
  place_columns(exe);
  place_pieces(exe);
  place_bands(exe);
  place_islands(exe);
  place_map_marks(exe);
}

}  // namespace nivolt::sandbox
