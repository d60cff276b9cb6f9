#include "render/round_view.hpp"

#include <algorithm>
#include <array>

#include "engine/segment_image.hpp"
#include "originals/segments.hpp"
#include "render/chrome.hpp"
#include "render/masked_blit.hpp"
#include "render/vantor_draw.hpp"

namespace nivolt {

namespace {

constexpr std::uint16_t blank_view_plate = 120;
constexpr int plate_width = 26;
constexpr std::size_t plate_bytes = plate_width * strip_rows;
constexpr int strip_columns = static_cast<int>(strip_row_bytes);
constexpr std::uint16_t last_outdoor_screen = 8;
constexpr std::uint8_t polar_bear = 17;
constexpr std::uint8_t first_hidden_code = 128;
constexpr std::uint8_t last_sprite_code = 19;

// vantor.exe no longer than this has no art segment, so no view can be drawn.
constexpr std::size_t min_executable_bytes = art_segment_offset;

constexpr std::size_t storm_run = 410;
constexpr std::size_t storm_runs = 6;
constexpr std::uint16_t storm_seconds = 120;

bool blank_in(ByteView segment, std::size_t player) { return word_or_zero(segment, ds::blank.at(player)) != 0; }

// Which plate column the view's left edge falls in.
std::size_t plate_column(ByteView segment, std::uint16_t h) {
  for (std::size_t k = 11; k >= 2; --k) {
    const auto start = read_u16(segment, ds::column_starts.entry(k));
    if (start && h >= *start) return k;
  }
  const auto second = read_u16(segment, ds::column_starts.entry(1));
  return second && h >= *second ? 1 : 0;
}

// Width of the pass starting at column d: the rest of the plate, unless it would run past
// the strip's right edge (a first column beyond the plate wraps in 16 bits and does too).
std::uint16_t pass_width(std::uint16_t d, std::uint16_t e) {
  const std::int64_t end = std::int64_t{d} + plate_width - e;
  if (end < 0 || end > strip_columns) return static_cast<std::uint16_t>(strip_columns - d);
  return static_cast<std::uint16_t>(plate_width - e);
}

// The art segment as the plates read it: its first bytes, and the length up to which the rest
// reads as zero (the image may end before the segment does).
struct ArtWindow {
  ByteView bytes;
  std::size_t length = 0;
};

// Row by row; the bytes of a row that lie past the plate or past the art segment are left as
// they are.
void copy_plate(Strip& strip, const ArtWindow& art, const PlatePass& pass) {
  for (std::size_t r = 0; r < strip_rows; ++r) {
    const std::size_t within = r * plate_width + pass.first_column;
    if (within >= plate_bytes) continue;
    const std::size_t from = std::size_t{pass.art_offset} + within;
    const std::size_t length = std::min<std::size_t>(pass.width, plate_bytes - within);
    const ByteView bytes = slice(art.bytes, from, length);
    const std::size_t in_segment = from < art.length ? std::min(length, art.length - from) : 0;
    const auto to = strip.begin() + static_cast<std::ptrdiff_t>(r * strip_row_bytes + pass.destination);
    std::fill(std::ranges::copy(bytes, to).out, to + static_cast<std::ptrdiff_t>(in_segment), std::uint8_t{0});
  }
}

void blit_from_segment(Strip& strip, ByteView segment, std::size_t offset, SpriteRead rule, int x, int y, int clip) {
  if (const auto sprite = read_sprite(segment, offset, rule)) masked_blit(strip, *sprite, x, y, false, clip);
}

// Which vantors appear in player a's view, in drawing order.
std::vector<std::size_t> vantors_in_view(const RoundState& state, ByteView segment, std::size_t a) {
  const VantorState& own = state.vantors[a];
  const VantorState& other = state.vantors[other_vantor(a)];
  if (state.players == 2 && state.rules.visitor_draw && other.blank && own.screen == other.screen) {
    // The one lower in the view stands in front; at equal height vantor 0 is on top.
    const VantorState& zero = state.vantors[0];
    const VantorState& one = state.vantors[1];
    if (zero.y < one.y) return {0, 1};
    return {1, 0};
  }
  if (own.blank && other.blank) return {a};
  if (!blank_in(segment, a)) return {a};
  return {};
}

void draw_snowballs(Strip& strip, const RoundState& state, ByteView segment, std::size_t a) {
  const std::int64_t map_x = state.vantors[a].map_x;
  for (std::size_t i = 0; i < 2; ++i) {
    const VantorState& v = state.vantors[i];
    if (!v.ball || !v.ball->flying) continue;
    const std::size_t owner_view = v.blank ? other_vantor(i) : i;
    if (owner_view != a) continue;
    const auto sprite = read_sprite(segment, ds::snowball_sprite.offset, SpriteRead::strict);
    if (!sprite) continue;
    const std::int64_t x = std::clamp<std::int64_t>(v.ball->col - map_x, -0x10000, 0x10000);
    masked_blit(strip, *sprite, static_cast<int>(x), v.ball->row, false, 0);
  }
}

bool storm_shows(const RoundState& state, std::size_t a) {
  const VantorState& v = state.vantors[a];
  return !v.blank && !state.rules.no_storm && state.clock_secs <= storm_seconds && v.screen <= last_outdoor_screen;
}

}  // namespace

namespace {

PlatesResult draw_plates(const ArtWindow& art, ByteView segment, std::size_t player) {
  PlatesResult result;
  std::uint16_t f = blank_view_plate;
  std::uint16_t e = 0;
  if (!blank_in(segment, player)) {
    const std::uint16_t h = word_or_zero(segment, ds::map_x.at(player));
    const std::size_t k = plate_column(segment, h);
    const std::uint16_t screen = word_or_zero(segment, ds::screen.at(player));
    e = static_cast<std::uint16_t>(h - word_or_zero(segment, ds::column_starts.entry(k)));
    f = static_cast<std::uint16_t>(2 * k + word_or_zero(segment, ds::first_plate_index.offset + screen));
  }
  std::uint16_t d = 0;
  while (d < strip_columns) {
    PlatePass pass;
    pass.cell = f;
    pass.first_column = e;
    pass.destination = d;
    pass.width = pass_width(d, e);
    const auto level_word = read_u16(segment, ds::level_table.offset + f);
    const auto art_offset = level_word ? read_u16(segment, ds::plate_art_offsets.offset + *level_word) : std::nullopt;
    pass.level_word = level_word.value_or(0);
    pass.art_offset = art_offset.value_or(0);
    if (art_offset) copy_plate(result.strip, art, pass);
    result.passes.push_back(pass);
    d = static_cast<std::uint16_t>(d + pass.width);
    f = static_cast<std::uint16_t>(f + 2);
    e = 0;
  }
  return result;
}

}  // namespace

PlatesResult draw_plates(ByteView art, ByteView segment, std::size_t player) {
  return draw_plates(ArtWindow{art, art.size()}, segment, player);
}

int draw_objects(Strip& strip, ByteView segment, std::size_t player) {
  const std::uint16_t screen = word_or_zero(segment, ds::screen.at(player));
  if (blank_in(segment, player) || screen > last_outdoor_screen) return 0;
  const auto band = read_u16(segment, ds::band_starts.offset + (screen & ~1u));
  if (!band) return 0;
  const std::int64_t map_x = word_or_zero(segment, ds::map_x.at(player));
  const std::int64_t c0 = map_x / 2;
  int drawn = 0;
  // Row 0 of the band holds nothing that is drawn.
  for (std::int64_t k = 1; k <= 3; ++k) {
    for (std::int64_t j = 0; j < 24; ++j) {
      const std::int64_t l = static_cast<std::int64_t>(band_row_entries) * k + c0 - 3 + j;
      const auto code = read_u8(segment, *band + static_cast<std::size_t>(l));
      if (!code) continue;
      std::size_t sprite_offset = ds::mound_sprite.offset;
      if (*code >= 1 && *code <= last_sprite_code) {
        const auto pointer = read_u16(segment, ds::object_sprites.entry(*code));
        if (!pointer) continue;
        sprite_offset = *pointer;
      } else if (*code < first_hidden_code) {
        continue;
      }
      const auto sprite = read_sprite(segment, sprite_offset, SpriteRead::strict);
      const std::int64_t row = l / static_cast<std::int64_t>(band_row_entries);
      const std::int64_t column = l % static_cast<std::int64_t>(band_row_entries);
      const auto bottom = read_u16(segment, ds::band_row_bottoms.entry(static_cast<std::size_t>(row)));
      if (!sprite || !bottom) continue;
      // The bear's sprite is wider and reaches further left than the others.
      const std::int64_t x = 2 * column - map_x + (*code == polar_bear ? -2 : 3);
      masked_blit(strip, *sprite, static_cast<int>(x), *bottom, false, 0);
      ++drawn;
    }
  }
  return drawn;
}

void draw_rocket(Strip& strip, ByteView segment, std::int32_t rocket_column, std::uint16_t ascent) {
  const int s = ascent;
  if (s < 211 && segment.size() >= ds::rocket_sprite.offset) {
    const int y = s < 159 ? 54 : 212 - s;
    const int clip = s < 159 ? 158 - s : 0;
    blit_from_segment(strip, segment, ds::rocket_sprite.offset, SpriteRead::loose, rocket_column + 2, y, clip);
  }
  if (s >= 150 && s < 237) {
    const auto flame = read_u16(segment, ds::flame_sprites.offset + (ascent & 2));
    if (flame && *flame < segment.size()) {
      const int y = s < 187 ? 54 : 240 - s;
      const int clip = s < 187 ? 186 - s : 0;
      blit_from_segment(strip, segment, *flame, SpriteRead::loose, rocket_column + 4, y, clip);
    }
  }
}

void draw_storm(Strip& strip, ByteView executable, bool phase_negative) {
  const std::size_t from = phase_negative ? storm_light_offset : storm_dark_offset;
  for (std::size_t k = 0; k < storm_runs; ++k) {
    for (std::size_t n = 0; n < storm_run; ++n) {
      if (const auto byte = read_u8(executable, from + n)) strip[storm_run * k + n] |= *byte;
    }
  }
}

Strip compose_view(const RoundState& state, ByteView segment, std::size_t player, bool markers) {
  Strip strip{};
  const std::size_t a = player & 1;
  const VantorState& own = state.vantors[a];
  const VantorState& other = state.vantors[other_vantor(a)];
  // A visitor's own view stays empty while it walks about in the other one.
  if (own.blank && (state.players < 2 || !other.blank)) {
    strip.fill(0x55);
    return strip;
  }
  if (state.image.size() <= min_executable_bytes) return strip;

  // Read in place rather than cut out: the part past the image reads as zero all the same.
  const ArtWindow art{slice(state.image, art_segment_offset, segment_size), segment_size};
  strip = draw_plates(art, segment, a).strip;
  draw_objects(strip, segment, a);
  for (const std::size_t i : vantors_in_view(state, segment, a)) draw_vantor(strip, state.image, segment, i, a);
  if (own.launched) {
    const std::int64_t rx = std::clamp<std::int64_t>(std::int64_t{state.rocket_x} - own.map_x, -0x10000, 0x10000);
    draw_rocket(strip, segment, static_cast<std::int32_t>(rx), state.rocket_ascent);
  }
  draw_snowballs(strip, state, segment, a);
  if (storm_shows(state, a)) draw_storm(strip, state.image, own.storm_phase < 0);
  if (own.map_open) draw_island_map(strip, segment, a);
  if (markers) draw_markers(strip, state, a);
  return strip;
}

Strip compose_view(const RoundState& state, std::size_t player, bool markers) {
  return compose_view(state, segment_image(state), player, markers);
}

}  // namespace nivolt
