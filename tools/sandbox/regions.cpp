/*
 * Describes which bytes of the two executables hold which table or variable, as one constant list
 * of regions, and answers questions about it. Offsets in the list count from the start of a
 * region's window, and the area functions give the window's place in its file and its size, so a
 * file position is the sum of both parts. Overlaps between regions are declared by name in the
 * list and looked up as text. The Markdown report walks the same list and fills the numbers in the
 * descriptions from the layout constants. Nothing here changes at run time, so the calls need no
 * order.
 */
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

// Placement indexes are byte offsets into word tables and so go up in twos: the last one, 66, is
// word 33, which makes 34 words. The code table and the hidden-flag table are both sized from
// this, at 2 x 34 = 68 bytes.
constexpr std::uint32_t kPlacementSlots = 34;  // placement indexes 0, 2, .., 66
// Bytes per vantor, 5,120 in decimal. Both sprite banks use this one size, so changing it moves
// the end of both regions.
constexpr std::uint32_t kBankSpritesSize = 0x1400;
// Each picture has a 2-byte header, and being masked it stores every cell twice, hence the inner
// factor 2. Two pictures of 10 rows x 3 bytes take 62 bytes each and the one of 8 rows x 3 bytes
// takes 50, which gives 2 x 62 + 50 = 174.
constexpr std::uint32_t kPartPicturesSize = 2 * (2 + 2 * 10 * 3) + (2 + 2 * 8 * 3);
// Seven slots in two states, held and not held, make the 14 pictures. They are opaque, so unlike
// the part pictures their cells are counted once: with 11 rows of 4 bytes a picture is 2 + 44 = 46
// bytes, and all of them take 644.
constexpr std::uint32_t kKitSlotPicturesSize = 14 * (2 + kKitSlotRows * kKitSlotBytes);

