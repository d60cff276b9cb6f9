#include "sandbox/regions.hpp"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "sandbox/offsets.hpp"
#include "sandbox/screen_layout.hpp"

namespace nivolt::sandbox {
namespace {

using enum Area;
using enum Use;

constexpr std::uint32_t kPlacementSlots = 34;  // placement indexes 0, 2, .., 66
constexpr std::uint32_t kBankSpritesSize = 0x1400;
constexpr std::uint32_t kPartPicturesSize = 2 * (2 + 2 * 10 * 3) + (2 + 2 * 8 * 3);
constexpr std::uint32_t kKitSlotPicturesSize = 14 * (2 + kKitSlotRows * kKitSlotBytes);

// Sorted by file and window, then by offset. Sizes of "later" regions reach up to the next known
// table where the game's own size is not known yet.
constexpr auto kRegions = std::to_array<Region>({
    {"mz header", VantorFile, 0x0000, 0x20, Table, "", "MZ executable header; nothing reads it"},
    {"storm pattern", VantorFile, kStormPatternFileOffset, kStormPatternSize, Table, "",
     "snow ORed over outdoor views in the last two minutes; read at file 0x63EC or 0x63F0, 410 bytes"},

    {"clock digit pictures", DataSegment, kClockDigitPictures, 10 * (2 + 8 * 2), Table, "",
     "10 opaque pictures of 8 rows x 2 bytes, digits 0..9"},
    {"part pictures", DataSegment, kPartPictures, kPartPicturesSize, Table, "",
     "masked pictures of the part panel's slots 0, 1, 2: the third, second and first rocket part"},
    {"island block (live)", DataSegment, kIslandBlockLive, kIslandBlockBytes, Variable, "",
     "the island's map block, copied here at round set-up"},
    {"own map mark", DataSegment, kOwnMapMark, 2 + 2 * 7, Table, "",
     "map mark of the vantor itself: 7 rows x 1 byte, masked"},
    {"part map mark", DataSegment, kPartMapMark, 0x0A, Table, "", "map mark of a placed part: 4 rows x 1 byte, masked"},
    {"part panel background", DataSegment, kPartPanelBackground, 110, Table, "", "10 rows x 11 bytes"},
    {"kit pictures held", DataSegment, kKitPicturesHeld, 14, Table, "",
     "picture offsets of the 7 kit slots, held; the trap panel's cursor slot"},
    {"kit pictures not held", DataSegment, kKitPicturesNotHeld, 14, Table, "",
     "picture offsets of the 7 kit slots, not held; the trap panel's cursor slot while it blinks"},
    {"map row y", DataSegment, kMapRowY, 22, Table, "map column x",
     "island map: strip row below a mark, per map row 0..10 (rows 5..10 are the x table's words)"},
    {"map column x", DataSegment, kMapColumnX, 12, Table, "map row y",
     "island map: strip byte column of a mark, per map column byte offset 0, 2, .., 10"},
    {"heat pattern A", DataSegment, kHeatPatternA, 14, Table, "", "heat-meter fill, 2 rows x 3 bytes, masked"},
    {"heat pattern B", DataSegment, kHeatPatternB, 14, Table, "", "heat-meter fill, 2 rows x 3 bytes, masked"},
    {"heat meter background", DataSegment, kHeatBackground, 182, Table, "", "60 rows x 3 bytes with its header"},
    {"kit slot pictures", DataSegment, kKitSlotPictures, kKitSlotPicturesSize, Table, "",
     "14 opaque pictures of 11 rows x 4 bytes: slots 0..6, each held then not held"},
    {"strip buffer", DataSegment, kStripBuffer, 2552, Variable, "", "the game's own view strip, 44 x 58 bytes"},
    {"part slot pictures", DataSegment, kPartSlotPictures, 6, Table, "", "part panel: picture offsets, slots 2, 1, 0"},
    {"part slot bottoms", DataSegment, kPartSlotBottoms, 6, Table, "", "part panel: bottom rows, slots 2, 1, 0"},
    {"part slot columns", DataSegment, kPartSlotColumns, 6, Table, "", "part panel: byte columns, slots 2, 1, 0"},
    {"part panel rows", DataSegment, kPartPanelRows, 4, Table, "", "top row of each player's part panel"},
    {"view left edges", DataSegment, kViewLeftEdges, 4, Variable, "", "map_x of each vantor"},
    {"first plate index", DataSegment, kFirstPlateIndex, 20, Table, "",
     "per screen 0..18 (byte offset): its first level-table index, 12 x screen"},
    {"live level table", DataSegment, kLiveLevelTable, 240, Variable, "",
     "the round's 10 x 12 level words; starts as island 1's"},
    {"column starts", DataSegment, kColumnStarts, 24, Table, "", "x where each of the 12 columns begins"},
    {"plate art offsets", DataSegment, kPlateArtOffsets, 26, Table, "",
     "art-segment offset of the plate of level word P"},
    {"mask pointers", DataSegment, kMaskPointers, 26, Table, "", "terrain mask of level word P"},
    {"band starts", DataSegment, kBandStarts, 10, Table, "", "object band of screens 0, 2, .., 8"},
    {"band row starts", DataSegment, kBandRowStarts, 8, Table, "", "offset of band rows 0..3 in a band"},
    {"band row bottoms", DataSegment, kBandRowBottoms, 8, Table, "", "strip row below the objects of band rows 0..3"},
    {"legs rows", DataSegment, kLegsRows, 6, Table, "", "pose-table index of the legs, per dir 0, 2, 4"},
    {"pose table", DataSegment, kPoseTable, kPoseTableBytes, Table, "",
     "bank sprite offsets (+0x7DC0) by pose index; vantor 2's half starts at index 748"},
    {"action paths", DataSegment, kActionPaths, 34, Table, "", "per action 0..32: offset of its path steps"},
    {"action pose sets", DataSegment, kActionPoseSets, 34, Table, "", "per action 0..32: its pose set"},
    {"action last frames", DataSegment, kActionLastFrames, 34, Table, "", "per action 0..32: its last frame"},
    {"carrying pose sets", DataSegment, kCarryPoseSets, 26, Table, "", "per item 0..12: pose set while carried"},
    {"closing legs", DataSegment, kClosingLegs, 18, Table, "", "legs index per frame of the hatch closing"},
    {"flame sprites", DataSegment, kFlameSprites, 4, Table, "", "offsets of the two rocket flame sprites"},
    {"object sprites", DataSegment, kObjectSprites, 40, Table, "", "sprite offset per object code 0..19"},
    {"part bits", DataSegment, kPartBits, 26, Table, "", "per item 0..12: its bit in kit and briefcase"},
    {"slot kit bits", DataSegment, kSlotKitBits, 14, Table, "", "kit bit of trap panel slots 0..6"},
    {"slot items", DataSegment, kSlotItems, 28, Table, "", "item of a panel slot, word 2 x (vantor + cursor)"},
    {"kit permissions", DataSegment, kKitPermissions, 52, Table, "", "26 bytes per vantor: c when item c may go in"},
    {"trails", DataSegment, kTrails, 20, Variable, "", "five map cells per vantor"},
    {"rider pictures", DataSegment, kRiderPictures, 4, Table, "", "picture copied into the rocket, per climber"},
    {"kit panel rows", DataSegment, kKitPanelRows, 4, Table, "", "top row of each player's kit panel"},
    {"kit slot columns", DataSegment, kKitSlotColumns, 14, Table, "",
     "byte column of kit slots 0..6 (its bytes are also the trap panel's position)"},
    {"round variables", DataSegment, 0x2EB8, 0x2F5C - 0x2EB8, Variable, "",
     "mask, rocket, computer-player intents, pose variables"},
    {"heat meter rows", DataSegment, kHeatMeterRows, 4, Table, "", "top row of each player's heat meter"},
    {"vantor variables", DataSegment, 0x2F60, 0x2FB2 - 0x2F60, Variable, "", "timers, flags, heat, fires"},
    {"decision table", DataSegment, kDecisionTable, 192, Table, "kit bits",
     "computer player's plan by situation; its last 12 bytes are kit bits 0..5"},
    {"kit bits", DataSegment, kKitBits, 26, Table, "decision table, threshold A, item table", "kit bit of items 0..12"},
    {"threshold A", DataSegment, kThresholdA, 10, Table, "kit bits",
     "computer player, per difficulty (kit bits of items 6..10)"},
    {"item table", DataSegment, kItemTable, 26, Table, "kit bits, cursor table",
     "computer player's item values 0..12 (kit bits 11, 12, then cursor table 0..10)"},
    {"cursor table", DataSegment, kCursorTable, 26, Table, "item table", "trap cursor chosen by stashing item 0..12"},
    {"hatch variables", DataSegment, kHatchSlot, 3, Variable, "", "hatch slot word, byte under the bear"},
    {"difficulty variable", DataSegment, kDifficultyVariable, 2, Variable, "", "difficulty x 2"},
    {"threshold B", DataSegment, kThresholdB, 10, Table, "", "computer player: heat limit per difficulty"},
    {"hatch armed", DataSegment, kHatchArmed, 2, Variable, "", "2 when the hatch is open to be found"},
    {"round flag", DataSegment, 0x31DD, 2, Variable, "", "1 while a round runs"},
    {"difficulty pictures", DataSegment, kDifficultyPictures, 10, Table, "",
     "selector: picture offset per difficulty 0..4"},
    {"launch-site pictures", DataSegment, kLaunchSitePictures, 4, Table, "",
     "selector: picture offsets for HIDE and SHOW"},
    {"cursor zones", DataSegment, kCursorZones, 20, Table, "",
     "selector cursor rectangles: width and top at z, z + 1; height and left + 2 at 10 + z, 11 + z"},
    {"panel flag", DataSegment, 0x3203, 2, Variable, "", "0 while a round runs"},
    {"location records", DataSegment, kLocationRecords, 0x3223 - 0x3205, Variable, "",
     "hatch and items 9..12: row and entry bytes, screen words"},
    {"holders", DataSegment, kHolders, 10, Variable, "", "who holds items 9..12"},
    {"computer countdown", DataSegment, 0x3243, 2, Variable, "", ""},
    {"sound resume", DataSegment, kSoundResume, 2, Variable, "",
     "sound player's resume level; starts at 1, so the background tune plays"},
    {"clock", DataSegment, 0x324D, 2, Variable, "", "seconds on the clock"},
    {"clock digits", DataSegment, kClockDigits, 20, Table, "", "picture offsets of digits 0..9"},
    {"sprite bank words", DataSegment, kSpriteBankWords, 4, Variable, "", "0x137A and 0x16CA, set at round set-up"},
    {"key flag pointers", DataSegment, 0x3287, 16, Later, "", "where the game keeps each key's flag"},
    {"vantor positions", DataSegment, 0x3297, 0x32D3 - 0x3297, Variable, "", "y, x, screen, kit, pose words"},
    {"snowball targets", DataSegment, kSnowballTargets, 4, Table, "", "per vantor: the other vantor x 2"},
    {"vantor slots", DataSegment, 0x32D7, 0x3307 - 0x32D7, Variable, "", "object slots, snowballs, map columns"},
    {"dynamite marks", DataSegment, kDynamiteMarks, 4, Table, "", "mark bits of each vantor (bytes 0x3307, 0x3309)"},
    {"dynamite sticks", DataSegment, 0x330B, 8, Variable, "", "sticks in each kit"},
    {"trail pointers", DataSegment, kTrailPointers, 4, Table, "", "offset of each vantor's trail"},
    {"action cells", DataSegment, 0x3317, 0x3327 - 0x3317, Variable, "", "cells of saw and bucket actions"},
    {"placement codes", DataSegment, kPlacementCodes, 2 * kPlacementSlots, Table, "",
     "code of the item with placement index n (low byte of word n)"},
    {"placement hidden flags", DataSegment, kPlacementHidden, 2 * kPlacementSlots, Table, "",
     "1 when item n is placed in a mound"},
    {"note table", DataSegment, kNoteTable, 24, Table, "", "twelve speaker divisors, C2 up to B2"},
    {"background tune", DataSegment, kBackgroundTune, kTerrainMasks - kBackgroundTune, Table, "",
     "sound script, started again whenever it or an effect ends"},
    {"terrain masks", DataSegment, kTerrainMasks, kPieces* kMaskBytes, Table, "",
     "13 x 26 terrain values per level word"},
    {"island level tables", DataSegment, kIslandLevelTables, kIslands* kLevelWords * 2, Table, "",
     "120 level words per island"},
    {"action path steps", DataSegment, kActionPathSteps, 0x260, Table, "",
     "per action: y, x and clip steps, one word per frame"},
    {"object bands", DataSegment, kObjectBands, 5 * kBandBytes, Variable, "",
     "4 rows x 156 entries per outdoor screen, filled at round set-up"},
    {"trail pieces", DataSegment, kTrailPieces, kRocketSprite - kTrailPieces, Table, "",
     "map trail sprites, masked: vertical low end (0x6190), horizontal low end (0x61AE), high ends (0x61CE, 0x61E4)"},
    {"rocket sprite", DataSegment, kRocketSprite, 2 + 2 * 50 * 6, Table, "", "50 rows x 6 bytes, masked"},
    {"sprite pool", DataSegment, kSpritePool, kSnowballSprite - kSpritePool, Table, "",
     "object sprites, flames and rider pictures"},
    {"snowball sprite", DataSegment, kSnowballSprite, kMoundSprite - kSnowballSprite, Table, "", "6 rows x 2 bytes"},
    {"mound sprite", DataSegment, kMoundSprite, 2 + 2 * 8 * 4, Table, "", "8 rows x 4 bytes; hidden items"},
    {"mask translation", DataSegment, kMaskTranslation, 256, Table, "", "vantor sprite byte -> mask byte"},
    {"image translation", DataSegment, kImageTranslation, 256, Table, "", "vantor sprite byte -> image byte"},
    {"island block pointers", DataSegment, kIslandBlockPointers, 14, Table, "", "per island"},
    {"placement counts", DataSegment, kPlacementCounts, 14, Table, "", "per island: first placement index"},
    {"level table pointers", DataSegment, kLevelTablePointers, 14, Table, "", "per island"},
    {"clock seconds", DataSegment, kClockSeconds, 14, Table, "", "per island"},
    {"start screens 1", DataSegment, kStartScreens0, 14, Table, "", "per island, vantor 1"},
    {"start screens 2", DataSegment, kStartScreens1, 14, Table, "", "per island, vantor 2"},
    {"initial kits", DataSegment, kInitialKits, 14, Table, "", "per island"},
    {"eighth values", DataSegment, kEighthValues, 14, Table, "", "per island; kept, never used"},
    {"selector option pictures", DataSegment, kSelectorOptionPictures, kSelectorPictureA - kSelectorOptionPictures,
     Table, "", "masked pictures of the launch sites (10 bytes x 18 rows) and difficulties (3 x 16)"},
    {"selector picture A", DataSegment, kSelectorPictureA, kSelectorPictureB - kSelectorPictureA, Table, "",
     "fixed picture of the selector's lower window"},
    {"selector picture B", DataSegment, kSelectorPictureB, kIslandPictures - kSelectorPictureB, Table, "",
     "fixed picture of the selector's lower window"},
    {"island pictures", DataSegment, kIslandPictures, kIslands* kIslandBlockBytes, Table, "",
     "per island: height 45, width 22, then the map picture"},
    {"snowball sound", DataSegment, kSnowballSound, kDropSound - kSnowballSound, Table, "", "effect: snowball thrown"},
    {"drop sound", DataSegment, kDropSound, kBearSound - kDropSound, Table, "", "effect: item dropped or hidden"},
    {"bear sound", DataSegment, kBearSound, kCursorSound - kBearSound, Table, "", "effect: the polar bear comes out"},
    {"cursor sound", DataSegment, kCursorSound, kTakeSound - kCursorSound, Table, "",
     "effect: trap panel cursor moved"},
    {"take sound", DataSegment, kTakeSound, kIcePickSound - kTakeSound, Table, "", "effect: item taken"},
    {"ice pick sound", DataSegment, kIcePickSound, kSawSound - kIcePickSound, Table, "", "effect: ice pick used"},
    {"saw sound", DataSegment, kSawSound, kPourSound - kSawSound, Table, "", "effect: saw used"},
    {"pour sound", DataSegment, kPourSound, kBlastSound - kPourSound, Table, "",
     "effect: water poured, plunger pushed"},
    {"blast sound", DataSegment, kBlastSound, kRefusedSound - kBlastSound, Table, "", "effect: explosion, icicle hit"},
    {"refused sound", DataSegment, kRefusedSound, kIcePatchSound - kRefusedSound, Table, "",
     "effect: trap panel slot empty"},
    {"ice patch sound", DataSegment, kIcePatchSound, kFallSound - kIcePatchSound, Table, "",
     "effect: stepped on an ice patch"},
    {"fall sound", DataSegment, kFallSound, kLaunchSound - kFallSound, Table, "", "effect: fell in a hole, slipped"},
    {"launch sound", DataSegment, kLaunchSound, kSoundEffectsEnd - kLaunchSound, Table, "", "effect: rocket launched"},
    {"bank 0 sprites", DataSegment, kBank0Sprites, kBankSpritesSize, Table, "",
     "vantor 1's body and legs, bank 0x137A from its offset 0x7DC0 (file 0xB760)"},
    {"bank 1 sprites", DataSegment, kBank1Sprites, kBankSpritesSize, Table, "",
     "vantor 2's body and legs, bank 0x16CA from its offset 0x7DC0 (file 0xEC60)"},

    {"plates", ArtSegment, 0, kPieces* kPlateStride, Table, "", "26 x 58 bytes per level word, 0x600 apart"},

    {"intro mz header", IntroFile, 0, 0x20, Table, "", "MZ header of 32 paragraphs"},
    {"intro frame bytes", IntroData, 0x0001, 0x30, Table, "", "frame numbers of commands 1 and 3, by counter"},
    {"intro counters", IntroData, 0x0032, 0x10, Variable, "", "counters and phases of commands 1..6"},
    {"intro small records", IntroData, kIntroSmallRecords, 0x0B82 - kIntroSmallRecords, Table, "",
     "frame records 6..8 and 12..14, mask records 2 and 3"},
    {"intro mask index", IntroData, 0x0B82, 1, Variable, "", ""},
    {"intro mask table", IntroData, kIntroMaskTable, 8, Table, "", "four record pointers, 0xFFFF: none"},
    {"intro picture area", IntroData, 0x0C42, 16000, Variable, "", "the card, then the title"},
    {"intro text pages", IntroData, 0x4AF3, 3 * 4322, Variable, "", "TEXT1..3.DAT, copied whole"},
    {"intro frame records", IntroData, kIntroFrameRecords, kIntroSlotRecords - kIntroFrameRecords, Table, "",
     "frame records 0..5 and 9..11, mask records 0 and 1"},
    {"intro slot records", IntroData, kIntroSlotRecords, 120, Table, "", "ten 12-byte slot records, empty"},
    {"intro frame index", IntroData, 0x9BA4, 1, Variable, "", ""},
    {"intro frame table", IntroData, kIntroFrameTable, 30, Table, "", "fifteen record pointers, 0xFFFF: none"},
    {"intro draw variables", IntroData, 0x9C6A, 4, Variable, "", "draw mode, slot number"},
    {"intro slot table", IntroData, kIntroSlotTable, 20, Table, "", "ten slot record pointers"},
    {"intro script 0", IntroData, kIntroScript0, kIntroScript1 - kIntroScript0, Table, "", "ends with 0"},
    {"intro script 1", IntroData, kIntroScript1, kIntroScript2 - kIntroScript1, Table, "", "ends with 0"},
    {"intro script 2", IntroData, kIntroScript2, 0x9CB6 - kIntroScript2, Table, "", "ends with 0"},
    {"intro copy size", IntroData, 0x9CB6, 4, Variable, "", ""},
    {"intro next script", IntroData, 0x9CBE, 2, Variable, "", ""},
    {"intro box", IntroData, 0x9CC0, 8, Variable, "", ""},
    {"intro end flag", IntroData, 0x9CC8, 2, Variable, "", ""},
    {"intro script pointers", IntroData, kIntroScriptPointers, 6, Table, "", "0x9C96, 0x9C9F, 0x9CA9"},
    {"intro text counter", IntroData, 0x9CF0, 2, Variable, "", ""},
    {"intro clip rectangle", IntroData, 0x9D08, 8, Variable, "", ""},
});

std::string_view use_name(Use use) {
  switch (use) {
    case Table:
      return "table";
    case Variable:
      return "variable";
    case Later:
      return "later";
  }
  return "";
}

bool names_in_list(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const auto comma = list.find(", ");
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 2);
  }
  return false;
}

}  // namespace

