/*
 * Decides whether a run may give up its console or show message boxes, and sends its messages out.
 * The decisions are pure functions of their arguments, each with a wrapper that asks the system
 * for the missing facts. Reports go to standard error first, then to a replaceable box function.
 */
#include "app/console.hpp"

#include <atomic>
#include <cstdio>

#include <fmt/format.h>

namespace nivolt {

namespace {

// Never null, so it can be called unchecked.
std::atomic<MessageBoxShower> message_box_shower{&system_message_box};

}  // namespace

bool may_release_console(const ConsoleFacts& facts, bool verbose_on, bool play_only) {
  return !verbose_on && play_only && facts.attached_processes == 1 && facts.output_is_character_device &&
         facts.error_is_character_device;
}

// The system is asked about the console only when the two flags leave the answer open.
bool console_may_be_released(bool verbose_on, bool play_only) {
  if (verbose_on || !play_only) return false;
  return may_release_console(query_console(), verbose_on, play_only);
}

bool may_show_desktop_boxes(bool desktop_option, bool verbose_on, bool play_only, bool error_is_terminal) {
  return desktop_option && !verbose_on && play_only && !error_is_terminal;
}

bool desktop_boxes_wanted(bool desktop_option, bool verbose_on, bool play_only) {
  if (!desktop_option || verbose_on || !play_only) return false;
  return may_show_desktop_boxes(desktop_option, verbose_on, play_only, standard_error_is_terminal());
}

bool shows_boxes(const ConsoleMode& console) { return console.detached || console.desktop; }

// The exchange swaps and returns the old function in one step, so a caller can put it back later.
MessageBoxShower set_message_box_shower(MessageBoxShower shower) {
  return message_box_shower.exchange(shower != nullptr ? shower : &system_message_box);
}

void show_error_box(std::string_view text) { message_box_shower.load()("nivolt", text); }

void write_text(std::FILE* stream, std::string_view text) {
  if (!write_console_text(stream, text)) std::fwrite(text.data(), 1, text.size(), stream);
}

void report(const ConsoleMode& console, std::string_view text) { report2(console, text, text); }

// The flush comes before the box, since a modal box would otherwise hold back the text until it is
// closed.
void report2(const ConsoleMode& console, std::string_view console_text, std::string_view box_text) {
  print_text(stderr, "{}\n", console_text);
  std::fflush(stderr);
  if (shows_boxes(console)) show_error_box(box_text);
}

}  // namespace nivolt
