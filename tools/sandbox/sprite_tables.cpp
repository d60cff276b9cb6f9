// Sprites and the tables that find them: the vantors' banks and pose tables, the objects, the rocket,
// the storm's snow and the plates of the art segment.

#include "sandbox/offsets.hpp"
#include "sandbox/plates.hpp"
#include "sandbox/screen_layout.hpp"
#include "sandbox/sprites.hpp"
#include "sandbox/vantor_exe_parts.hpp"

namespace nivolt::sandbox {
namespace {

// A small deterministic generator for scattering pixels.
std::uint32_t scatter(std::uint32_t n) {
  // Mixes the bits of n so that neighbouring inputs give unrelated results. The arithmetic is
  // unsigned, so the multiplications wrap, and the same n gives the same value on every run.
  n = (n ^ 61U) ^ (n >> 16);
  n *= 9U;
  n ^= n >> 4;
  n *= 0x27D4EB2DU;
  return n ^ (n >> 15);
}

void place_action_tables(Image& exe) {
  put_words(place(exe, "legs rows"), 0, legs_rows());
  put_words(place(exe, "action pose sets"), 0, action_pose_sets());
  put_words(place(exe, "action last frames"), 0, action_last_frames());
  put_words(place(exe, "carrying pose sets"), 0, carrying_pose_sets());
  put_words(place(exe, "closing legs"), 0, closing_legs());
  Pool steps = make_pool(exe, "action path steps");
  const Placement paths = place(exe, "action paths");
  // Action codes are even, so a code is also the byte offset of its word in the table: action 6 is
  // entry 3, at byte 6.
  for (int action = 0; action <= 32; action += 2) {
    const std::vector<std::int16_t> words = action_path_words(action);
    Bytes bytes;
    for (const std::int16_t word : words) {
      // Low byte first, as the game's 16-bit words are stored; a step of -2 becomes FE FF.
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(word) >> 8) & 0xFF));
    }
    put_u16(paths, static_cast<std::size_t>(action), append(steps, bytes));
  }
}

void place_banks(Image& exe) {
  const Placement pose_table = place(exe, "pose table");
  const std::array<std::string_view, 2> banks = {"bank 0 sprites", "bank 1 sprites"};
  for (int vantor = 0; vantor < 2; ++vantor) {
    const VantorPoses poses = vantor_poses(vantor);
    put_bytes(place(exe, banks[static_cast<std::size_t>(vantor)]), 0, poses.bank);
    // Both vantors share one pose table: vantor 0's half starts at 0 and vantor 1's at kPoseBase1.
    put_words(pose_table, static_cast<std::size_t>(vantor * kPoseBase1), poses.pose_words);
  }
  const Placement masks = place(exe, "mask translation");
  const Placement images = place(exe, "image translation");
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    put_u8(masks, static_cast<std::size_t>(b), translated_mask(static_cast<std::uint8_t>(b)));
    put_u8(images, static_cast<std::size_t>(b), translated_image(static_cast<std::uint8_t>(b)));
  }
}

}  // namespace

void place_pose_tables(Image& exe) {
  place_action_tables(exe);
  place_banks(exe);
}

void place_object_sprites(Image& exe) {
  // Objects, flames and riders draw on this one pool in turn, so changing the order or size of an
  // earlier picture can move the later ones. The tables stay right because each entry takes the
  // value its own append returns.
  Pool pool = make_pool(exe, "sprite pool");
  const Placement objects = place(exe, "object sprites");
  put_u16(objects, 0, 0);  // code 0 is an empty entry
  for (int code = 1; code <= kLastObjectCode; ++code) {
    put_u16(objects, static_cast<std::size_t>(2 * code), append(pool, masked_sprite(object_picture(code))));
  }
  const Placement flames = place(exe, "flame sprites");
  for (int phase = 0; phase < 2; ++phase) {
    put_u16(flames, static_cast<std::size_t>(2 * phase), append(pool, masked_sprite(flame_picture(phase))));
  }
  const Placement riders = place(exe, "rider pictures");
  for (int vantor = 0; vantor < 2; ++vantor) {
    // Rider pictures go in as they are: rider_picture already returns finished bytes, with rows
    // and columns in front, and they carry no mask.
    put_u16(riders, static_cast<std::size_t>(2 * vantor), append(pool, rider_picture(vantor)));
  }
  put_bytes(place(exe, "snowball sprite"), 0, masked_sprite(snowball_picture()));
  put_bytes(place(exe, "mound sprite"), 0, masked_sprite(mound_picture()));
  put_bytes(place(exe, "rocket sprite"), 0, masked_sprite(rocket_picture()));
}

void place_panel_layout(Image& exe) {
  put_words(place(exe, "heat meter rows"), 0, kHeatMeterTop);
  put_words(place(exe, "kit panel rows"), 0, kKitPanelTop);
  // One set of columns serves both kit panels, while the row tables hold one entry per view.
  put_words(place(exe, "kit slot columns"), 0, kKitSlotColumn);
  put_words(place(exe, "part panel rows"), 0, kPartPanelTop);
}

void place_storm_pattern(Image& exe) {
  const Placement storm = place(exe, "storm pattern");
  for (std::size_t i = 0; i < kStormPatternSize; ++i) {
    std::uint8_t byte = 0;
    for (int p = 0; p < 4; ++p) {
      // Four two-bit pixels to a byte, the leftmost in the top bits: p = 1 sets 0x30. Pixels are
      // numbered through the whole pattern, so byte 5 holds 20 to 23, and roughly one in 19
      // becomes snow, with both bits set.
      if (scatter(static_cast<std::uint32_t>(i * 4 + static_cast<std::size_t>(p))) % 19 == 0) byte |= 0xC0 >> (2 * p);
    }
    put_u8(storm, i, byte);
  }
}

void place_plates(Image& exe) {
  const Placement plates = place(exe, "plates");
  for (int n = 0; n < kPieces; ++n) {
    // Plates lie at equal strides in the order of their level words, which count in twos: plate 3
    // belongs to word 6 and starts at 3 x kPlateStride.
    put_bytes(plates, static_cast<std::size_t>(n * kPlateStride), plate_bytes(static_cast<std::uint16_t>(2 * n)));
  }
}

}  // namespace nivolt::sandbox
