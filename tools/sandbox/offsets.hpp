#pragma once
// The sandbox's own places in vantor.exe and its data segment, in space the game leaves free, and
// the sizes its tables share. The game's own places are written through the layout header's names
// (ds::...), the ones the engine reads through, so a table moved there moves here too.
// Data-segment offsets are 16-bit.

#include <cstddef>
#include <cstdint>

#include "intro/intro_layout.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt::sandbox {

// --- vantor.exe as a file ---------------------------------------------------------------------
inline constexpr std::size_t kVantorExeSize = 118'272;  // 231 pages of 512 bytes
inline constexpr std::size_t kStormPatternSize = 414;  // 410 bytes read from either phase
// Where each sprite bank's paragraph address falls in the file.
inline constexpr std::size_t kBank0FileOffset = std::size_t{ds::bank_0} * 16 - load_image_start;
inline constexpr std::size_t kBank1FileOffset = std::size_t{ds::bank_1} * 16 - load_image_start;

// --- data segment: the sandbox's own tables -----------------------------------------------------
inline constexpr std::uint16_t kClockDigitPictures = 0x0E00;
inline constexpr std::uint16_t kPartPictures = 0x0EC0;
inline constexpr std::uint16_t kKitSlotPictures = 0x16C0;
inline constexpr std::uint16_t kTerrainMasks = 0x3800;
inline constexpr std::uint16_t kIslandLevelTables = 0x4940;
inline constexpr std::uint16_t kActionPathSteps = 0x5000;
inline constexpr std::uint16_t kSpritePool = 0x6460;
inline constexpr std::uint16_t kSelectorOptionPictures = 0x7330;  // launch-site and difficulty pictures
inline constexpr std::uint16_t kIslandPictures = 0x7D00;
inline constexpr std::uint16_t kSoundEffectsEnd = 0xA700;  // the free space after the launch script

// --- sizes shared by the world's tables ---------------------------------------------------------
inline constexpr int kIslands = 7;
inline constexpr int kLevelRows = 10;
inline constexpr int kColumns = 12;
inline constexpr int kLevelWords = kLevelRows * kColumns;
inline constexpr int kColumnWidth = 26;  // x units, one CGA byte each
inline constexpr int kMaskRows = 13;
inline constexpr int kMaskBytes = kMaskRows * kColumnWidth;
inline constexpr int kPieces = 13;  // level words 0, 2, .., 24
inline constexpr int kBandEntries = 156;
inline constexpr int kBandRows = 4;
inline constexpr int kBandBytes = kBandRows * kBandEntries;
inline constexpr int kIslandBlockBytes = static_cast<int>(ds::island_block.bytes());
inline constexpr int kMapRows = 45;
inline constexpr int kMapRowBytes = 22;
inline constexpr int kPlateRows = 58;
inline constexpr int kPlateBytes = kColumnWidth * kPlateRows;  // 1,508
inline constexpr int kPlateStride = 0x600;                     // plates lie 1,536 bytes apart
inline constexpr int kPoseTableBytes = 2 * ds::pose_table.stride;  // two vantors' halves
inline constexpr std::uint16_t kPoseBase1 = ds::pose_table.stride;

// --- vantortitl.exe: offsets into the intro's data (file offset 512 onward) ---------------------
inline constexpr std::size_t kIntroDataFileOffset = 512;
inline constexpr std::size_t kIntroDataSize = 40'208;
inline constexpr std::uint16_t kIntroMaskTable = intro_at::mask_table;
inline constexpr std::uint16_t kIntroFrameTable = intro_at::frame_table;
inline constexpr std::uint16_t kIntroSlotTable = intro_at::slot_table;
inline constexpr std::uint16_t kIntroScript0 = intro_at::scripts[0];
inline constexpr std::uint16_t kIntroScript1 = intro_at::scripts[1];
inline constexpr std::uint16_t kIntroScript2 = intro_at::scripts[2];
inline constexpr std::uint16_t kIntroScriptPointers = intro_at::script_pointers;
inline constexpr std::uint16_t kIntroSlotRecords = 0x9A00;
inline constexpr std::uint16_t kIntroSmallRecords = 0x0042;  // up to the mask index
inline constexpr std::uint16_t kIntroFrameRecords = 0x7D99;  // after the third text page, up to the slot records

}  // namespace nivolt::sandbox
