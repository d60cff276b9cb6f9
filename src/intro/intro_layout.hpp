#pragma once
// Where the intro program keeps its variables and tables, as offsets into its data.

#include <cstdint>

namespace nivolt::intro_at {

inline constexpr std::uint16_t command1_frames = 0x000E;  // indexed by command 1's counter, -13..12
inline constexpr std::uint16_t command3_frames = 0x0026;  // indexed by command 3's counter, -11..10
inline constexpr std::uint16_t counter1 = 0x0032;         // counters of commands 1 to 6, signed
inline constexpr std::uint16_t counter2 = 0x0034;
inline constexpr std::uint16_t counter3 = 0x0036;
inline constexpr std::uint16_t counter4 = 0x0038;
inline constexpr std::uint16_t counter5 = 0x003A;
inline constexpr std::uint16_t counter6 = 0x003C;
inline constexpr std::uint16_t phase5 = 0x003E;
inline constexpr std::uint16_t phase6 = 0x0040;
inline constexpr std::uint16_t mask_index = 0x0B82;
inline constexpr std::uint16_t mask_table = 0x0B84;  // four record pointers
inline constexpr std::uint16_t picture_area = 0x0C42;
inline constexpr std::uint16_t text_pages = 0x4AF3;  // three pages, each with its header
inline constexpr std::uint16_t frame_index = 0x9BA4;
inline constexpr std::uint16_t frame_table = 0x9BA6;  // fifteen record pointers
inline constexpr std::uint16_t draw_mode = 0x9C6A;
inline constexpr std::uint16_t slot_number = 0x9C6C;
inline constexpr std::uint16_t slot_table = 0x9C6E;  // ten slot record pointers
inline constexpr std::uint16_t copy_rows = 0x9CB6;
inline constexpr std::uint16_t copy_width = 0x9CB8;
inline constexpr std::uint16_t next_script = 0x9CBE;
inline constexpr std::uint16_t box_top = 0x9CC0;
inline constexpr std::uint16_t box_bottom = 0x9CC2;
inline constexpr std::uint16_t box_left = 0x9CC4;
inline constexpr std::uint16_t box_right = 0x9CC6;
inline constexpr std::uint16_t end_flag = 0x9CC8;
inline constexpr std::uint16_t script_pointers = 0x9CD0;
inline constexpr std::uint16_t strip_counter = 0x9CF0;
inline constexpr std::uint16_t clip_top = 0x9D08;
inline constexpr std::uint16_t clip_bottom = 0x9D0A;
inline constexpr std::uint16_t clip_left = 0x9D0C;
inline constexpr std::uint16_t clip_right = 0x9D0E;

inline constexpr std::uint16_t scripts[3] = {0x9C96, 0x9C9F, 0x9CA9};

inline constexpr int frame_count = 15;
inline constexpr int mask_count = 4;
inline constexpr int slot_count = 10;
inline constexpr int slot_record_bytes = 12;
inline constexpr std::uint16_t no_record = 0xFFFF;
inline constexpr std::uint8_t no_mask = 255;

}  // namespace nivolt::intro_at