// Sorted by file and window, then by offset. Sizes of "later" regions reach up to the next known
// table where the game's own size is not known yet.
constexpr auto kRegions = std::to_array<Region>({
    {"mz header", VantorFile, 0x0000, 0x20, Table, "", "MZ executable header; nothing reads it"},
    {"storm pattern", VantorFile, storm_light_offset, kStormPatternSize, Table, "",
     "snow ORed over outdoor views in the last two minutes; read at file 0x{storm_light:04X} or 0x{storm_dark:04X}, "
     "410 bytes"},

    {"clock digit pictures", DataSegment, kClockDigitPictures, 10 * (2 + 8 * 2), Table, "",
     "10 opaque pictures of 8 rows x 2 bytes, digits 0..9"},
    {"part pictures", DataSegment, kPartPictures, kPartPicturesSize, Table, "",
     "masked pictures of the part panel's slots 0, 1, 2: the third, second and first rocket part"},
    {"island block (live)", DataSegment, ds::island_block.offset, kIslandBlockBytes, Variable, "",
     "the island's map block, copied here at round set-up"},
    {"own map mark", DataSegment, ds::own_map_mark.offset, 2 + 2 * 7, Table, "",
     "map mark of the vantor itself: 7 rows x 1 byte, masked"},
    {"part map mark", DataSegment, ds::part_map_mark.offset, 0x0A, Table, "",
     "map mark of a placed part: 4 rows x 1 byte, masked"},
    {"part panel background", DataSegment, ds::part_panel_background.offset, 110, Table, "", "10 rows x 11 bytes"},
    {"kit pictures held", DataSegment, ds::kit_pictures_held.offset, 14, Table, "",
     "picture offsets of the 7 kit slots, held; the trap panel's cursor slot"},
    {"kit pictures not held", DataSegment, ds::kit_pictures_not_held.offset, 14, Table, "",
     "picture offsets of the 7 kit slots, not held; the trap panel's cursor slot while it blinks"},
    {"map row y", DataSegment, ds::map_row_y.offset, 22, Table, "map column x",
     "island map: strip row below a mark, per map row 0..10 (rows 5..10 are the x table's words)"},
    {"map column x", DataSegment, ds::map_column_x.offset, 12, Table, "map row y",
     "island map: strip byte column of a mark, per map column byte offset 0, 2, .., 10"},
    {"heat pattern A", DataSegment, ds::heat_pattern_filled.offset, 14, Table, "",
     "heat-meter fill, 2 rows x 3 bytes, masked"},
    {"heat pattern B", DataSegment, ds::heat_pattern_empty.offset, 14, Table, "",
     "heat-meter fill, 2 rows x 3 bytes, masked"},
    {"heat meter background", DataSegment, ds::heat_background.offset, 182, Table, "",
     "60 rows x 3 bytes with its header"},
    {"kit slot pictures", DataSegment, kKitSlotPictures, kKitSlotPicturesSize, Table, "",
     "14 opaque pictures of 11 rows x 4 bytes: slots 0..6, each held then not held"},
    {"strip buffer", DataSegment, ds::strip_buffer.offset, 2552, Variable, "",
     "the game's own view strip, 44 x 58 bytes"},
    {"part slot pictures", DataSegment, ds::part_slot_pictures.offset, 6, Table, "",
     "part panel: picture offsets, slots 2, 1, 0"},
    {"part slot bottoms", DataSegment, ds::part_slot_bottoms.offset, 6, Table, "",
     "part panel: bottom rows, slots 2, 1, 0"},
    {"part slot columns", DataSegment, ds::part_slot_columns.offset, 6, Table, "",
     "part panel: byte columns, slots 2, 1, 0"},
    {"part panel rows", DataSegment, ds::part_panel_rows.offset, 4, Table, "", "top row of each player's part panel"},
    {"view left edges", DataSegment, ds::map_x.offset, 4, Variable, "", "map_x of each vantor"},
    {"first plate index", DataSegment, ds::first_plate_index.offset, 20, Table, "",
     "per screen 0..18 (byte offset): its first level-table index, 12 x screen"},
    {"live level table", DataSegment, ds::level_table.offset, 240, Variable, "",
     "the round's 10 x 12 level words; starts as island 1's"},
    {"column starts", DataSegment, ds::column_starts.offset, 24, Table, "", "x where each of the 12 columns begins"},
    {"plate art offsets", DataSegment, ds::plate_art_offsets.offset, 26, Table, "",
     "art-segment offset of the plate of level word P"},
    {"mask pointers", DataSegment, ds::mask_pointers.offset, 26, Table, "", "terrain mask of level word P"},
    {"band starts", DataSegment, ds::band_starts.offset, 10, Table, "", "object band of screens 0, 2, .., 8"},
    {"band row starts", DataSegment, ds::band_row_starts.offset, 8, Table, "", "offset of band rows 0..3 in a band"},
    {"band row bottoms", DataSegment, ds::band_row_bottoms.offset, 8, Table, "",
     "strip row below the objects of band rows 0..3"},
    {"legs rows", DataSegment, ds::legs_rows.offset, 6, Table, "", "pose-table index of the legs, per dir 0, 2, 4"},
    {"pose table", DataSegment, ds::pose_table.offset, kPoseTableBytes, Table, "",
     "bank sprite offsets (+0x{bank_sprite_base:04X}) by pose index; vantor 2's half starts at index {pose_base}"},
    {"action paths", DataSegment, ds::action_paths.offset, 34, Table, "", "per action 0..32: offset of its path steps"},
    {"action pose sets", DataSegment, ds::action_pose_sets.offset, 34, Table, "", "per action 0..32: its pose set"},
    {"action last frames", DataSegment, ds::action_last_frames.offset, 34, Table, "",
     "per action 0..32: its last frame"},
    {"carrying pose sets", DataSegment, ds::carry_pose_sets.offset, 26, Table, "",
     "per item 0..12: pose set while carried"},
    {"closing legs", DataSegment, ds::closing_legs.offset, 18, Table, "", "legs index per frame of the hatch closing"},
    {"flame sprites", DataSegment, ds::flame_sprites.offset, 4, Table, "", "offsets of the two rocket flame sprites"},
    {"object sprites", DataSegment, ds::object_sprites.offset, 40, Table, "", "sprite offset per object code 0..19"},
    {"part bits", DataSegment, ds::part_bits.offset, 26, Table, "", "per item 0..12: its bit in kit and briefcase"},
    {"slot kit bits", DataSegment, ds::slot_kit_bits.offset, 14, Table, "", "kit bit of trap panel slots 0..6"},
    {"slot items", DataSegment, ds::slot_items.offset, 28, Table, "",
     "item of a panel slot, word 2 x (vantor + cursor)"},
    {"kit permissions", DataSegment, ds::kit_permissions.offset, 52, Table, "",
     "26 bytes per vantor: c when item c may go in"},
    {"trails", DataSegment, ds::trail.offset, 20, Variable, "", "five map cells per vantor"},
    {"rider pictures", DataSegment, ds::rider_pictures.offset, 4, Table, "",
     "picture copied into the rocket, per climber"},
    {"kit panel rows", DataSegment, ds::kit_panel_rows.offset, 4, Table, "", "top row of each player's kit panel"},
    {"kit slot columns", DataSegment, ds::kit_slot_columns.offset, 14, Table, "",
     "byte column of kit slots 0..6 (its bytes are also the trap panel's position)"},
    {"round variables", DataSegment, ds::mask.offset, ds::heat_meter_rows.offset - ds::mask.offset, Variable, "",
     "mask, rocket, computer-player intents, pose variables"},
    {"heat meter rows", DataSegment, ds::heat_meter_rows.offset, 4, Table, "", "top row of each player's heat meter"},
    {"vantor variables", DataSegment, ds::terrain_t.offset, ds::fires.offset + ds::fires.bytes() - ds::terrain_t.offset,
     Variable, "", "timers, flags, heat, fires"},
    {"decision table", DataSegment, ds::decision_table.offset, 192, Table, "kit bits",
     "computer player's plan by situation; its last 12 bytes are kit bits 0..5"},
    {"kit bits", DataSegment, ds::kit_bits.offset, 26, Table, "decision table, threshold A, item table",
     "kit bit of items 0..12"},
    {"threshold A", DataSegment, ds::threshold_a.offset, 10, Table, "kit bits",
     "computer player, per difficulty (kit bits of items 6..10)"},
    {"item table", DataSegment, ds::item_table.offset, 26, Table, "kit bits, cursor table",
     "computer player's item values 0..12 (kit bits 11, 12, then cursor table 0..10)"},
    {"cursor table", DataSegment, ds::cursor_table.offset, 26, Table, "item table",
     "trap cursor chosen by stashing item 0..12"},
    {"hatch variables", DataSegment, ds::hatch_slot.offset, 3, Variable, "", "hatch slot word, byte under the bear"},
    {"difficulty variable", DataSegment, ds::difficulty.offset, 2, Variable, "", "difficulty x 2"},
    {"threshold B", DataSegment, ds::threshold_b.offset, 10, Table, "", "computer player: heat limit per difficulty"},
    {"hatch armed", DataSegment, ds::hatch_armed.offset, 2, Variable, "", "2 when the hatch is open to be found"},
    {"round flag", DataSegment, ds::in_round.offset, 2, Variable, "", "1 while a round runs"},
    {"difficulty pictures", DataSegment, ds::difficulty_pictures.offset, 10, Table, "",
     "selector: picture offset per difficulty 0..4"},
    {"launch-site pictures", DataSegment, ds::launch_site_pictures.offset, 4, Table, "",
     "selector: picture offsets for HIDE and SHOW"},
    {"cursor zones", DataSegment, ds::cursor_zone_widths.offset, 20, Table, "",
     "selector cursor rectangles: width and top at z, z + 1; height and left + 2 at 10 + z, 11 + z"},
    {"panel flag", DataSegment, ds::in_menu.offset, 2, Variable, "", "0 while a round runs"},
    {"location records", DataSegment, ds::location_rows.offset,
     ds::location_screens.offset + ds::location_screens.bytes() - ds::location_rows.offset, Variable, "",
     "hatch and items 9..12: row and entry bytes, screen words"},
    {"holders", DataSegment, ds::holders.offset, 10, Variable, "", "who holds items 9..12"},
    {"computer countdown", DataSegment, ds::cpu_countdown.offset, 2, Variable, "", ""},
    {"sound resume", DataSegment, ds::sound_resume.offset, 2, Variable, "",
     "sound player's resume level; starts at 1, so the background tune plays"},
    {"clock", DataSegment, ds::clock_secs.offset, 2, Variable, "", "seconds on the clock"},
    {"clock digits", DataSegment, ds::clock_digit_pictures.offset, 20, Table, "", "picture offsets of digits 0..9"},
    {"sprite bank words", DataSegment, ds::sprite_bank.offset, 4, Variable, "",
     "0x{bank_0:04X} and 0x{bank_1:04X}, set at round set-up"},
    {"key flag pointers", DataSegment, ds::key_pointers.offset, ds::y.offset - ds::key_pointers.offset, Later, "",
     "where the game keeps each key's flag"},
    {"vantor positions", DataSegment, ds::y.offset, ds::snowball_target.offset - ds::y.offset, Variable, "",
     "y, x, screen, kit, pose words"},
    {"snowball targets", DataSegment, ds::snowball_target.offset, 4, Table, "", "per vantor: the other vantor x 2"},
    {"vantor slots", DataSegment, ds::slot.offset, ds::dynamite_mark.offset - ds::slot.offset, Variable, "",
     "object slots, snowballs, map columns"},
    {"dynamite marks", DataSegment, ds::dynamite_mark.offset, 4, Table, "",
     "mark bits of each vantor (bytes 0x{mark_0:04X}, 0x{mark_1:04X})"},
    {"dynamite sticks", DataSegment, 0x330B, 8, Variable, "", "sticks in each kit"},
    {"trail pointers", DataSegment, ds::trail_pointer.offset, 4, Table, "", "offset of each vantor's trail"},
    {"action cells", DataSegment, 0x3317, ds::placement_codes.offset - 0x3317u, Variable, "",
     "cells of saw and bucket actions"},
    {"placement codes", DataSegment, ds::placement_codes.offset, 2 * kPlacementSlots, Table, "",
     "code of the item with placement index n (low byte of word n)"},
    {"placement hidden flags", DataSegment, ds::placement_hidden.offset, 2 * kPlacementSlots, Table, "",
     "1 when item n is placed in a mound"},
    {"note table", DataSegment, ds::note_table.offset, 24, Table, "", "twelve speaker divisors, C2 up to B2"},
    {"background tune", DataSegment, ds::background_tune.offset, kTerrainMasks - ds::background_tune.offset, Table, "",
     "sound script, started again whenever it or an effect ends"},
    {"terrain masks", DataSegment, kTerrainMasks, kPieces* kMaskBytes, Table, "",
     "13 x 26 terrain values per level word"},
    {"island level tables", DataSegment, kIslandLevelTables, kIslands* kLevelWords * 2, Table, "",
     "120 level words per island"},
    {"action path steps", DataSegment, kActionPathSteps, 0x260, Table, "",
     "per action: y, x and clip steps, one word per frame"},
    {"object bands", DataSegment, ds::object_bands.offset, 5 * kBandBytes, Variable, "",
     "4 rows x 156 entries per outdoor screen, filled at round set-up"},
    {"trail pieces", DataSegment, ds::trail_vertical_low.offset,
     ds::rocket_sprite.offset - ds::trail_vertical_low.offset, Table, "",
     "map trail sprites, masked: vertical low end (0x{trail_vl:04X}), horizontal low end (0x{trail_hl:04X}), high ends "
     "(0x{trail_vh:04X}, 0x{trail_hh:04X})"},
    {"rocket sprite", DataSegment, ds::rocket_sprite.offset, 2 + 2 * 50 * 6, Table, "", "50 rows x 6 bytes, masked"},
    {"sprite pool", DataSegment, kSpritePool, ds::snowball_sprite.offset - kSpritePool, Table, "",
     "object sprites, flames and rider pictures"},
    {"snowball sprite", DataSegment, ds::snowball_sprite.offset, ds::mound_sprite.offset - ds::snowball_sprite.offset,
     Table, "", "6 rows x 2 bytes"},
    {"mound sprite", DataSegment, ds::mound_sprite.offset, 2 + 2 * 8 * 4, Table, "", "8 rows x 4 bytes; hidden items"},
    {"mask translation", DataSegment, ds::mask_translation.offset, 256, Table, "", "vantor sprite byte -> mask byte"},
    {"image translation", DataSegment, ds::image_translation.offset, 256, Table, "",
     "vantor sprite byte -> image byte"},
    {"island block pointers", DataSegment, ds::island_block_pointers.offset, 14, Table, "", "per island"},
    {"placement counts", DataSegment, ds::placement_counts.offset, 14, Table, "", "per island: first placement index"},
    {"level table pointers", DataSegment, ds::level_table_pointers.offset, 14, Table, "", "per island"},
    {"clock seconds", DataSegment, ds::island_clock_seconds.offset, 14, Table, "", "per island"},
    {"start screens 1", DataSegment, ds::start_screens_0.offset, 14, Table, "", "per island, vantor 1"},
    {"start screens 2", DataSegment, ds::start_screens_1.offset, 14, Table, "", "per island, vantor 2"},
    {"initial kits", DataSegment, ds::initial_kits.offset, 14, Table, "", "per island"},
    {"eighth values", DataSegment, ds::eighth_values.offset, 14, Table, "", "per island; kept, never used"},
    {"selector option pictures", DataSegment, kSelectorOptionPictures, ds::go_picture.offset - kSelectorOptionPictures,
     Table, "", "masked pictures of the launch sites (10 bytes x 18 rows) and difficulties (3 x 16)"},
    {"selector picture A", DataSegment, ds::go_picture.offset, ds::difficulty_frame.offset - ds::go_picture.offset,
     Table, "", "fixed picture of the selector's lower window"},
    {"selector picture B", DataSegment, ds::difficulty_frame.offset, kIslandPictures - ds::difficulty_frame.offset,
     Table, "", "fixed picture of the selector's lower window"},
    {"island pictures", DataSegment, kIslandPictures, kIslands* kIslandBlockBytes, Table, "",
     "per island: height 45, width 22, then the map picture"},
    {"snowball sound", DataSegment, ds::snowball_sound.offset, ds::drop_sound.offset - ds::snowball_sound.offset, Table,
     "", "effect: snowball thrown"},
    {"drop sound", DataSegment, ds::drop_sound.offset, ds::bear_sound.offset - ds::drop_sound.offset, Table, "",
     "effect: item dropped or hidden"},
    {"bear sound", DataSegment, ds::bear_sound.offset, ds::cursor_sound.offset - ds::bear_sound.offset, Table, "",
     "effect: the polar bear comes out"},
    {"cursor sound", DataSegment, ds::cursor_sound.offset, ds::take_sound.offset - ds::cursor_sound.offset, Table, "",
     "effect: trap panel cursor moved"},
    {"take sound", DataSegment, ds::take_sound.offset, ds::ice_pick_sound.offset - ds::take_sound.offset, Table, "",
     "effect: item taken"},
    {"ice pick sound", DataSegment, ds::ice_pick_sound.offset, ds::saw_sound.offset - ds::ice_pick_sound.offset, Table,
     "", "effect: ice pick used"},
    {"saw sound", DataSegment, ds::saw_sound.offset, ds::pour_sound.offset - ds::saw_sound.offset, Table, "",
     "effect: saw used"},
    {"pour sound", DataSegment, ds::pour_sound.offset, ds::blast_sound.offset - ds::pour_sound.offset, Table, "",
     "effect: water poured, plunger pushed"},
    {"blast sound", DataSegment, ds::blast_sound.offset, ds::refused_sound.offset - ds::blast_sound.offset, Table, "",
     "effect: explosion, icicle hit"},
    {"refused sound", DataSegment, ds::refused_sound.offset, ds::ice_patch_sound.offset - ds::refused_sound.offset,
     Table, "", "effect: trap panel slot empty"},
    {"ice patch sound", DataSegment, ds::ice_patch_sound.offset, ds::fall_sound.offset - ds::ice_patch_sound.offset,
     Table, "", "effect: stepped on an ice patch"},
    {"fall sound", DataSegment, ds::fall_sound.offset, ds::launch_sound.offset - ds::fall_sound.offset, Table, "",
     "effect: fell in a hole, slipped"},
    {"launch sound", DataSegment, ds::launch_sound.offset, kSoundEffectsEnd - ds::launch_sound.offset, Table, "",
     "effect: rocket launched"},
    {"bank 0 sprites", DataSegment, ds::bank_0_sprites.offset, kBankSpritesSize, Table, "",
     "vantor 1's body and legs, bank 0x{bank_0:04X} from its offset 0x{bank_sprite_base:04X} (file "
     "0x{bank_0_file:04X})"},
    {"bank 1 sprites", DataSegment, ds::bank_1_sprites.offset, kBankSpritesSize, Table, "",
     "vantor 2's body and legs, bank 0x{bank_1:04X} from its offset 0x{bank_sprite_base:04X} (file "
     "0x{bank_1_file:04X})"},

    {"plates", ArtSegment, 0, kPieces* kPlateStride, Table, "", "26 x 58 bytes per level word, 0x600 apart"},

    {"intro mz header", IntroFile, 0, 0x20, Table, "", "MZ header of 32 paragraphs"},
    {"intro frame bytes", IntroData, 0x0001, 0x30, Table, "", "frame numbers of commands 1 and 3, by counter"},
    {"intro counters", IntroData, intro_at::counter1, 0x10, Variable, "", "counters and phases of commands 1..6"},
    {"intro small records", IntroData, kIntroSmallRecords, intro_at::mask_index - kIntroSmallRecords, Table, "",
     "frame records 6..8 and 12..14, mask records 2 and 3"},
    {"intro mask index", IntroData, intro_at::mask_index, 1, Variable, "", ""},
    {"intro mask table", IntroData, kIntroMaskTable, 8, Table, "", "four record pointers, 0xFFFF: none"},
    {"intro picture area", IntroData, intro_at::picture_area, 16000, Variable, "", "the card, then the title"},
    {"intro text pages", IntroData, intro_at::text_pages, 3 * 4322, Variable, "", "TEXT1..3.DAT, copied whole"},
    {"intro frame records", IntroData, kIntroFrameRecords, kIntroSlotRecords - kIntroFrameRecords, Table, "",
     "frame records 0..5 and 9..11, mask records 0 and 1"},
    {"intro slot records", IntroData, kIntroSlotRecords, 120, Table, "", "ten 12-byte slot records, empty"},
    {"intro frame index", IntroData, intro_at::frame_index, 1, Variable, "", ""},
    {"intro frame table", IntroData, kIntroFrameTable, 30, Table, "", "fifteen record pointers, 0xFFFF: none"},
    {"intro draw variables", IntroData, intro_at::draw_mode, 4, Variable, "", "draw mode, slot number"},
    {"intro slot table", IntroData, kIntroSlotTable, 20, Table, "", "ten slot record pointers"},
    {"intro script 0", IntroData, kIntroScript0, kIntroScript1 - kIntroScript0, Table, "", "ends with 0"},
    {"intro script 1", IntroData, kIntroScript1, kIntroScript2 - kIntroScript1, Table, "", "ends with 0"},
    {"intro script 2", IntroData, kIntroScript2, intro_at::copy_rows - kIntroScript2, Table, "", "ends with 0"},
    {"intro copy size", IntroData, intro_at::copy_rows, 4, Variable, "", ""},
    {"intro next script", IntroData, intro_at::next_script, 2, Variable, "", ""},
    {"intro box", IntroData, intro_at::box_top, 8, Variable, "", ""},
    {"intro end flag", IntroData, intro_at::end_flag, 2, Variable, "", ""},
    {"intro script pointers", IntroData, kIntroScriptPointers, 6, Table, "",
     "0x{script_0:04X}, 0x{script_1:04X}, 0x{script_2:04X}"},
    {"intro text counter", IntroData, intro_at::strip_counter, 2, Variable, "", ""},
    {"intro clip rectangle", IntroData, intro_at::clip_top, 8, Variable, "", ""},
});

