/*
 * Drives the online menu as a plain state machine, with no window and no network. Each snapshot
 * goes through menu_input, which updates the page, address and note in the menu and returns a
 * request for the caller to carry out. menu_overlay turns the same state into the lines to show.
 */
#include "frontend/online_menu.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace nivolt {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

InputSnapshot typed(std::string text) { return InputSnapshot{.typed = std::move(text)}; }
InputSnapshot pressed(std::initializer_list<std::string_view> names) { return InputSnapshot{.pressed = names}; }

TEST(OnlineMenu, HHostsJOpensTheAddressAndEscapeStepsBackOnePageAtATime) {
  OnlineMenu menu{.port = 7620};
  EXPECT_EQ(menu_input(menu, typed("x")), MenuRequest::none);
  EXPECT_EQ(menu_input(menu, typed("H")), MenuRequest::host);
  EXPECT_EQ(menu.page, MenuPage::hosting);
  EXPECT_THAT(menu_overlay(menu).lines, Contains("hosting on UDP port 7620"));
  EXPECT_EQ(menu_input(menu, typed("j")), MenuRequest::none) << "letters do nothing while hosting";
  EXPECT_EQ(menu_input(menu, pressed({"escape"})), MenuRequest::stop_hosting);
  EXPECT_EQ(menu.page, MenuPage::choose);
  // The first j opens the page; the second, in the same snapshot, is dropped with it.
  EXPECT_EQ(menu_input(menu, typed("jj")), MenuRequest::none);
  EXPECT_EQ(menu.page, MenuPage::address);
  EXPECT_EQ(menu.address, "") << "the letter that opened the page is not typed into it";
  EXPECT_EQ(menu_input(menu, pressed({"escape"})), MenuRequest::none);
  EXPECT_EQ(menu.page, MenuPage::choose);
  EXPECT_EQ(menu_input(menu, pressed({"escape"})), MenuRequest::close);
}

TEST(OnlineMenu, TheAddressTakesAddressCharactersOnlyAndBackspaceAndReturnJoins) {
  OnlineMenu menu{.page = MenuPage::address, .address = "old.example"};
  // The address has 11 characters, so eight presses leave the first three.
  for (int i = 0; i < 8; ++i) menu_input(menu, pressed({"backspace"}));
  EXPECT_EQ(menu.address, "old");
  menu.address.clear();
  EXPECT_EQ(menu_input(menu, pressed({"return"})), MenuRequest::none) << "nothing to join";
  // The space, slash, semicolon and dollar sign are dropped one by one; the characters around them
  // are kept.
  menu_input(menu, typed("[::1]:7 620/;x%$"));
  EXPECT_EQ(menu.address, "[::1]:7620x%");
  // Twelve characters are already there, so typing stops at the limit partway through the nines.
  menu_input(menu, typed(std::string(300, '9')));
  EXPECT_EQ(menu.address.size(), max_address_length);
  const Overlay shown = menu_overlay(menu);
  for (const std::string& line : shown.lines) EXPECT_LE(line.size(), overlay_columns) << line;
  // The underscore marks the typing position after the last character, so seeing it shows that the
  // line was cut at the front.
  EXPECT_THAT(shown.lines, Contains(HasSubstr("999_"))) << "a long address shows its end";
  menu.address = "203.0.113.20:7621";
  EXPECT_EQ(menu_input(menu, pressed({"return"})), MenuRequest::join);
  // The menu changes page by itself when it asks to join; the caller does not set it.
  EXPECT_EQ(menu.page, MenuPage::joining);
}

TEST(OnlineMenu, AProblemIsShownUntilTheNextKey) {
  OnlineMenu menu{.page = MenuPage::address, .address = "nowhere", .note = "no answer from nowhere:7620"};
  EXPECT_THAT(menu_overlay(menu).lines, Contains(HasSubstr("no answer from nowhere")));
  // An empty snapshot must not count as a key, or the note would vanish on the next poll, before
  // it could be read.
  menu_input(menu, InputSnapshot{});
  EXPECT_FALSE(menu.note.empty()) << "a poll with nothing in it leaves it";
  menu_input(menu, typed("x"));
  EXPECT_TRUE(menu.note.empty());
}

}  // namespace
}  // namespace nivolt
