#include "app/console.hpp"

#include <unistd.h>

namespace nivolt {

// No console to release, and no message box of the system's own: the program's entry puts
// SDL's in its place.
ConsoleFacts query_console() { return {}; }
void release_console() {}
void prepare_standard_streams() {}
bool write_console_text(std::FILE*, std::string_view) { return false; }
bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }
void system_message_box(std::string_view, std::string_view) {}

}  // namespace nivolt
