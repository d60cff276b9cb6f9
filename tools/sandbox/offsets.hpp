#pragma once
// The sandbox's names for where vantor.exe, its data segment and its art segment keep each table
// and variable. The game's own places are those of the layout header the engine reads through,
// so a table moved there moves here too; the rest are the sandbox's own, in space the game leaves
// free. Data-segment offsets are 16-bit.

#include <cstddef>
#include <cstdint>

#include "intro/intro_layout.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt::sandbox {

// --- vantor.exe as a file ---------------------------------------------------------------------
inline constexpr std::size_t kDataSegmentFileOffset = data_segment_offset;
inline constexpr std::size_t kArtSegmentFileOffset = art_segment_offset;
inline constexpr std::size_t kSegmentSize = segment_size;
inline constexpr std::size_t kVantorExeSize = 118'272;          // 231 pages of 512 bytes
inline constexpr std::size_t kStormPatternFileOffset = storm_light_offset;  // two phases, 4 bytes apart
inline constexpr std::size_t kStormPatternSize = 414;  // 410 bytes read from either phase
// Where each sprite bank's paragraph address falls in the file.
inline constexpr std::size_t kBank0FileOffset = std::size_t{ds::bank_0} * 16 - load_image_start;
inline constexpr std::size_t kBank1FileOffset = std::size_t{ds::bank_1} * 16 - load_image_start;
inline constexpr std::uint16_t kBank0 = ds::bank_0;
inline constexpr std::uint16_t kBank1 = ds::bank_1;
inline constexpr std::uint16_t kBankSpriteBase = ds::bank_sprite_base;  // pose-table words are relative to this

// --- data segment: pictures of the panels and the island map ----------------------------------
inline constexpr std::uint16_t kClockDigitPictures = 0x0E00;  // the sandbox's own, in free space
inline constexpr std::uint16_t kPartPictures = 0x0EC0;        // the sandbox's own, in free space
inline constexpr std::uint16_t kIslandBlockLive = ds::island_block.offset;     // 992-byte copy made at round set-up
inline constexpr std::uint16_t kOwnMapMark = ds::own_map_mark.offset;
inline constexpr std::uint16_t kPartMapMark = ds::part_map_mark.offset;
inline constexpr std::uint16_t kPartPanelBackground = ds::part_panel_background.offset;
inline constexpr std::uint16_t kKitPicturesHeld = ds::kit_pictures_held.offset;
inline constexpr std::uint16_t kKitPicturesNotHeld = ds::kit_pictures_not_held.offset;
inline constexpr std::uint16_t kMapRowY = ds::map_row_y.offset;
inline constexpr std::uint16_t kMapColumnX = ds::map_column_x.offset;
inline constexpr std::uint16_t kHeatPatternA = ds::heat_pattern_filled.offset;
inline constexpr std::uint16_t kHeatPatternB = ds::heat_pattern_empty.offset;
inline constexpr std::uint16_t kHeatBackground = ds::heat_background.offset;
inline constexpr std::uint16_t kKitSlotPictures = 0x16C0;  // the sandbox's own, in free space
inline constexpr std::uint16_t kStripBuffer = ds::strip_buffer.offset;
inline constexpr std::uint16_t kPartSlotPictures = ds::part_slot_pictures.offset;
inline constexpr std::uint16_t kPartSlotBottoms = ds::part_slot_bottoms.offset;
inline constexpr std::uint16_t kPartSlotColumns = ds::part_slot_columns.offset;
inline constexpr std::uint16_t kPartPanelRows = ds::part_panel_rows.offset;

// --- data segment: world geometry --------------------------------------------------------------
inline constexpr std::uint16_t kViewLeftEdges = ds::map_x.offset;  // map_x of each vantor
inline constexpr std::uint16_t kFirstPlateIndex = ds::first_plate_index.offset;
inline constexpr std::uint16_t kLiveLevelTable = ds::level_table.offset;
inline constexpr std::uint16_t kColumnStarts = ds::column_starts.offset;
inline constexpr std::uint16_t kPlateArtOffsets = ds::plate_art_offsets.offset;
inline constexpr std::uint16_t kMaskPointers = ds::mask_pointers.offset;
inline constexpr std::uint16_t kBandStarts = ds::band_starts.offset;
inline constexpr std::uint16_t kBandRowStarts = ds::band_row_starts.offset;
inline constexpr std::uint16_t kBandRowBottoms = ds::band_row_bottoms.offset;

