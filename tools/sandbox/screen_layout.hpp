#pragma once
// Where things sit on the play screen (TRAP.PIC) and on the island map. The picture and the data
// segment's panel tables both follow these numbers.

#include <array>
#include <cstdint>

namespace nivolt::sandbox {

// The two view windows: columns 80..255, rows 10..67 and 118..175.
inline constexpr int kViewLeft = 80;
inline constexpr int kViewWidth = 176;
inline constexpr int kViewHeight = 58;
inline constexpr std::array<int, 2> kViewTop = {10, 118};

// Heat meters: 60 rows at byte columns 14..16.
inline constexpr std::array<std::uint16_t, 2> kHeatMeterTop = {8, 116};
inline constexpr int kHeatMeterColumn = 14;
// Kit panels below each view; slot pictures at these byte columns.
inline constexpr std::array<std::uint16_t, 2> kKitPanelTop = {73, 181};
inline constexpr std::array<std::uint16_t, 7> kKitSlotColumn = {25, 31, 37, 42, 47, 53, 58};
inline constexpr int kKitSlotRows = 11;
inline constexpr int kKitSlotBytes = 4;
// Part panels: 10 rows x 11 bytes at byte columns 10..20.
inline constexpr std::array<std::uint16_t, 2> kPartPanelTop = {86, 186};
inline constexpr int kPartPanelColumn = 10;
// The clock's four digits: rows 98..105, pixel columns 268, 276, 292, 300.
inline constexpr int kClockTop = 98;

// The island map: 45 rows x 22 bytes drawn at strip rows 5..49, byte columns 11..32. Outdoor
// screen 2b is the band of map rows 2 + (4 - b) x 8 .. + 7 (screen 8 at the top); column k spans
// map pixels 4 + 80k / 12 .. 4 + 80 (k + 1) / 12.
inline constexpr int kMapStripTop = 5;
inline constexpr int kMapStripColumn = 11;
inline constexpr int kMapFirstBandRow = 2;
inline constexpr int kMapBandRows = 8;
inline constexpr int kMapLeft = 4;
inline constexpr int kMapColumnsWidth = 80;

}  // namespace nivolt::sandbox