std::span<const Region> regions() { return kRegions; }

const Region& region(std::string_view name) {
  for (const Region& r : kRegions) {
    if (r.name == name) return r;
  }
  throw std::logic_error(fmt::format("sandbox: no region named \"{}\"", name));
}

std::string_view file_of(Area area) { return area == IntroFile || area == IntroData ? "vantortitl.exe" : "vantor.exe"; }

std::size_t area_file_offset(Area area) {
  switch (area) {
    case DataSegment:
      return kDataSegmentFileOffset;
    case ArtSegment:
      return kArtSegmentFileOffset;
    case IntroData:
      return kIntroDataFileOffset;
    case VantorFile:
    case IntroFile:
      return 0;
  }
  return 0;
}

std::size_t area_size(Area area) {
  switch (area) {
    case VantorFile:
      return kVantorExeSize;
    case DataSegment:
      return kSegmentSize;
    case ArtSegment:
      return kVantorExeSize - kArtSegmentFileOffset;  // the rest of the segment reads as zeros
    case IntroFile:
      return kIntroDataFileOffset + kIntroDataSize;
    case IntroData:
      return kIntroDataSize;
  }
  return 0;
}

std::size_t file_offset(const Region& r) { return area_file_offset(r.area) + r.offset; }

bool may_share_bytes(const Region& a, const Region& b) {
  return names_in_list(a.shares, b.name) || names_in_list(b.shares, a.name);
}

std::string regions_markdown() {
  std::string text =
      "| File | Window | Offset | Size | Region | Use | Shares bytes with | What |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const Region& r : kRegions) {
    const std::string_view window = r.area == DataSegment  ? "data segment"
                                    : r.area == ArtSegment ? "art segment"
                                    : r.area == IntroData  ? "intro data"
                                                           : "file";
    text += fmt::format("| {} | {} | 0x{:04X} | {} | {} | {} | {} | {} |\n", file_of(r.area), window, r.offset, r.size,
                        r.name, use_name(r.use), r.shares, r.what);
  }
  return text;
}

}  // namespace nivolt::sandbox
