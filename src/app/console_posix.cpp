#include "app/console.hpp"

namespace nivolt {

// No console to release and no message boxes here.
ConsoleFacts query_console() { return {}; }
void release_console() {}
void prepare_standard_streams() {}
bool write_console_text(std::FILE*, std::string_view) { return false; }
void system_message_box(std::string_view, std::string_view) {}

}  // namespace nivolt
