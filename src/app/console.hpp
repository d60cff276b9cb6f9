#pragma once
// The console the program was started with, the error box, and the two
// process-wide flags that start-up sets once and everything else only reads.

#include <atomic>
#include <string_view>

namespace nivolt {

// Verbose console lines (-v / --verbose).
extern std::atomic<bool> verbose;
// The console is ours alone and will be released before the window opens, so
// start-up failures must also be shown in a message box.
extern std::atomic<bool> console_detached;

// Whether this process owns a console of its own that it may release: only on
// a platform with a console to release, when the program was started on its own
// (double-clicked) with character-device output, not verbose, and play-only.
bool console_may_be_released(bool verbose_on, bool play_only);

// Hands the console back (a no-op where there is none to release).
void release_console();

// A modal box captioned "nivolt" with the error icon; nothing where boxes don't exist.
void show_error_box(std::string_view text);

// Text and a line end on standard error; also in the box when the console is detached.
void report(std::string_view text);
// The console text on standard error; the (friendlier) box text in the box when detached.
void report2(std::string_view console_text, std::string_view box_text);

}  // namespace nivolt
