// Items, the kit and the trap panel, and the computer player's tables. The computer player's
// decision table, threshold A and item table lie over the kit-bit and cursor tables: their shared
// bytes are taken from the kit tables, so every reading sees the same bytes.

#include <array>
#include <span>

#include "sandbox/island_layout.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

// Kit bits: detonator 0x1 (both plungers), saw 0x2, bucket 0x4 (both buckets), ice pick 0x8,
// snowshoes 0x10, dynamite 0x20, map 0x100; the parts 0x40, 0x80, 0x200; the briefcase 0x400.
constexpr std::array<std::uint16_t, 13> kKitBitOf = {0, 1, 1, 2, 4, 4, 8, 0x10, 0x20, 0x40, 0x80, 0x200, 0x400};
// Trap panel slots 0..6: detonator, saw, water bucket, ice pick, snowshoes, dynamite, map.
constexpr std::array<std::uint16_t, 7> kSlotKitBit = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100};
// Per slot, the item it gives vantor 1 and vantor 2: each has a plunger and a bucket of its own.
constexpr std::array<std::array<std::uint16_t, 2>, 7> kSlotItem = {
    {{1, 2}, {3, 3}, {4, 5}, {6, 6}, {7, 7}, {8, 8}, {0, 0}}};
// Stashing item c selects its slot; items that cannot be stashed select the map. Entries 7..10
// are also the computer player's item values of the parts 9..11 and the briefcase (below), so
// snowshoes and dynamite select the detonator instead of their own slots.
constexpr std::array<std::uint16_t, 13> kCursorOf = {12, 0, 0, 2, 4, 4, 6, 0, 0, 0, 0xFFFF, 12, 12};
constexpr std::array<std::uint8_t, 2> kDynamiteMark = {0x20, 0x40};
// Threshold B, by difficulty: above every heat gauge, so a computer player never goes to warm up (its
// warm-up ends pushing toward the back of a fire place, which warms it for certain on no ground).
constexpr std::array<std::uint16_t, 5> kHeatLimit = {64, 64, 64, 64, 64};

bool may_stash(int vantor, int item) {
  const bool own = item == 1 || item == 4 ? vantor == 0 : item == 2 || item == 5 ? vantor == 1 : true;
  return item >= 1 && item <= 8 && own;
}

void place_placement_lists(Image& exe) {
  const Placement codes = place(exe, "placement codes");
  const Placement hidden = place(exe, "placement hidden flags");
  for (std::size_t k = 0; k < kPlacementItems.size(); ++k) {
    put_u16(codes, 2 * k, kPlacementItems[k]);
    put_u16(hidden, 2 * k, kPlacedInMound[k] ? 1 : 0);
  }
}

void place_kit_tables(Image& exe) {
  put_words(place(exe, "kit bits"), 0, kKitBitOf);
  put_words(place(exe, "part bits"), 0, kKitBitOf);
  put_words(place(exe, "cursor table"), 0, kCursorOf);
  put_words(place(exe, "slot kit bits"), 0, kSlotKitBit);
  const Placement items = place(exe, "slot items");
  for (std::size_t slot = 0; slot < kSlotItem.size(); ++slot) {
    for (std::size_t vantor = 0; vantor < 2; ++vantor) put_u16(items, 2 * (vantor + 2 * slot), kSlotItem[slot][vantor]);
  }
  const Placement permissions = place(exe, "kit permissions");
  for (int vantor = 0; vantor < 2; ++vantor) {
    for (int item = 0; item <= 12; ++item) {
      put_u16(permissions, static_cast<std::size_t>(26 * vantor + 2 * item),
              may_stash(vantor, item) ? static_cast<std::uint16_t>(item) : 0);
    }
  }
}

void place_vantor_tables(Image& exe) {
  const Placement marks = place(exe, "dynamite marks");
  for (std::size_t vantor = 0; vantor < 2; ++vantor) {
    put_u8(marks, 2 * vantor, kDynamiteMark[vantor]);
    put_u8(marks, 2 * vantor + 1, 0);
  }
  // Each vantor's snowballs and booby traps are aimed at the other one (index x 2).
  put_words(place(exe, "snowball targets"), 0, std::array<std::uint16_t, 2>{2, 0});
  const Placement trails = place(exe, "trails");
  put_words(place(exe, "trail pointers"), 0,
            std::array<std::uint16_t, 2>{window_offset(trails, 0), window_offset(trails, 10)});
}

// The plan (0..5) for a situation m = (base | own) + other: go for the hatch when holding the
// briefcase with all parts (plan 3 does not shy away from the hatch cover); when the other vantor
// holds parts, throw snowballs at it while it is in sight with a single one (later, a fight in
// sight could freeze the winner), else wait beside the hatch (plan 2 steps round its cover);
// otherwise look for the briefcase and the parts.
std::uint8_t plan_for(int m) {
  const int own = m & 3;
  const int other = (m >> 2) & 3;
  const bool engaged = (m / 48) % 2 == 1;
  if (own == 3) return 3;
  if (own == 0 && other != 0) return engaged && other == 1 ? 1 : 2;
  return 5;
}

}  // namespace

void place_item_tables(Image& exe) {
  place_placement_lists(exe);
  place_kit_tables(exe);
  place_vantor_tables(exe);
}

void place_computer_player_tables(Image& exe) {
  const Placement decisions = place(exe, "decision table");
  const std::size_t shared = decisions.region->offset + decisions.region->size - region("kit bits").offset;
  const std::size_t own = decisions.region->size - shared;
  for (std::size_t m = 0; m < own; ++m) put_u8(decisions, m, plan_for(static_cast<int>(m)));
  for (std::size_t b = 0; b < shared; ++b) {
    const std::uint16_t word = kKitBitOf[b / 2];
    put_u8(decisions, own + b, static_cast<std::uint8_t>(b % 2 == 0 ? word & 0xFF : word >> 8));
  }
  // Threshold A by difficulty is the kit bits of items 6..10: 8, 16, 32, 64, 128.
  put_words(place(exe, "threshold A"), 0, std::span(kKitBitOf).subspan(6, 5));
  // The item table's first two words are the kit bits of items 11 and 12, the rest the cursor table:
  // 0 for the parts (picked up only with the briefcase in hand), negative for the briefcase (always
  // picked up).
  const Placement items = place(exe, "item table");
  put_words(items, 0, std::span(kKitBitOf).subspan(11, 2));
  put_words(items, 4, std::span(kCursorOf).first(11));
  put_words(place(exe, "threshold B"), 0, kHeatLimit);
}

}  // namespace nivolt::sandbox