// Gives the word for the report's Use column. The results are string literals, so the views stay
// valid for the whole run. A new Use value needs a case here: the switch has no default, which
// lets compilers that check enum switches warn about a forgotten one.
std::string_view use_name(Use use) {
  switch (use) {
    case Table:
      return "table";
    case Variable:
      return "variable";
    case Later:
      return "later";
  }
  // Reached only by a value that matches none of the cases; the report would then show an empty
  // cell.
  return "";
}

// Tells whether a list separated by comma and space contains the name as a whole entry. With "kit
// bits, cursor table" and the name "cursor table", the first pass compares "kit bits" and drops 10
// characters, and the second compares the rest and succeeds. Part of an entry, such as "kit", does
// not match. An empty list gives false, and a name that itself contains a comma and a space could
// never be found.
bool names_in_list(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const auto comma = list.find(", ");
    // For the last entry comma is npos, and substr then takes everything up to the end, so that
    // entry needs no separate comparison.
    if (list.substr(0, comma) == name) return true;
    // This has to come before the prefix is removed. npos + 2 wraps round to 1, so without the
    // break the loop would strip the last entry one character at a time and compare each
    // remainder, and "bits" would be found in "kit bits".
    if (comma == std::string_view::npos) break;
    // Skips the comma and the space after it. Both were just found, so comma + 2 is never past the
    // end of the view, and list is a copy, so the caller's view does not move.
    list.remove_prefix(comma + 2);
  }
  return false;
}