// --- data segment: poses and actions -----------------------------------------------------------
inline constexpr std::uint16_t kLegsRows = ds::legs_rows.offset;
inline constexpr std::uint16_t kPoseTable = ds::pose_table.offset;
inline constexpr std::uint16_t kActionPaths = ds::action_paths.offset;
inline constexpr std::uint16_t kActionPoseSets = ds::action_pose_sets.offset;
inline constexpr std::uint16_t kActionLastFrames = ds::action_last_frames.offset;
inline constexpr std::uint16_t kCarryPoseSets = ds::carry_pose_sets.offset;
inline constexpr std::uint16_t kClosingLegs = ds::closing_legs.offset;
inline constexpr std::uint16_t kFlameSprites = ds::flame_sprites.offset;
inline constexpr std::uint16_t kObjectSprites = ds::object_sprites.offset;

// --- data segment: items, kit and trap panel ---------------------------------------------------
inline constexpr std::uint16_t kPartBits = ds::part_bits.offset;
inline constexpr std::uint16_t kSlotKitBits = ds::slot_kit_bits.offset;
inline constexpr std::uint16_t kSlotItems = ds::slot_items.offset;
inline constexpr std::uint16_t kKitPermissions = ds::kit_permissions.offset;
inline constexpr std::uint16_t kTrails = ds::trail.offset;
inline constexpr std::uint16_t kRiderPictures = ds::rider_pictures.offset;
inline constexpr std::uint16_t kKitPanelRows = ds::kit_panel_rows.offset;
inline constexpr std::uint16_t kKitSlotColumns = ds::kit_slot_columns.offset;
inline constexpr std::uint16_t kHeatMeterRows = ds::heat_meter_rows.offset;
inline constexpr std::uint16_t kDecisionTable = ds::decision_table.offset;
inline constexpr std::uint16_t kKitBits = ds::kit_bits.offset;
inline constexpr std::uint16_t kThresholdA = ds::threshold_a.offset;
inline constexpr std::uint16_t kItemTable = ds::item_table.offset;
inline constexpr std::uint16_t kCursorTable = ds::cursor_table.offset;
inline constexpr std::uint16_t kHatchSlot = ds::hatch_slot.offset;
inline constexpr std::uint16_t kDifficultyVariable = ds::difficulty.offset;
inline constexpr std::uint16_t kThresholdB = ds::threshold_b.offset;
inline constexpr std::uint16_t kHatchArmed = ds::hatch_armed.offset;
inline constexpr std::uint16_t kDifficultyPictures = ds::difficulty_pictures.offset;
inline constexpr std::uint16_t kLaunchSitePictures = ds::launch_site_pictures.offset;
inline constexpr std::uint16_t kCursorZones = ds::cursor_zone_widths.offset;
inline constexpr std::uint16_t kLocationRecords = ds::location_rows.offset;
inline constexpr std::uint16_t kHolders = ds::holders.offset;
inline constexpr std::uint16_t kSoundResume = ds::sound_resume.offset;
inline constexpr std::uint16_t kClockDigits = ds::clock_digit_pictures.offset;
inline constexpr std::uint16_t kSpriteBankWords = ds::sprite_bank.offset;
inline constexpr std::uint16_t kSnowballTargets = ds::snowball_target.offset;
inline constexpr std::uint16_t kDynamiteMarks = ds::dynamite_mark.offset;
inline constexpr std::uint16_t kTrailPointers = ds::trail_pointer.offset;
inline constexpr std::uint16_t kPlacementCodes = ds::placement_codes.offset;
inline constexpr std::uint16_t kPlacementHidden = ds::placement_hidden.offset;
inline constexpr std::uint16_t kNoteTable = ds::note_table.offset;  // twelve divisors, note 1 first
inline constexpr std::uint16_t kBackgroundTune = ds::background_tune.offset;

// --- data segment: the sandbox's own tables, where the game leaves the place free -----------------
inline constexpr std::uint16_t kTerrainMasks = 0x3800;
inline constexpr std::uint16_t kIslandLevelTables = 0x4940;
inline constexpr std::uint16_t kActionPathSteps = 0x5000;
inline constexpr std::uint16_t kSpritePool = 0x6460;
inline constexpr std::uint16_t kIslandPictures = 0x7D00;

