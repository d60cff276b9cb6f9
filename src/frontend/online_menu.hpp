#pragma once
// The online menu over the setup selector (F3): host a game, or type the address of one to
// join. Pure: the window's input in, the overlay's lines and what the player asked for out.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/overlay.hpp"
#include "frontend/window.hpp"

namespace nivolt {

inline constexpr std::size_t max_address_length = 100;

enum class MenuPage : std::uint8_t { choose, hosting, address, joining };

struct OnlineMenu {
  MenuPage page = MenuPage::choose;
  std::string address{};  // as typed; starts as the last address joined
  std::uint16_t port = 0;
  std::vector<std::string> local_addresses{};
  std::string note{};  // the last problem, shown under the page until the next key
};

enum class MenuRequest : std::uint8_t {
  none,
  close,         // Escape on the first page
  host,          // H: open the port and wait
  stop_hosting,  // Escape while waiting
  join,          // Return on the address
};

// Whether the character may be typed into an address: letters, digits and . : [ ] - %.
bool address_character(char c);

// Acts on one poll of the window.
MenuRequest menu_input(OnlineMenu& menu, const InputSnapshot& input);

// What the overlay shows for the menu.
Overlay menu_overlay(const OnlineMenu& menu);

}  // namespace nivolt
