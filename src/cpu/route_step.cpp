/*
 * Chooses the direction keys for one frame on the way to a target screen, column and row.
 * route_step first takes a heading from the positions and the passage columns, then lets a blocked
 * way, the ground or a hazard ahead replace it, in that order. The random state is stepped only
 * where one of those checks needs a draw, so reordering them changes every later draw. The dodge
 * counter in CpuPlayer carries over from call to call and limits how often hazards are dodged.
 */
#include "cpu/route_step.hpp"

#include <algorithm>
#include <array>

namespace nivolt {
namespace {

constexpr std::array<std::uint16_t, 2> passage_up_words = {2, 24};
constexpr std::array<std::uint16_t, 1> passage_down_words = {10};
constexpr std::uint16_t max_dodge_counter = 60;

// The terrain the route reacts to.
constexpr std::uint16_t ground_walk_on_a = 22;
constexpr std::uint16_t ground_walk_on_b = 23;
constexpr std::uint16_t ground_way_out = 27;
constexpr std::uint16_t ground_arrival = 28;
constexpr std::uint16_t ground_door_area = 48;
constexpr std::uint16_t last_ground_reacted_to = 52;

constexpr Directions only_up{true, false, false, false};
constexpr Directions only_down{false, true, false, false};
constexpr Directions only_left{false, false, true, false};
constexpr Directions only_right{false, false, false, true};
constexpr Directions no_keys{};

std::uint16_t at_difficulty(const std::array<std::uint16_t, 5>& table, const CpuPlayer& cpu) {
  // A difficulty past the table reads the last entry: 7 gives index 4.
  return table[std::min<std::size_t>(cpu.difficulty, table.size() - 1)];
}

// Sideways toward a passage's x, or straight on (`along`) when standing in it or none exists.
Directions toward_passage(std::optional<std::int32_t> passage, std::int32_t x, Directions along) {
  if (!passage || *passage == x) return along;
  return *passage < x ? only_left : only_right;
}

Directions on_same_screen(const CpuView& view, std::size_t own, std::int32_t col, std::int32_t row) {
  // The vantor is first brought into the band of y from 38 to 57. Only then is the column matched,
  // and the row only once the columns agree, so a single key is pressed at a time.
  const std::int32_t y = view.y[own];
  if (y > 57) return only_up;
  if (y < 38) return only_down;
  if (view.col[own] < col) return only_right;
  if (view.col[own] > col) return only_left;
  if (view.row[own] > row) return only_up;
  if (view.row[own] < row) return only_down;
  return no_keys;
}

Directions heading(const CpuView& view, std::size_t own, std::uint16_t target_screen, std::int32_t col,
                   std::int32_t row) {
  const std::uint16_t screen = view.screen[own];
  const std::int32_t x = view.x[own];
  const std::int32_t y = view.y[own];
  if (target_screen == screen) return on_same_screen(view, own, col, row);
  // A higher screen number leads up and a lower one down. The comparison is signed, so from screen
  // 3 a target of 5 leads up, while 65535 counts as -1 and leads down.
  if (static_cast<std::int16_t>(target_screen) >= static_cast<std::int16_t>(screen)) {
    if (y > 57) return only_up;
    return toward_passage(passage_search(view, screen, passage_up_words), x, only_up);
  }
  if (y < 38) return only_down;
  return toward_passage(passage_search(view, screen, passage_down_words), x, only_down);
}

Directions away_from_row(std::int32_t y) { return y < 44 ? only_down : only_up; }

// Ground that turns the vantor toward the viewer: the way out of an igloo, its arrival spot,
// the area in front of a door, and (at random) the rocks beside a passage it walks along.
std::optional<Directions> ground_reaction(CpuPlayer& cpu, const CpuView& view, const Directions& keys,
                                          std::uint32_t& random) {
  const std::uint16_t ground = view.ground[cpu.player];
  if (ground > last_ground_reacted_to) return std::nullopt;
  if (ground == ground_way_out || ground == ground_arrival || ground == ground_door_area) return only_down;
  const bool rock_on_left = (ground == 49 || ground == 51) && keys.left;
  const bool rock_on_right = (ground == 50 || ground == 52) && keys.right;
  // The draw comes last in the condition, so the random state moves on only when a rock lies on
  // the side being walked to. A threshold of 0 never turns the vantor.
  if ((rock_on_left || rock_on_right) && cpu_draw(random) < threshold_a(cpu, view)) return only_down;
  return std::nullopt;
}

bool dodges_hazard(CpuPlayer& cpu, const CpuView& view, const Directions& keys, std::uint32_t& random) {
  if (!keys.left && !keys.right) return false;
  const std::size_t own = cpu.player;
  // Only the low five bits are compared, so a cell of 0x2F counts as code 15.
  const std::uint8_t code = (keys.left ? view.cell_before[own] : view.cell_after[own]) & 0x1F;
  if (code == 15 || code == 21) {
    // The hatch cover: walking over it is only wanted when heading for the hatch itself.
    if (cpu.action == 3) return false;
    // Draws 0 to 240 dodge, which is 241 of 256 values; this branch leaves the dodge counter
    // alone.
    return cpu_draw(random) <= 240;
  }
  if (code < 13 || cpu.dodge_counter > max_dodge_counter) return false;
  // A draw equal to the threshold still dodges, unlike in ground_reaction.
  if (cpu_draw(random) > threshold_a(cpu, view)) return false;
  // Each dodge adds 5 and route_step takes 1 off per call, a net 4. Dodging on every call from 0
  // reaches 60 after 15 dodges; the 16th makes it 64, and four calls must then pass before the
  // next.
  cpu.dodge_counter = static_cast<std::uint16_t>(cpu.dodge_counter + 5);
  return true;
}

}  // namespace

std::uint8_t cpu_draw(std::uint32_t& random) {
  // The whole 32-bit state goes back to the caller though only its low byte is returned. The state
  // must not be 0, since xorshift maps 0 to itself.
  random ^= random << 13;
  random ^= random >> 17;
  random ^= random << 5;
  return static_cast<std::uint8_t>(random & 0xFF);
}

std::uint16_t threshold_a(const CpuPlayer& cpu, const CpuView& view) { return at_difficulty(view.threshold_a, cpu); }
std::uint16_t threshold_b(const CpuPlayer& cpu, const CpuView& view) { return at_difficulty(view.threshold_b, cpu); }

std::optional<std::int32_t> passage_search(const CpuView& view, std::uint16_t screen,
                                           std::span<const std::uint16_t> wanted) {
  if (screen > 19) return std::nullopt;
  // Two screens share one row of level words: 4 and 5 both read row 2.
  const std::size_t row = screen / 2;
  for (std::size_t column = level_columns; column-- > 0;) {
    const std::uint16_t word = view.level_words[row * level_columns + column];
    if (std::find(wanted.begin(), wanted.end(), word) != wanted.end()) return view.column_starts[column] + 11;
  }
  return std::nullopt;
}

Directions route_step(CpuPlayer& cpu, const CpuView& view, std::uint16_t target_screen, std::int32_t target_col,
                      std::int32_t target_row, std::uint32_t& random) {
  const std::size_t own = cpu.player;
  const std::uint16_t ground = view.ground[own];
  Directions keys = ground == ground_walk_on_a || ground == ground_walk_on_b
                        ? only_up
                        : heading(view, own, target_screen, target_col, target_row);
  // A blocked way comes first, so no draw is made on such a frame, and it overrides even the
  // ground that otherwise forces up.
  if (view.blocked[own] != 0) {
    keys = away_from_row(view.y[own]);
  } else if (const auto turned = ground_reaction(cpu, view, keys, random)) {
    keys = *turned;
  } else if (dodges_hazard(cpu, view, keys, random)) {
    keys = away_from_row(view.y[own]);
  }
  // Runs on every call, dodge or not, so that a counter above the limit falls back and dodging
  // resumes.
  if (cpu.dodge_counter > 0) --cpu.dodge_counter;
  return keys;
}

}  // namespace nivolt