// A region's description with the numbers it names filled in from the layout, so the table
// stays true when a table moves.
std::string described(std::string_view what) {
  // The pattern comes from the table at run time, so fmt cannot check it while compiling: a
  // placeholder with no argument of that name here throws fmt::format_error when the text is
  // built. Arguments a pattern does not use are ignored, which lets every description share this
  // one list. A literal brace in a description has to be doubled. The 04X form pads to four digits
  // but does not cut longer numbers: 0x2F becomes 002F, and 0x12345 stays 12345. The two bank file
  // arguments are segment offsets with the data segment's file offset added, the same sum that
  // file_offset makes.
  return fmt::format(
      fmt::runtime(what), fmt::arg("storm_light", storm_light_offset), fmt::arg("storm_dark", storm_dark_offset),
      fmt::arg("bank_0", ds::bank_0), fmt::arg("bank_1", ds::bank_1),
      fmt::arg("bank_sprite_base", ds::bank_sprite_base),
      fmt::arg("bank_0_file", ds::bank_0_sprites.offset + data_segment_offset),
      fmt::arg("bank_1_file", ds::bank_1_sprites.offset + data_segment_offset),
      fmt::arg("pose_base", ds::pose_table.stride), fmt::arg("script_0", intro_at::scripts[0]),
      fmt::arg("script_1", intro_at::scripts[1]), fmt::arg("script_2", intro_at::scripts[2]),
      fmt::arg("mark_0", ds::dynamite_mark.at(0)), fmt::arg("mark_1", ds::dynamite_mark.at(1)),
      fmt::arg("trail_vl", ds::trail_vertical_low.offset), fmt::arg("trail_hl", ds::trail_horizontal_low.offset),
      fmt::arg("trail_vh", ds::trail_vertical_high.offset), fmt::arg("trail_hh", ds::trail_horizontal_high.offset));
}

}  // namespace

