#pragma once
// The console the program was started with, the error box, and how a run talks
// to the user through them.

#include <cstdio>
#include <string_view>

#include <fmt/format.h>

namespace nivolt {

// Decided once by start-up and handed to the modes of the run.
struct ConsoleMode {
  bool verbose = false;  // -v / --verbose: tell what happens as it happens
  // The console is ours alone and will be released before the window opens, so
  // start-up failures must also be shown in a message box.
  bool detached = false;
  // Started from the desktop entry (--desktop), where nobody reads standard error: failures are
  // also shown in a message box. The console, if any, stays.
  bool desktop = false;
};

// Whether failures of this run are also shown in a message box.
bool shows_boxes(const ConsoleMode& console);

// What start-up learns about the console the program was started with. Where
// there is no console to release, nothing is attached.
struct ConsoleFacts {
  unsigned attached_processes = 0;  // processes sharing the console, this one included
  bool output_is_character_device = false;
  bool error_is_character_device = false;
};

ConsoleFacts query_console();

// Whether this process owns a console of its own that it may release: started on
// its own (double-clicked, the only process on its console) with character-device
// output, not verbose, and play-only.
bool may_release_console(const ConsoleFacts& facts, bool verbose_on, bool play_only);
bool console_may_be_released(bool verbose_on, bool play_only);

// Whether a start marked as from the desktop entry shows its failures in boxes: only when playing,
// not verbose, and with standard error no terminal (a person who typed the command reads it there).
bool may_show_desktop_boxes(bool desktop_option, bool verbose_on, bool play_only, bool error_is_terminal);
bool desktop_boxes_wanted(bool desktop_option, bool verbose_on, bool play_only);

// Whether standard error is a terminal (a console on Windows) that a person reads.
bool standard_error_is_terminal();

// Hands the console back (a no-op where there is none to release).
void release_console();

// Standard output and error carry the program's bytes unchanged (no line-end translation).
void prepare_standard_streams();

// Text on standard output or error. A Windows console is written in UTF-16, so every letter shows
// (text that is not valid UTF-8 shows U+FFFD); files, pipes and other systems get the bytes.
void write_text(std::FILE* stream, std::string_view text);

template <typename... T>
void print_text(std::FILE* stream, fmt::format_string<T...> format, T&&... args) {
  write_text(stream, fmt::vformat(format, fmt::make_format_args(args...)));
}

// Writes the text to the stream when it is a console that takes text as such (Windows); false
// where it is not, and nothing was written.
bool write_console_text(std::FILE* stream, std::string_view text);

// Shows a message box. The system's own is modal; tests put a recorder in its place.
using MessageBoxShower = void (*)(std::string_view caption, std::string_view text);
void system_message_box(std::string_view caption, std::string_view text);
// Installs `shower` (nullptr: the system's own) and gives back the one it replaced.
MessageBoxShower set_message_box_shower(MessageBoxShower shower);

// A box captioned "nivolt" with the error icon; nothing where boxes don't exist.
void show_error_box(std::string_view text);

// Text and a line end on standard error; also in the box when the run shows boxes.
void report(const ConsoleMode& console, std::string_view text);
// The console text on standard error; the (friendlier) box text in the box when the run shows boxes.
void report2(const ConsoleMode& console, std::string_view console_text, std::string_view box_text);

}  // namespace nivolt
