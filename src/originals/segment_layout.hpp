#pragma once
// Where the original game keeps things: the two windows of vantor.exe, and every table and
// variable of its data segment that this program reads or writes, each named once here.
// Offsets are 16-bit data-segment offsets unless a name says it is a file offset.

#include <cstddef>
#include <cstdint>

namespace nivolt {

// --- vantor.exe as a file ---------------------------------------------------------------------
inline constexpr std::size_t segment_size = 0x10000;
inline constexpr std::size_t data_segment_offset = 0x400;   // file offset of the data segment
inline constexpr std::size_t art_segment_offset = 0x12160;  // file offset of the art segment
// The executable's load image starts this many bytes before a paragraph address's byte 0.
inline constexpr std::size_t load_image_start = 0xFE00;
// The storm's snow pattern: two phases 4 bytes apart, file offsets.
inline constexpr std::size_t storm_dark_offset = 0x63F0;
inline constexpr std::size_t storm_light_offset = storm_dark_offset - 4;

// A table or variable of the data segment: `count` entries of `width` bytes, `step` bytes
// apart; where each vantor has its own copy, vantor 1's lies `stride` bytes after vantor 0's.
// A table whose length nothing here depends on is named by its first entry (count 1).
struct SegmentField {
  std::uint16_t offset = 0;
  std::uint8_t width = 2;
  std::uint16_t count = 1;
  std::uint16_t step = 2;
  std::uint16_t stride = 0;

