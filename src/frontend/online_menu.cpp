/*
 * Turns one poll of keys into a page change and a request, and draws the current page as lines of
 * text. menu_input hands the poll to the rules of the page on show; opening the port and
 * connecting are left to the caller, which learns of them from the returned request. menu_overlay
 * reads the same OnlineMenu and changes nothing in it.
 */
#include "frontend/online_menu.hpp"

#include <cctype>

#include <fmt/format.h>

namespace nivolt {

namespace {

// At most this many of the machine's addresses are listed.
constexpr std::size_t addresses_shown = 6;

MenuRequest choose_input(OnlineMenu& menu, const InputSnapshot& input) {
  if (was_pressed(input, key_name::escape)) return MenuRequest::close;
  // The first H or J decides and the rest of the typed text is dropped, so "j1" opens the address
  // page without adding the 1.
  for (const char c : input.typed) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == 'h') {
      menu.page = MenuPage::hosting;
      return MenuRequest::host;
    }
    if (lower == 'j') {
      menu.page = MenuPage::address;
      return MenuRequest::none;
    }
  }
  return MenuRequest::none;
}

MenuRequest address_input(OnlineMenu& menu, const InputSnapshot& input) {
  if (was_pressed(input, key_name::escape)) {
    menu.page = MenuPage::choose;
    return MenuRequest::none;
  }
  // Backspaces are applied before the typed characters, whatever their order within the poll: with
  // "ab" in the field, a Backspace and a c give "ac".
  for (const std::string_view name : input.pressed) {
    if (name == key_name::backspace && !menu.address.empty()) menu.address.pop_back();
  }
  for (const char c : input.typed) {
    if (address_character(c) && menu.address.size() < max_address_length) menu.address.push_back(c);
  }
  // Space and Return both report as Return; a space is never part of an address.
  if (was_pressed(input, key_name::enter) && !menu.address.empty()) {
    menu.page = MenuPage::joining;
    return MenuRequest::join;
  }
  return MenuRequest::none;
}

}  // namespace

bool address_character(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '.' || c == ':' || c == '[' || c == ']' || c == '-' || c == '%';
}

MenuRequest menu_input(OnlineMenu& menu, const InputSnapshot& input) {
  const bool acted = !input.pressed.empty() || !input.typed.empty();
  MenuRequest request = MenuRequest::none;
  std::string note = menu.note;
  switch (menu.page) {
    case MenuPage::choose:
      request = choose_input(menu, input);
      break;
    case MenuPage::hosting:
      if (was_pressed(input, key_name::escape)) {
        menu.page = MenuPage::choose;
        request = MenuRequest::stop_hosting;
      }
      break;
    case MenuPage::address:
      request = address_input(menu, input);
      break;
    case MenuPage::joining:
      // No key leaves this page, Escape included; the caller has to change the page when the
      // attempt ends.
      break;
  }
  // A pressed key or typed character clears the note that stood before the poll; a poll with
  // neither leaves it on show.
  if (acted && note == menu.note) menu.note.clear();
  return request;
}

Overlay menu_overlay(const OnlineMenu& menu) {
  Overlay overlay;
  auto& lines = overlay.lines;
  switch (menu.page) {
    case MenuPage::choose:
      lines = {"play online", "", "H  host a game here", "J  join a game", "Escape  back to the selector"};
      break;
    case MenuPage::hosting:
      lines = {fmt::format("hosting on UDP port {}", menu.port), "waiting for the other player", "",
               "they join one of this machine's addresses:"};
      for (std::size_t i = 0; i < menu.local_addresses.size() && i < addresses_shown; ++i)
        lines.push_back("  " + menu.local_addresses[i]);
      if (menu.local_addresses.empty()) lines.emplace_back("  (none found)");
      lines.emplace_back("Escape stops hosting");
      break;
    case MenuPage::address:
      lines = {"join a game: the host's address", "(name or IP, then :port if not the usual)", "",
               "> " + menu.address + "_", "", "Return joins, Escape goes back"};
      break;
    case MenuPage::joining:
      lines = {"joining " + menu.address, "(up to 10 s)"};
      break;
  }
  if (!menu.note.empty()) {
    lines.emplace_back("");
    for (std::string& line : wrap_overlay_text(menu.note)) lines.push_back(std::move(line));
  }
  // A long address scrolls: its end stays in sight.
  for (std::string& line : lines) {
    // The cut is made at the front: an address line three characters over the width loses its
    // first three, the "> " prompt among them.
    if (line.size() > overlay_columns) line = line.substr(line.size() - overlay_columns);
  }
  return overlay;
}

}  // namespace nivolt
