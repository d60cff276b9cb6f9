/*
 * Turns a computer player's view and its decision into single lines of text with a fixed field
 * order. Nothing here changes the view or the player. view_line writes its nested values through
 * link_text and pair_text, while cpu_line spells the keys through key_letters.
 */
#include "cpu/diagnostic_lines.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace nivolt {
namespace {

std::string link_text(const Link& link) {
  // Doubled braces are fmt's escape for one literal brace.
  return fmt::format("Link {{ used: {}, screen: {}, row: {}, col: {} }}", link.used, link.screen, unsigned{link.row},
                     unsigned{link.col});
}

template <typename T>
std::string pair_text(const Pair<T>& pair) {
  return fmt::format("[{}, {}]", pair[0], pair[1]);
}

}  // namespace

std::string key_letters(const VantorKeys& keys) {
  std::string letters = "UDLRF";
  for (std::size_t k = 0; k < letters.size(); ++k) {
    // Letters and keys share their order, so only the letter at the same index is blanked: up and
    // fire alone give "U---F".
    if (!keys[k]) letters[k] = '-';
  }
  return letters;
}

std::string view_line(const CpuView& view, std::size_t player) {
  // Only the lowest bit counts, which keeps the index at 0 or 1: a player of 3 reads index 1 and
  // prints as 2.
  const std::size_t i = player & 1u;
  std::string links = "[";
  for (std::size_t k = 0; k < view.links.size(); ++k) {
    if (k > 0) links += ", ";
    links += link_text(view.links[k]);
  }
  links += "]";
  return fmt::format(
      "view {}: anim {} frozen {} ground {} cell {:#04x} carried {} x {} y {} screen {} col {} row {} visitors {} "
      "sink {} mask {:#06x} clock {} fires {} kit {:#06x} heat {} trap {} cursor {} latch {} blocked {} links {}",
      i + 1, unsigned{view.anim[i]}, view.frozen[i], view.ground[i], unsigned{view.cell[i]}, view.carried[i], view.x[i],
      view.y[i], view.screen[i], view.col[i], view.row[i], pair_text(view.visitors), pair_text(view.sink), view.mask,
      view.clock, view.fires, view.kit[i], view.heat[i], unsigned{view.trap[i]}, view.cursor[i],
      unsigned{view.latch[i]}, unsigned{view.blocked[i]}, links);
}

std::string cpu_line(const CpuPlayer& cpu, const VantorKeys& keys) {
  return fmt::format("cpu {} keys {} action {} intents [{}] countdown {} slot {} found {:#04x}", (cpu.player & 1u) + 1,
                     key_letters(keys), cpu.action, fmt::join(cpu.intents, ", "), cpu.countdown, cpu.slot, cpu.found);
}

}  // namespace nivolt
