// The setup selector's own pictures: the launch-site and difficulty options, the difficulty
// frame and the GO! button of the lower window, and the cursor rectangles of the five zones.
// The island pictures are the islands' maps and the players are shown by the vantors' own
// standing sprites, both placed with the world and the sprite banks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sandbox/canvas.hpp"
#include "sandbox/image_builder.hpp"
#include "sandbox/offsets.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

// --- launch site: "LAUNCH" over a rocket on its pad (SHOW) or a snow mound (HIDE) --------------

constexpr int kLaunchWidth = 40;  // 10 bytes, drawn at byte column 19
constexpr int kLaunchRows = 18;   // bottom on strip row 29

void draw_rocket(Canvas& c, int x, int y) {
  fill_rect(c, x + 2, y + 1, 3, 7, kWhite);
  set_pixel(c, x + 3, y, kWhite);
  fill_rect(c, x + 3, y + 3, 1, 2, kMagenta);  // a window
  set_pixel(c, x + 1, y + 6, kBlack);
  set_pixel(c, x + 5, y + 6, kBlack);
  set_pixel(c, x + 1, y + 7, kBlack);
  set_pixel(c, x + 5, y + 7, kBlack);
  fill_rect(c, x, y + 8, 7, 1, kBlack);  // the pad
}

void draw_mound(Canvas& c, int x, int y) {
  fill_ellipse(c, x + 3.5, y + 8.0, 4.0, 3.5, kWhite);
  fill_rect(c, x - 1, y + 8, 9, 1, kBlack);
  set_pixel(c, x + 2, y + 6, kCyan);
}

Canvas launch_picture(bool show) {
  Canvas c = make_canvas(kLaunchWidth, kLaunchRows, kClear);
  draw_text(c, (kLaunchWidth - text_width("LAUNCH")) / 2, 0, "LAUNCH", kBlack);
  if (show) {
    draw_rocket(c, 2, 9);
  } else {
    draw_mound(c, 2, 9);
  }
  draw_text(c, 13, 10, show ? "SHOW" : "HIDE", kMagenta);
  return c;
}

// --- difficulty: a frame labelled "LEVEL" and one big digit per difficulty --------------------

constexpr int kLevelFrameWidth = 36;  // 9 bytes at byte column 35
constexpr int kLevelFrameRows = 34;   // bottom on strip row 41
constexpr int kDigitWidth = 12;       // 3 bytes at byte column 38, inside the frame's box
constexpr int kDigitRows = 16;        // bottom on strip row 35

Canvas level_frame() {
  Canvas c = make_canvas(kLevelFrameWidth, kLevelFrameRows, kClear);
  draw_text(c, (kLevelFrameWidth - text_width("LEVEL")) / 2, 1, "LEVEL", kBlack);
  // The digit (frame columns 12..23, rows 10..25) sits in a white box with a black edge.
  fill_rect(c, 9, 9, 18, 20, kWhite);
  frame_rect(c, 9, 9, 18, 20, kBlack);
  // Snowflakes under the box, more of them than the easiest level needs.
  for (int x = 8; x < 30; x += 5) set_pixel(c, x, 31, kWhite);
  return c;
}

Canvas difficulty_picture(int difficulty) {
  Canvas c = make_canvas(kDigitWidth, kDigitRows, kClear);
  draw_text(c, 1, 1, std::string(1, static_cast<char>('1' + difficulty)), kMagenta, 2);
  return c;
}

// --- GO!: a magenta button -----------------------------------------------------------------------

constexpr int kGoWidth = 40;  // 10 bytes at byte column 17
constexpr int kGoRows = 16;   // bottom on strip row 55

Canvas go_button() {
  Canvas c = make_canvas(kGoWidth, kGoRows, kMagenta);
  frame_rect(c, 0, 0, kGoWidth, kGoRows, kBlack);
  draw_text(c, (kGoWidth - text_width("GO!", 2)) / 2 + 1, 1, "GO!", kWhite, 2);
  return c;
}

// --- cursor zones --------------------------------------------------------------------------------

// A rectangle one byte and two rows clear of what it frames: width in bytes, top row, height in
// rows, left byte column (stored as left + 2).
struct Zone {
  std::uint8_t width, top, height, left;
};
constexpr std::array<Zone, 5> kZones = {{
    {24, 4, 49, 10},   // 0 island picture: rows 6..50, bytes 11..32 of the upper window
    {12, 10, 22, 18},  // 2 launch site: rows 12..29, bytes 19..28
    {14, 14, 32, 0},   // 4 players: the vantors, rows 16..43, bytes 0..13
    {10, 6, 38, 34},   // 6 difficulty: the level frame, rows 8..41, bytes 35..43
    {12, 38, 19, 16},  // 8 GO!: rows 40..55, bytes 17..26
}};

}  // namespace

void place_selector_art(Image& exe) {
  Pool options = make_pool(exe, "selector option pictures");
  const Placement launch = place(exe, "launch-site pictures");
  for (int site = 0; site < 2; ++site) {
    put_u16(launch, 2 * static_cast<std::size_t>(site), append(options, masked_sprite(launch_picture(site == 1))));
  }
  const Placement difficulty = place(exe, "difficulty pictures");
  for (int level = 0; level < 5; ++level) {
    put_u16(difficulty, 2 * static_cast<std::size_t>(level), append(options, masked_sprite(difficulty_picture(level))));
  }
  put_bytes(place(exe, "selector picture B"), 0, masked_sprite(level_frame()));
  put_bytes(place(exe, "selector picture A"), 0, masked_sprite(go_button()));

  // Zone z's width and top are the bytes at z and z + 1; its height and left + 2 those at
  // 10 + z and 11 + z.
  const Placement zones = place(exe, "cursor zones");
  for (std::size_t n = 0; n < kZones.size(); ++n) {
    const std::size_t z = 2 * n;
    put_u8(zones, z, kZones[n].width);
    put_u8(zones, z + 1, kZones[n].top);
    put_u8(zones, 10 + z, kZones[n].height);
    put_u8(zones, 11 + z, static_cast<std::uint8_t>(kZones[n].left + 2));
  }
}

}  // namespace nivolt::sandbox
