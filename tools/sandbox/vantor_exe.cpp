// vantor.exe: an MZ header, the data segment window and the art segment, at the file offsets the
// layout header gives them.

#include <algorithm>

#include "sandbox/offsets.hpp"
#include "sandbox/sandbox.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {

Bytes make_vantor_exe() {
  Image exe = make_image("vantor.exe", kVantorExeSize);
  place_mz_header(exe, "mz header", kVantorExeSize);
  place_world_tables(exe);
  place_item_tables(exe);
  place_computer_player_tables(exe);
  place_pose_tables(exe);
  place_object_sprites(exe);
  place_panel_layout(exe);
  place_kit_pictures(exe);
  place_chrome_pictures(exe);
  place_storm_pattern(exe);
  place_plates(exe);
  place_sounds(exe);
  place_selector_art(exe);
  return exe.bytes;
}

Bytes make_data_segment() {
  const Bytes exe = make_vantor_exe();
  return Bytes(exe.begin() + data_segment_offset, exe.begin() + data_segment_offset + segment_size);
}

Bytes make_art_segment() {
  const Bytes exe = make_vantor_exe();
  Bytes art(segment_size, 0);
  std::copy(exe.begin() + art_segment_offset, exe.end(), art.begin());
  return art;
}

}  // namespace nivolt::sandbox