// A view of the static table itself, in table order. Nothing is copied, so the span and references
// to its elements stay valid for the whole run.
std::span<const Region> regions() { return kRegions; }

// Searches from the top and returns the first entry whose name matches exactly, including case and
// spaces. The reference points into the static table and does not expire. Names serve as keys here
// and in the shares lists, so renaming a region means changing both the callers and the lists that
// mention it. With a repeated name the later entry could not be reached this way.
const Region& region(std::string_view name) {
  for (const Region& r : kRegions) {
    if (r.name == name) return r;
  }
  // A name that is not in the table counts as a mistake in the calling code, hence logic_error.
  // Callers always get a real region or an exception, and have no empty result to test for.
  throw std::logic_error(fmt::format("sandbox: no region named \"{}\"", name));
}

// Both intro windows lie in one executable and every other area in the other, so a further intro
// area has to be added to this test, or it would be reported under vantor.exe.
std::string_view file_of(Area area) { return area == IntroFile || area == IntroData ? "vantortitl.exe" : "vantor.exe"; }

// Gives the file position where a window begins, which is what must be added to a region's offset.
// The position counts within the file that file_of names for the same area, so results for areas
// of different files cannot be compared with each other.
std::size_t area_file_offset(Area area) {
  switch (area) {
    case DataSegment:
      return data_segment_offset;
    case ArtSegment:
      return art_segment_offset;
    case IntroData:
      return kIntroDataFileOffset;
    // The whole-file windows start at byte 0, so the offsets of their regions are file positions
    // already. The storm pattern is listed this way, with its file offset.
    case VantorFile:
    case IntroFile:
      return 0;
  }
  return 0;
}

