// The kit slots' pictures: one per trap panel slot, shown in the kit panel below each view and,
// blinking, under the trap panel's cursor. A held tool sits on a lit slot in its own colours; a
// slot without it shows only the tool's outline on black, so the panel reads at a glance.

#include <array>
#include <cstddef>

#include "sandbox/screen_layout.hpp"
#include "sandbox/sprites.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

constexpr int kSlotWidth = 4 * kKitSlotBytes;  // pixels

// The map slot's picture: a sheet with a trail leading to a cross.
Canvas folded_map() {
  Canvas c = make_canvas(kSlotWidth, kKitSlotRows, kClear);
  fill_rect(c, 1, 1, 14, 9, kWhite);
  frame_rect(c, 1, 1, 14, 9, kBlack);
  for (int x = 3; x < 10; x += 2) set_pixel(c, x, 7 - (x - 3) / 2, kMagenta);
  draw_line(c, 10, 2, 12, 4, kBlack);
  draw_line(c, 10, 4, 12, 2, kBlack);
  return c;
}

// Vantor 1's tool of slots 0..5 (slot 6 is the map, which is no item).
constexpr std::array<int, 6> kSlotTool = {1, 3, 4, 6, 7, 8};

// The slot's tool, centred on a clear slot-sized canvas. An odd spare row goes above, so the ice
// pick, one row taller than the slot, loses only its empty top row.
Canvas slot_tool(std::size_t slot) {
  if (slot >= kSlotTool.size()) return folded_map();
  const Canvas tool = object_picture(kSlotTool[slot]);
  Canvas c = make_canvas(kSlotWidth, kKitSlotRows, kClear);
  const int spare_rows = kKitSlotRows - tool.height;
  blit(c, tool, (kSlotWidth - tool.width) / 2, spare_rows - spare_rows / 2);
  return c;
}

Canvas held(const Canvas& tool) {
  Canvas c = make_canvas(tool.width, tool.height, kCyan);
  blit(c, tool, 0, 0);
  return c;
}

// The tool's black lines in cyan, everything else black.
Canvas outline(const Canvas& tool) {
  Canvas c = make_canvas(tool.width, tool.height, kBlack);
  for (int y = 0; y < tool.height; ++y) {
    for (int x = 0; x < tool.width; ++x) {
      if (pixel(tool, x, y) == kBlack) set_pixel(c, x, y, kCyan);
    }
  }
  return c;
}

Canvas kit_slot_picture(std::size_t slot, bool tool_held) {
  const Canvas tool = slot_tool(slot);
  return tool_held ? held(tool) : outline(tool);
}

}  // namespace

void place_kit_pictures(Image& exe) {
  Pool pool = make_pool(exe, "kit slot pictures");
  const Placement held_table = place(exe, "kit pictures held");
  const Placement not_held_table = place(exe, "kit pictures not held");
  for (std::size_t slot = 0; slot < kKitSlotColumn.size(); ++slot) {
    put_u16(held_table, 2 * slot, append(pool, opaque_picture(kit_slot_picture(slot, true))));
    put_u16(not_held_table, 2 * slot, append(pool, opaque_picture(kit_slot_picture(slot, false))));
  }
}

}  // namespace nivolt::sandbox