  // Entry k of vantor `vantor`'s copy.
  constexpr std::size_t at(std::size_t vantor, std::size_t k = 0) const {
    return std::size_t{offset} + std::size_t{stride} * vantor + std::size_t{step} * k;
  }
  // Entry k of a table with one copy.
  constexpr std::size_t entry(std::size_t k) const { return at(0, k); }
  constexpr std::size_t bytes() const { return std::size_t{step} * count; }
};

namespace ds {

// Makers of the records below, named for the data segment they describe.
constexpr SegmentField word_at(std::uint16_t offset) { return {offset, 2, 1, 2, 0}; }
constexpr SegmentField byte_at(std::uint16_t offset) { return {offset, 1, 1, 1, 0}; }
constexpr SegmentField words_at(std::uint16_t offset, std::uint16_t count) { return {offset, 2, count, 2, 0}; }
constexpr SegmentField bytes_at(std::uint16_t offset, std::uint16_t count, std::uint16_t step = 1) {
  return {offset, 1, count, step, 0};
}
// One word per vantor, the two copies side by side.
constexpr SegmentField vantor_word(std::uint16_t offset) { return {offset, 2, 1, 2, 2}; }
constexpr SegmentField vantor_byte(std::uint16_t offset) { return {offset, 1, 1, 1, 2}; }

// --- pictures of the panels and the island map ------------------------------------------------
inline constexpr SegmentField island_block = bytes_at(0x1052, 992);  // the island's picture, copied at set-up
inline constexpr SegmentField map_picture = byte_at(island_block.offset + 2);
inline constexpr SegmentField own_map_mark = byte_at(0x1432);
inline constexpr SegmentField part_map_mark = byte_at(0x148C);
inline constexpr SegmentField part_panel_background = byte_at(0x1496);
inline constexpr SegmentField kit_pictures_held = word_at(0x15BC);
inline constexpr SegmentField kit_pictures_not_held = word_at(0x15CA);
inline constexpr SegmentField map_row_y = word_at(0x15D8);
inline constexpr SegmentField map_column_x = word_at(0x15E2);
inline constexpr SegmentField heat_pattern_filled = byte_at(0x15EE);
inline constexpr SegmentField heat_pattern_empty = byte_at(0x15FC);
inline constexpr SegmentField heat_background = byte_at(0x160A);
inline constexpr SegmentField strip_buffer = byte_at(0x1A92);  // the view strip composed last, 44 x 58 bytes
inline constexpr SegmentField part_slot_pictures = word_at(0x248C);
inline constexpr SegmentField part_slot_bottoms = word_at(0x2492);
inline constexpr SegmentField part_slot_columns = word_at(0x2498);
inline constexpr SegmentField part_panel_rows = word_at(0x249E);

// --- world geometry -----------------------------------------------------------------------------
inline constexpr SegmentField map_x = vantor_word(0x24A6);  // each view's left edge
inline constexpr SegmentField first_plate_index = word_at(0x24AA);
inline constexpr SegmentField level_table = words_at(0x24BE, 120);  // the live level words, 10 rows of 12
inline constexpr SegmentField column_starts = words_at(0x25AE, 12);
inline constexpr SegmentField plate_art_offsets = word_at(0x25C6);
inline constexpr SegmentField mask_pointers = word_at(0x25E0);
inline constexpr SegmentField band_starts = words_at(0x2600, 5);  // the five band maps
inline constexpr SegmentField band_row_starts = word_at(0x260A);
inline constexpr SegmentField band_row_bottoms = word_at(0x2612);

// --- poses and actions ------------------------------------------------------------------------
inline constexpr SegmentField legs_rows = word_at(0x2622);
// By pose index, a byte offset; vantor 1's half starts at its pose base, the stride.
inline constexpr SegmentField pose_table = {0x2628, 2, 374, 2, 748};
inline constexpr SegmentField action_paths = word_at(0x2CA2);
inline constexpr SegmentField action_pose_sets = word_at(0x2CC4);
inline constexpr SegmentField action_last_frames = word_at(0x2CE6);
inline constexpr SegmentField carry_pose_sets = word_at(0x2D08);
inline constexpr SegmentField closing_legs = word_at(0x2D22);
inline constexpr SegmentField flame_sprites = word_at(0x2D34);
inline constexpr SegmentField object_sprites = word_at(0x2D38);

// --- items, kit and trap panel ----------------------------------------------------------------
inline constexpr SegmentField part_bits = word_at(0x2D60);
inline constexpr SegmentField part_slot_masks = word_at(0x2D72);
inline constexpr SegmentField slot_kit_bits = word_at(0x2D8C);
inline constexpr SegmentField slot_items = {0x2D9A, 2, 7, 4, 2};         // per trap panel slot, a word per vantor
inline constexpr SegmentField kit_permissions = {0x2DBA, 2, 13, 2, 26};  // word c is c when item c may go in
inline constexpr SegmentField trail = {0x2DF2, 2, 5, 2, 10};  // five entries per vantor, newest first
inline constexpr SegmentField rider_pictures = word_at(0x2E06);
inline constexpr SegmentField kit_panel_rows = word_at(0x2E0A);
inline constexpr SegmentField kit_slot_columns = byte_at(0x2E0E);
inline constexpr SegmentField heat_meter_rows = word_at(0x2F5C);
inline constexpr SegmentField decision_table = byte_at(0x30AC);
inline constexpr SegmentField kit_bits = word_at(0x3160);
inline constexpr SegmentField threshold_a = word_at(0x316C);
inline constexpr SegmentField item_table = word_at(0x3176);
inline constexpr SegmentField cursor_table = word_at(0x317A);
inline constexpr SegmentField threshold_b = byte_at(0x31CB);  // an odd offset: read byte by byte
inline constexpr SegmentField difficulty_pictures = word_at(0x31E1);
inline constexpr SegmentField launch_site_pictures = word_at(0x31EB);
inline constexpr SegmentField cursor_zone_widths = byte_at(0x31EF);  // width, top; height, left + 2
inline constexpr SegmentField cursor_zone_heights = byte_at(0x31F9);
inline constexpr SegmentField clock_digit_pictures = word_at(0x324F);
inline constexpr SegmentField placement_codes = byte_at(0x3327);
inline constexpr SegmentField placement_hidden = byte_at(0x336B);
inline constexpr SegmentField note_table = words_at(0x3478, 12);  // twelve divisors, note 1 first
inline constexpr SegmentField background_tune = byte_at(0x3716);

// --- the vantors' variables ---------------------------------------------------------------------
inline constexpr SegmentField pose_set = vantor_word(0x2EF8);
inline constexpr SegmentField walk_frame = vantor_word(0x2EFC);
inline constexpr SegmentField dir = vantor_word(0x2F0C);
inline constexpr SegmentField mirror = vantor_word(0x2F14);
inline constexpr SegmentField raised = vantor_word(0x2F18);
inline constexpr SegmentField stash_pending = vantor_word(0x2F28);
inline constexpr SegmentField carried = vantor_word(0x2F2C);
inline constexpr SegmentField panel_blink = vantor_word(0x2F38);
inline constexpr SegmentField trap_cursor = vantor_word(0x2F3C);
inline constexpr SegmentField ball_flying = vantor_word(0x2F40);
inline constexpr SegmentField map_sign = vantor_word(0x2F48);
inline constexpr SegmentField kit_blink = vantor_word(0x2F4C);
inline constexpr SegmentField storm_phase = vantor_word(0x2F50);
inline constexpr SegmentField base_t = vantor_word(0x2F54);
inline constexpr SegmentField heat = vantor_word(0x2F58);
inline constexpr SegmentField terrain_t = vantor_word(0x2F60);
inline constexpr SegmentField frozen = vantor_word(0x2F64);
inline constexpr SegmentField clip = vantor_word(0x2F68);
inline constexpr SegmentField launched = vantor_word(0x2F70);
inline constexpr SegmentField blank = vantor_word(0x2F7E);
inline constexpr SegmentField briefcase_owned = vantor_word(0x2F8A);
inline constexpr SegmentField panel_delay = vantor_word(0x2F9E);
inline constexpr SegmentField blocked = vantor_word(0x2FA4);
inline constexpr SegmentField ground = vantor_word(0x2FAA);
inline constexpr SegmentField key_pointers = {0x3287, 2, 5, 4, 2};  // one per key, pointing at its flag
inline constexpr SegmentField y = vantor_word(0x3297);
inline constexpr SegmentField x = vantor_word(0x329B);
inline constexpr SegmentField screen = vantor_word(0x329F);
inline constexpr SegmentField kit = vantor_word(0x32A3);
inline constexpr SegmentField saved_pose_set = vantor_word(0x32A7);
inline constexpr SegmentField pose_base = vantor_word(0x32AB);
inline constexpr SegmentField saved_dir = vantor_word(0x32AF);
inline constexpr SegmentField ball_state = vantor_word(0x32CB);
inline constexpr SegmentField pose_state = vantor_word(0x32CF);
inline constexpr SegmentField snowball_target = vantor_word(0x32D3);  // the other vantor x 2
inline constexpr SegmentField slot = vantor_word(0x32D7);
inline constexpr SegmentField ball_row = vantor_word(0x32EF);
inline constexpr SegmentField ball_col = vantor_word(0x32F3);
inline constexpr SegmentField ball_vx = vantor_word(0x32FB);
inline constexpr SegmentField map_column = vantor_word(0x32FF);  // the column of x, bit 0 clear
inline constexpr SegmentField dynamite_mark = vantor_byte(0x3307);
inline constexpr SegmentField dynamite = vantor_word(0x330F);
inline constexpr SegmentField trail_pointer = vantor_word(0x3313);
inline constexpr SegmentField action_cell = vantor_word(0x331F);
inline constexpr SegmentField sprite_bank = vantor_word(0x327B);

// --- the computer player's variables -------------------------------------------------------------
inline constexpr SegmentField intent_probe = vantor_word(0x2EC6);
inline constexpr SegmentField intent_warm_up = vantor_word(0x2ECA);
inline constexpr SegmentField intent_map_look = vantor_word(0x2ECE);
inline constexpr SegmentField intent_trap_laying = vantor_word(0x2ED2);
inline constexpr SegmentField intent_fight = vantor_word(0x2ED6);
inline constexpr SegmentField intent_seek = vantor_word(0x2EDA);
inline constexpr SegmentField cpu_hold = word_at(0x2F88);
inline constexpr SegmentField cpu_action = word_at(0x2F90);
inline constexpr SegmentField cpu_cooldown = word_at(0x2F94);
inline constexpr SegmentField cpu_slot = vantor_word(0x2F96);
inline constexpr SegmentField cpu_take_direct = word_at(0x2F9C);
inline constexpr SegmentField cpu_dodge_counter = word_at(0x2FA2);
inline constexpr SegmentField cpu_found = word_at(0x2FA8);
inline constexpr SegmentField cpu_countdown = word_at(0x3243);

// --- the round's variables -----------------------------------------------------------------------
inline constexpr SegmentField mask = word_at(0x2EB8);
inline constexpr SegmentField rocket_ascent = word_at(0x2EBC);
inline constexpr SegmentField rocket_x = word_at(0x2EBE);  // rocket x - vantor 0's map_x + 2
inline constexpr SegmentField bear_frames = word_at(0x2F74);
inline constexpr SegmentField fires = word_at(0x2FB0);
inline constexpr SegmentField hatch_slot = word_at(0x31B6);
inline constexpr SegmentField hatch_saved = byte_at(0x31B8);
inline constexpr SegmentField difficulty = word_at(0x31BF);  // difficulty x 2
inline constexpr SegmentField hatch_armed = word_at(0x31D5);
inline constexpr SegmentField in_round = word_at(0x31DD);
inline constexpr SegmentField in_menu = word_at(0x3203);
inline constexpr SegmentField sound_resume = word_at(0x3249);  // the level the player falls back to
inline constexpr SegmentField clock_secs = word_at(0x324D);

// Locations, k = 0..4: record 0 is the launch hatch, records 1..4 the items 9..12.
inline constexpr SegmentField location_rows = bytes_at(0x3205, 5, 2);
inline constexpr SegmentField location_entries = bytes_at(0x320F, 5, 2);
inline constexpr SegmentField location_screens = words_at(0x3219, 5);  // 0xFFFF when absent
inline constexpr SegmentField holders = words_at(0x322D, 5);           // vantor x 2, 0xFFFF for none

// --- object bands and sprites -----------------------------------------------------------------
inline constexpr SegmentField object_bands = bytes_at(0x53BC, 5, 624);  // where the original keeps its five bands
inline constexpr SegmentField trail_vertical_low = byte_at(0x6190);
inline constexpr SegmentField trail_horizontal_low = byte_at(0x61AE);
inline constexpr SegmentField trail_vertical_high = byte_at(0x61CE);
inline constexpr SegmentField trail_horizontal_high = byte_at(0x61E4);
inline constexpr SegmentField rocket_sprite = byte_at(0x61FA);
inline constexpr SegmentField rocket_rows = byte_at(rocket_sprite.offset + 4);
inline constexpr SegmentField snowball_sprite = byte_at(0x6F66);
inline constexpr SegmentField mound_sprite = byte_at(0x6F80);
inline constexpr SegmentField mask_translation = byte_at(0x70C0);
inline constexpr SegmentField image_translation = byte_at(0x71C0);

// --- per-island tables, seven words each ---------------------------------------------------------
inline constexpr SegmentField island_block_pointers = word_at(0x72C0);
inline constexpr SegmentField placement_counts = word_at(0x72CE);
inline constexpr SegmentField level_table_pointers = word_at(0x72DC);
inline constexpr SegmentField island_clock_seconds = word_at(0x72EA);
inline constexpr SegmentField start_screens_0 = word_at(0x72F8);
inline constexpr SegmentField start_screens_1 = word_at(0x7306);
inline constexpr SegmentField initial_kits = word_at(0x7314);
inline constexpr SegmentField eighth_values = word_at(0x7322);

// --- selector pictures ----------------------------------------------------------------------------
inline constexpr SegmentField go_picture = byte_at(0x7806);
inline constexpr SegmentField difficulty_frame = byte_at(0x7A48);

// --- effect scripts, by the offset the engine asks for each ----------------------------------------
inline constexpr SegmentField snowball_sound = byte_at(0x9F60);
inline constexpr SegmentField drop_sound = byte_at(0x9F94);
inline constexpr SegmentField bear_sound = byte_at(0x9FBC);
inline constexpr SegmentField cursor_sound = byte_at(0xA150);
inline constexpr SegmentField take_sound = byte_at(0xA15A);
inline constexpr SegmentField ice_pick_sound = byte_at(0xA164);
inline constexpr SegmentField saw_sound = byte_at(0xA188);
inline constexpr SegmentField pour_sound = byte_at(0xA330);
inline constexpr SegmentField blast_sound = byte_at(0xA3E2);
inline constexpr SegmentField refused_sound = byte_at(0xA51E);
inline constexpr SegmentField ice_patch_sound = byte_at(0xA594);
inline constexpr SegmentField fall_sound = byte_at(0xA5E6);
inline constexpr SegmentField launch_sound = byte_at(0xA676);

// --- the vantors' sprite banks --------------------------------------------------------------------
inline constexpr std::uint16_t bank_0 = 0x137A;  // paragraph addresses, as sprite_bank holds them
inline constexpr std::uint16_t bank_1 = 0x16CA;
inline constexpr std::uint16_t bank_sprite_base = 0x7DC0;  // pose-table words are relative to this
inline constexpr SegmentField bank_0_sprites = byte_at(0xB360);
inline constexpr SegmentField bank_1_sprites = byte_at(0xE860);
// Body and legs of the selector's standing vantors, within each bank's sprites.
inline constexpr std::uint16_t standing_legs_after_body = 0x9A;

}  // namespace ds
}  // namespace nivolt