// Size of a window in bytes. A region lies inside its window when offset + size is at most this
// value; that comparison is left to the caller. Windows overlap, since the data and art segments
// are also part of the VantorFile window, so these sizes do not add up to the size of a file.
std::size_t area_size(Area area) {
  switch (area) {
    case VantorFile:
      return kVantorExeSize;
    case DataSegment:
      return segment_size;
    case ArtSegment:
      // The window ends with the file, not with a full segment. The subtraction relies on the art
      // segment starting no later than the end of the executable.
      return kVantorExeSize - art_segment_offset;  // the rest of the segment reads as zeros
    case IntroFile:
      // The data is taken as the last part of the intro's file, so its start plus its size is the
      // file size. With data at 0x400 and 0x100 bytes long, for example, the file would have 0x500
      // bytes, and both intro windows would end there.
      return kIntroDataFileOffset + kIntroDataSize;
    case IntroData:
      return kIntroDataSize;
  }
  return 0;
}

// Turns the window-relative offset into a file position. The dynamite sticks, at 0x330B in the
// data segment, come out at data_segment_offset + 0x330B, while an offset in a whole-file window
// comes back unchanged. The region's size and the end of the file play no part.
std::size_t file_offset(const Region& r) { return area_file_offset(r.area) + r.offset; }

