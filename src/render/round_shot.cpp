/*
 * Draws round views straight from a dumped data segment and reports on them in up to three ways:
 * text lines comparing the views with the dump, a picture, and a one-line JSON summary. round_shot
 * cuts the dump to one segment, bundles it with the executable and its art segment in Sources, and
 * passes that to a helper for each requested output. The check and the picture both go through
 * draw_view, which lays objects and the player's vantor over the plates; the JSON only reads
 * words. The first failure returns its error in place of the lines gathered so far.
 */
#include "render/round_shot.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "originals/segment_layout.hpp"
#include "originals/segments.hpp"
#include "render/engine_check.hpp"
#include "render/frame.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "render/round_view.hpp"
#include "render/screen_views.hpp"
#include "render/strip.hpp"
#include "render/surround.hpp"
#include "render/vantor_draw.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr std::size_t level_words_shown = 12;
// The body stands this many rows above the row below the feet.
constexpr int legs_height = 9;
constexpr int vantor_box_columns = 8;
constexpr int most_views = 2;

// Clamps the request so that player stays a valid index into the two-entry tables: 5 becomes 2 and
// -1 becomes 0, which leaves the check without view lines and the picture with the surround alone.
std::size_t view_count(const RoundShotRequest& request) {
  return static_cast<std::size_t>(std::clamp(request.views, 0, most_views));
}

bool blank_flag(ByteView segment, std::size_t player) { return word_or_zero(segment, ds::blank.at(player)) != 0; }

std::uint16_t map_x_of(ByteView segment, std::size_t player) { return word_or_zero(segment, ds::map_x.at(player)); }

// What one view is drawn from: the dumped segment, the art segment and vantor.exe itself.
struct Sources {
  // All three are views into bytes owned elsewhere, so their owners must outlive this struct.
  ByteView executable;
  ByteView art;
  ByteView segment;
};

struct LayeredView {
  PlatesResult plates;
  Strip layered{};
  int objects_drawn = 0;
  VantorDrawResult vantor;
};

// Keeps the bare plates beside the layered copy, so the check can compare both from a single
// drawing. A vantor is drawn here only in its own view; one whose blank flag is set appears in
// neither.
LayeredView draw_view(const Sources& from, const RoundShotRequest& request, std::size_t player) {
  LayeredView view;
  view.plates = draw_plates(from.art, from.segment, player);
  view.layered = view.plates.strip;
  if (request.objects) view.objects_drawn = draw_objects(view.layered, from.segment, player);
  if (request.vantors && !blank_flag(from.segment, player)) {
    view.vantor = draw_vantor(view.layered, from.executable, from.segment, player, player);
  }
  return view;
}

