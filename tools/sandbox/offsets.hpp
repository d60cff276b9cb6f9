#pragma once
// The game's own offsets: where vantor.exe, its data segment and its art segment keep each table
// and variable. Data-segment offsets are 16-bit; the two windows are cut out of the file at fixed
// file offsets.

#include <cstddef>
#include <cstdint>

namespace nivolt::sandbox {

// --- vantor.exe as a file ---------------------------------------------------------------------
inline constexpr std::size_t kDataSegmentFileOffset = 0x400;   // 1,024
inline constexpr std::size_t kArtSegmentFileOffset = 0x12160;  // 74,080
inline constexpr std::size_t kSegmentSize = 0x10000;
inline constexpr std::size_t kVantorExeSize = 118'272;          // 231 pages of 512 bytes
inline constexpr std::size_t kStormPatternFileOffset = 0x63EC;  // two phases, 4 bytes apart
inline constexpr std::size_t kStormPatternSize = 414;           // 410 bytes read from 0x63EC or 0x63F0
inline constexpr std::size_t kBank0FileOffset = 0x39A0;         // sprite bank 0x137A
inline constexpr std::size_t kBank1FileOffset = 0x6EA0;         // sprite bank 0x16CA
inline constexpr std::uint16_t kBank0 = 0x137A;
inline constexpr std::uint16_t kBank1 = 0x16CA;
inline constexpr std::uint16_t kBankSpriteBase = 0x7DC0;  // pose-table words are relative to this

// --- data segment: pictures of the panels and the island map ----------------------------------
inline constexpr std::uint16_t kClockDigitPictures = 0x0E00;  // the sandbox's own, in free space
inline constexpr std::uint16_t kPartPictures = 0x0EC0;        // the sandbox's own, in free space
inline constexpr std::uint16_t kIslandBlockLive = 0x1052;     // 992-byte copy made at round set-up
inline constexpr std::uint16_t kOwnMapMark = 0x1432;
inline constexpr std::uint16_t kPartMapMark = 0x148C;
inline constexpr std::uint16_t kPartPanelBackground = 0x1496;
inline constexpr std::uint16_t kKitPicturesHeld = 0x15BC;
inline constexpr std::uint16_t kKitPicturesNotHeld = 0x15CA;
inline constexpr std::uint16_t kMapRowY = 0x15D8;
inline constexpr std::uint16_t kMapColumnX = 0x15E2;
inline constexpr std::uint16_t kHeatPatternA = 0x15EE;
inline constexpr std::uint16_t kHeatPatternB = 0x15FC;
inline constexpr std::uint16_t kHeatBackground = 0x160A;
inline constexpr std::uint16_t kKitSlotPictures = 0x16C0;  // the sandbox's own, in free space
inline constexpr std::uint16_t kStripBuffer = 0x1A92;
inline constexpr std::uint16_t kPartSlotPictures = 0x248C;
inline constexpr std::uint16_t kPartSlotBottoms = 0x2492;
inline constexpr std::uint16_t kPartSlotColumns = 0x2498;
inline constexpr std::uint16_t kPartPanelRows = 0x249E;

// --- data segment: world geometry --------------------------------------------------------------
inline constexpr std::uint16_t kViewLeftEdges = 0x24A6;  // map_x of each vantor
inline constexpr std::uint16_t kFirstPlateIndex = 0x24AA;
inline constexpr std::uint16_t kLiveLevelTable = 0x24BE;
inline constexpr std::uint16_t kColumnStarts = 0x25AE;
inline constexpr std::uint16_t kPlateArtOffsets = 0x25C6;
inline constexpr std::uint16_t kMaskPointers = 0x25E0;
inline constexpr std::uint16_t kBandStarts = 0x2600;
inline constexpr std::uint16_t kBandRowStarts = 0x260A;
inline constexpr std::uint16_t kBandRowBottoms = 0x2612;

// --- data segment: poses and actions -----------------------------------------------------------
inline constexpr std::uint16_t kLegsRows = 0x2622;
inline constexpr std::uint16_t kPoseTable = 0x2628;
inline constexpr std::uint16_t kActionPaths = 0x2CA2;
inline constexpr std::uint16_t kActionPoseSets = 0x2CC4;
inline constexpr std::uint16_t kActionLastFrames = 0x2CE6;
inline constexpr std::uint16_t kCarryPoseSets = 0x2D08;
inline constexpr std::uint16_t kClosingLegs = 0x2D22;
inline constexpr std::uint16_t kFlameSprites = 0x2D34;
inline constexpr std::uint16_t kObjectSprites = 0x2D38;

// --- data segment: items, kit and trap panel ---------------------------------------------------
inline constexpr std::uint16_t kPartBits = 0x2D60;
inline constexpr std::uint16_t kSlotKitBits = 0x2D8C;
inline constexpr std::uint16_t kSlotItems = 0x2D9A;
inline constexpr std::uint16_t kKitPermissions = 0x2DBA;
inline constexpr std::uint16_t kTrails = 0x2DF2;
inline constexpr std::uint16_t kRiderPictures = 0x2E06;
inline constexpr std::uint16_t kKitPanelRows = 0x2E0A;
inline constexpr std::uint16_t kKitSlotColumns = 0x2E0E;
inline constexpr std::uint16_t kHeatMeterRows = 0x2F5C;
inline constexpr std::uint16_t kDecisionTable = 0x30AC;
inline constexpr std::uint16_t kKitBits = 0x3160;
inline constexpr std::uint16_t kThresholdA = 0x316C;
inline constexpr std::uint16_t kItemTable = 0x3176;
inline constexpr std::uint16_t kCursorTable = 0x317A;
inline constexpr std::uint16_t kHatchSlot = 0x31B6;
inline constexpr std::uint16_t kDifficultyVariable = 0x31BF;
inline constexpr std::uint16_t kThresholdB = 0x31CB;
inline constexpr std::uint16_t kHatchArmed = 0x31D5;
inline constexpr std::uint16_t kDifficultyPictures = 0x31E1;
inline constexpr std::uint16_t kLaunchSitePictures = 0x31EB;
inline constexpr std::uint16_t kCursorZones = 0x31EF;
inline constexpr std::uint16_t kLocationRecords = 0x3205;
inline constexpr std::uint16_t kHolders = 0x322D;
inline constexpr std::uint16_t kSoundResume = 0x3249;
inline constexpr std::uint16_t kClockDigits = 0x324F;
inline constexpr std::uint16_t kSpriteBankWords = 0x327B;
inline constexpr std::uint16_t kSnowballTargets = 0x32D3;
inline constexpr std::uint16_t kDynamiteMarks = 0x3307;
inline constexpr std::uint16_t kTrailPointers = 0x3313;
inline constexpr std::uint16_t kPlacementCodes = 0x3327;
inline constexpr std::uint16_t kPlacementHidden = 0x336B;
inline constexpr std::uint16_t kNoteTable = 0x3478;  // twelve divisors, note 1 first
inline constexpr std::uint16_t kBackgroundTune = 0x3716;

// --- data segment: the sandbox's own tables, where the game leaves the place free -----------------
inline constexpr std::uint16_t kTerrainMasks = 0x3800;
inline constexpr std::uint16_t kIslandLevelTables = 0x4940;
inline constexpr std::uint16_t kActionPathSteps = 0x5000;
inline constexpr std::uint16_t kSpritePool = 0x6460;
inline constexpr std::uint16_t kIslandPictures = 0x7D00;

// --- data segment: object bands and sprites ----------------------------------------------------
inline constexpr std::uint16_t kObjectBands = 0x53BC;  // five bands of 624 bytes
inline constexpr std::uint16_t kTrailPieces = 0x6190;  // vertical link, low end
inline constexpr std::uint16_t kTrailHorizontalLow = 0x61AE;
inline constexpr std::uint16_t kTrailVerticalHigh = 0x61CE;
inline constexpr std::uint16_t kTrailHorizontalHigh = 0x61E4;
inline constexpr std::uint16_t kRocketSprite = 0x61FA;
inline constexpr std::uint16_t kSnowballSprite = 0x6F66;
inline constexpr std::uint16_t kMoundSprite = 0x6F80;
inline constexpr std::uint16_t kMaskTranslation = 0x70C0;
inline constexpr std::uint16_t kImageTranslation = 0x71C0;

// --- data segment: per-island tables, seven words each ------------------------------------------
inline constexpr std::uint16_t kIslandBlockPointers = 0x72C0;
inline constexpr std::uint16_t kPlacementCounts = 0x72CE;
inline constexpr std::uint16_t kLevelTablePointers = 0x72DC;
inline constexpr std::uint16_t kClockSeconds = 0x72EA;
inline constexpr std::uint16_t kStartScreens0 = 0x72F8;
inline constexpr std::uint16_t kStartScreens1 = 0x7306;
inline constexpr std::uint16_t kInitialKits = 0x7314;
inline constexpr std::uint16_t kEighthValues = 0x7322;

// --- data segment: selector pictures ----------------------------------------------------------
inline constexpr std::uint16_t kSelectorOptionPictures = 0x7330;  // launch-site and difficulty pictures
inline constexpr std::uint16_t kSelectorPictureA = 0x7806;
inline constexpr std::uint16_t kSelectorPictureB = 0x7A48;

// --- data segment: effect scripts, by the offset the engine asks for each --------------------------
inline constexpr std::uint16_t kSnowballSound = 0x9F60;
inline constexpr std::uint16_t kDropSound = 0x9F94;
inline constexpr std::uint16_t kBearSound = 0x9FBC;
inline constexpr std::uint16_t kCursorSound = 0xA150;
inline constexpr std::uint16_t kTakeSound = 0xA15A;
inline constexpr std::uint16_t kIcePickSound = 0xA164;
inline constexpr std::uint16_t kSawSound = 0xA188;
inline constexpr std::uint16_t kPourSound = 0xA330;
inline constexpr std::uint16_t kBlastSound = 0xA3E2;
inline constexpr std::uint16_t kRefusedSound = 0xA51E;
inline constexpr std::uint16_t kIcePatchSound = 0xA594;
inline constexpr std::uint16_t kFallSound = 0xA5E6;
inline constexpr std::uint16_t kLaunchSound = 0xA676;
inline constexpr std::uint16_t kSoundEffectsEnd = 0xA700;  // the free space after the launch script

// --- data segment: the vantors' sprite banks ----------------------------------------------------
inline constexpr std::uint16_t kBank0Sprites = 0xB360;  // bank 0x137A, sprite offset 0x7DC0
inline constexpr std::uint16_t kBank1Sprites = 0xE860;  // bank 0x16CA, sprite offset 0x7DC0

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
inline constexpr std::uint16_t kIntroMaskTable = 0x0B84;
inline constexpr std::uint16_t kIntroFrameTable = 0x9BA6;
inline constexpr std::uint16_t kIntroSlotTable = 0x9C6E;
inline constexpr std::uint16_t kIntroScript0 = 0x9C96;
inline constexpr std::uint16_t kIntroScript1 = 0x9C9F;
inline constexpr std::uint16_t kIntroScript2 = 0x9CA9;
inline constexpr std::uint16_t kIntroScriptPointers = 0x9CD0;
inline constexpr std::uint16_t kIntroSlotRecords = 0x9A00;
inline constexpr std::uint16_t kIntroSmallRecords = 0x0042;  // up to the mask index at 0x0B82
inline constexpr std::uint16_t kIntroFrameRecords = 0x7D99;  // after the third text page, up to the slot records

}  // namespace nivolt::sandbox