// Says whether an overlap of two regions has been declared, not whether they do overlap: offsets
// and sizes are not looked at. One side naming the other is enough, so the order of the arguments
// does not matter. Sharing does not pass through a third region: "kit bits" names both "threshold
// A" and "item table", yet those two do not name each other and the pair gives false. No region
// names itself, so a comparison of all pairs has to leave out a region against itself.
bool may_share_bytes(const Region& a, const Region& b) {
  return names_in_list(a.shares, b.name) || names_in_list(b.shares, a.name);
}

// Builds the whole table as one string, with a row per region in table order and a newline after
// each row. The heading, the dashes and the row format have eight columns each and have to change
// together. An exception from a bad placeholder in any description passes through to the caller,
// so one such entry stops the whole report.
std::string regions_markdown() {
  std::string text =
      "| File | Window | Offset | Size | Region | Use | Shares bytes with | What |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const Region& r : kRegions) {
    // VantorFile and IntroFile both fall through to "file"; the File column beside it tells them
    // apart.
    const std::string_view window = r.area == DataSegment  ? "data segment"
                                    : r.area == ArtSegment ? "art segment"
                                    : r.area == IntroData  ? "intro data"
                                                           : "file";
    // The offset is printed in hexadecimal as the table has it, relative to the window, and the
    // size in decimal: the first row shows 0x0000 and 32. Only the description goes through
    // described, so a placeholder in a name or a shares list would be printed as it stands. Cells
    // are not escaped, so a vertical bar in any of these texts would start an extra column. Empty
    // shares leave an empty cell.
    text += fmt::format("| {} | {} | 0x{:04X} | {} | {} | {} | {} | {} |\n", file_of(r.area), window, r.offset, r.size,
                        r.name, use_name(r.use), r.shares, described(r.what));
  }
  return text;
}

}  // namespace nivolt::sandbox