// Rows and columns of the strip the vantor's sprites can cover, from its body height.
struct VantorBox {
  int top = 0;
  int bottom = 0;
  int left = 0;
  int right = 0;
  bool holds(std::size_t j) const {
    // Signed arithmetic is needed because top and left can be negative when the vantor is partly
    // off the strip.
    const int row = static_cast<int>(j / strip_row_bytes);
    const int column = static_cast<int>(j % strip_row_bytes);
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

// The bounds include both ends. With y 50 and a body height of 20, the rows run from 50 - 20 - 9 =
// 21 to 49; with pose x 100 and map_x 90, the columns run from 10 to 17.
VantorBox vantor_box(const Sources& from, std::size_t player, const PoseParams& pose, const SpriteOffsets& offsets) {
  // The height is the first byte of the body sprite in the executable. If the bank or the sprite
  // can't be found it stays 0, and the box shrinks to the nine rows of the legs.
  int height = 0;
  const auto base = bank_base(pose.bank);
  if (base && offsets.body) height = read_u8(from.executable, *base + *offsets.body).value_or(0);
  // A blank player's vantor is placed by the other player's scroll position; the XOR swaps 0 and
  // 1.
  const std::size_t viewer = blank_flag(from.segment, player) ? player ^ 1 : player;
  const int x = int{pose.x} - int{map_x_of(from.segment, viewer)};
  const int y = pose.y;
  return VantorBox{y - height - legs_height, y - 1, x, x + vantor_box_columns - 1};
}

// "off" means the request left vantors out; "skipped" means they were wanted but none was drawn
// for this view.
std::string vantor_layer_text(const RoundShotRequest& request, const VantorDrawResult& drawn) {
  if (!request.vantors) return "off";
  if (!drawn.drawn) return "skipped";
  return fmt::format("body {:#06x} legs {:#06x}", drawn.offsets.body.value_or(0), drawn.offsets.legs.value_or(0));
}

// Appends five lines for one player. Mismatches are counted once for the plates alone and once
// with the layers, and the second count is split by the vantor box, which separates differences
// around the vantor from those elsewhere.
void check_view(std::vector<std::string>& lines, const Sources& from, ByteView dump, const RoundShotRequest& request,
                std::size_t player) {
  const LayeredView view = draw_view(from, request, player);
  const StripDifference plates_only = compare_with_dump(view.plates.strip, dump);
  const StripDifference layered = compare_with_dump(view.layered, dump);
  // Pose and offsets are worked out from the segment again rather than taken from the drawing, so
  // the box and the pose line are filled in even when no vantor was drawn.
  const PoseParams pose = pose_params(from.segment, player);
  const SpriteOffsets offsets = sprite_offsets(pose, from.segment);
  const VantorBox box = vantor_box(from, player, pose, offsets);
  const auto outside = std::ranges::count_if(layered.positions, [&](std::size_t j) { return !box.holds(j); });
  const auto inside = static_cast<std::ptrdiff_t>(layered.positions.size()) - outside;

  lines.push_back(fmt::format("player {} map_x={} band={} blank={} passes=[{}]", player + 1,
                              map_x_of(from.segment, player), word_or_zero(from.segment, ds::screen.at(player)),
                              blank_flag(from.segment, player), passes_text(view.plates.passes)));
  lines.push_back(fmt::format("  strip {} bytes: plates-only mismatch {} bytes; with layers {} bytes; box={}",
                              strip_bytes, plates_only.positions.size(), layered.positions.size(),
                              box_text(layered.box)));
  lines.push_back(fmt::format("  outside the vantor box (rows {}..{} cols {}..{}): {} bytes; inside: {}", box.top,
                              box.bottom, box.left, box.right, outside, inside));
  lines.push_back(fmt::format("  layers: objects={} ({} drawn) vantors={} ({}); pose_dir={}", request.objects,
                              view.objects_drawn, request.vantors, vantor_layer_text(request, view.vantor),
                              word_or_zero(from.segment, ds::dir.at(player))));
  lines.push_back(fmt::format("  pose params: set={} dir={} frame={} extra={} mirror={} -> body {:#06x} legs {:#06x}",
                              pose.set, pose.dir, pose.frame, pose.extra, pose.mirror, offsets.body.value_or(0),
                              offsets.legs.value_or(0)));
}

// The surround goes down first and the views are placed over it. They are drawn afresh here, so a
// picture doesn't depend on the check having run.
std::expected<std::string, std::string> write_shot(const Sources& from, const RoundShotRequest& request,
                                                   const std::filesystem::path& path) {
  Frame frame = surround_frame(request.surround);
  for (std::size_t player = 0; player < view_count(request); ++player) {
    place_view(frame, draw_view(from, request, player).layered, player);
  }
  if (auto written = write_picture(path, frame, palette_1); !written) return std::unexpected(written.error());
  return fmt::format("wrote {}", path_text(path));
}

// Describes the first player only, whatever the number of views. The screen word is printed twice,
// as screen_id and as band. Doubled braces in the format string come out as single ones.
std::string json_line(ByteView segment) {
  std::vector<std::uint16_t> levels;
  for (std::size_t n = 0; n < level_words_shown; ++n) levels.push_back(word_or_zero(segment, ds::level_table.entry(n)));
  const std::uint16_t screen = word_or_zero(segment, ds::screen.at(0));
  return fmt::format(
      "{{\"frame\":0,\"scene\":\"round\",\"screen_id\":{},\"map_x\":{},\"band\":{},\"levels\":[{}],\"vantor\":{{\"x\":{"
      "},"
      "\"y\":{},\"pose\":{},\"mirror\":{}}},\"blank\":{}}}\n",
      screen, map_x_of(segment, 0), screen, fmt::join(levels, ","), word_or_zero(segment, ds::x.at(0)),
      word_or_zero(segment, ds::y.at(0)), word_or_zero(segment, ds::dir.at(0)), word_or_zero(segment, ds::mirror.at(0)) != 0,
      blank_flag(segment, 0));
}

}  // namespace

std::expected<std::vector<std::string>, std::string> round_shot(const RoundShotRequest& request, ByteView executable,
                                                                ByteView dump) {
  const auto art = art_segment(executable);
  // Without the art segment there are no plates to draw, so this fails before any file is written.
  if (!art) return std::unexpected(art.error());
  // art must stay alive as long as from, which doesn't own the bytes. Cutting the dump here keeps
  // the drawing helpers from reading beyond the segment; the check still receives the whole dump.
  const Sources from{executable, art->bytes, slice(dump, 0, segment_size)};

  std::vector<std::string> lines;
  if (request.check) {
    lines.push_back(fmt::format("exe={} bytes  art_segment@file {:#x} ({} of 65536 bytes ship in the image)",
                                executable.size(), art_segment_offset,
                                slice(executable, art_segment_offset, segment_size).size()));
    for (std::size_t player = 0; player < view_count(request); ++player) check_view(lines, from, dump, request, player);
  }
  if (request.shot) {
    // The picture is written before the JSON, so if the JSON then fails, the picture stays on disk
    // although only the error is returned.
    auto wrote = write_shot(from, request, *request.shot);
    if (!wrote) return std::unexpected(wrote.error());
    lines.push_back(std::move(*wrote));
  }
  if (request.json) {
    if (auto written = write_file(*request.json, json_line(from.segment)); !written) {
      return std::unexpected(written.error());
    }
  }
  return lines;
}

}  // namespace nivolt
