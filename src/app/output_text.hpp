#pragma once
// Text the round runner collects in memory for a whole run and writes out at the end: a long
// trace is tens of megabytes.

#include <cstddef>
#include <string>

namespace nivolt {

// Makes room for `bytes` of text up front. Where the system allows it, the room is backed by
// large pages: filling fresh memory page by page otherwise costs more than formatting the text.
void reserve_output(std::string& text, std::size_t bytes);

}  // namespace nivolt