// --- data segment: object bands and sprites ----------------------------------------------------
inline constexpr std::uint16_t kObjectBands = ds::object_bands.offset;  // five bands of 624 bytes
inline constexpr std::uint16_t kTrailPieces = ds::trail_vertical_low.offset;  // vertical link, low end
inline constexpr std::uint16_t kTrailHorizontalLow = ds::trail_horizontal_low.offset;
inline constexpr std::uint16_t kTrailVerticalHigh = ds::trail_vertical_high.offset;
inline constexpr std::uint16_t kTrailHorizontalHigh = ds::trail_horizontal_high.offset;
inline constexpr std::uint16_t kRocketSprite = ds::rocket_sprite.offset;
inline constexpr std::uint16_t kSnowballSprite = ds::snowball_sprite.offset;
inline constexpr std::uint16_t kMoundSprite = ds::mound_sprite.offset;
inline constexpr std::uint16_t kMaskTranslation = ds::mask_translation.offset;
inline constexpr std::uint16_t kImageTranslation = ds::image_translation.offset;

// --- data segment: per-island tables, seven words each ------------------------------------------
inline constexpr std::uint16_t kIslandBlockPointers = ds::island_block_pointers.offset;
inline constexpr std::uint16_t kPlacementCounts = ds::placement_counts.offset;
inline constexpr std::uint16_t kLevelTablePointers = ds::level_table_pointers.offset;
inline constexpr std::uint16_t kClockSeconds = ds::island_clock_seconds.offset;
inline constexpr std::uint16_t kStartScreens0 = ds::start_screens_0.offset;
inline constexpr std::uint16_t kStartScreens1 = ds::start_screens_1.offset;
inline constexpr std::uint16_t kInitialKits = ds::initial_kits.offset;
inline constexpr std::uint16_t kEighthValues = ds::eighth_values.offset;

// --- data segment: selector pictures ----------------------------------------------------------
inline constexpr std::uint16_t kSelectorOptionPictures = 0x7330;  // launch-site and difficulty pictures
inline constexpr std::uint16_t kSelectorPictureA = ds::go_picture.offset;
inline constexpr std::uint16_t kSelectorPictureB = ds::difficulty_frame.offset;

// --- data segment: effect scripts, by the offset the engine asks for each --------------------------
inline constexpr std::uint16_t kSnowballSound = ds::snowball_sound.offset;
inline constexpr std::uint16_t kDropSound = ds::drop_sound.offset;
inline constexpr std::uint16_t kBearSound = ds::bear_sound.offset;
inline constexpr std::uint16_t kCursorSound = ds::cursor_sound.offset;
inline constexpr std::uint16_t kTakeSound = ds::take_sound.offset;
inline constexpr std::uint16_t kIcePickSound = ds::ice_pick_sound.offset;
inline constexpr std::uint16_t kSawSound = ds::saw_sound.offset;
inline constexpr std::uint16_t kPourSound = ds::pour_sound.offset;
inline constexpr std::uint16_t kBlastSound = ds::blast_sound.offset;
inline constexpr std::uint16_t kRefusedSound = ds::refused_sound.offset;
inline constexpr std::uint16_t kIcePatchSound = ds::ice_patch_sound.offset;
inline constexpr std::uint16_t kFallSound = ds::fall_sound.offset;
inline constexpr std::uint16_t kLaunchSound = ds::launch_sound.offset;
inline constexpr std::uint16_t kSoundEffectsEnd = 0xA700;  // the free space after the launch script

// --- data segment: the vantors' sprite banks ----------------------------------------------------
inline constexpr std::uint16_t kBank0Sprites = ds::bank_0_sprites.offset;  // bank 0x137A, sprite offset 0x7DC0
inline constexpr std::uint16_t kBank1Sprites = ds::bank_1_sprites.offset;  // bank 0x16CA, sprite offset 0x7DC0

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
inline constexpr int kIslandBlockBytes = 992;
inline constexpr int kMapRows = 45;
inline constexpr int kMapRowBytes = 22;
inline constexpr int kPlateRows = 58;
inline constexpr int kPlateBytes = kColumnWidth * kPlateRows;  // 1,508
inline constexpr int kPlateStride = 0x600;                     // plates lie 1,536 bytes apart
inline constexpr int kPoseTableBytes = 2 * 748;                // two vantors, pose base 748
inline constexpr std::uint16_t kPoseBase1 = 748;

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
inline constexpr std::uint16_t kIntroSmallRecords = 0x0042;  // up to the mask index at 0x0B82
inline constexpr std::uint16_t kIntroFrameRecords = 0x7D99;  // after the third text page, up to the slot records

}  // namespace nivolt::sandbox
