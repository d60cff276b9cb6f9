#include "app/console.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "util/utf16.hpp"

namespace nivolt {

namespace {

bool is_character_device(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR;
}

}  // namespace

ConsoleFacts query_console() {
  // Room for four: all that matters is whether this process is alone on the console.
  DWORD processes[4];
  return ConsoleFacts{.attached_processes = GetConsoleProcessList(processes, 4),
                      .output_is_character_device = is_character_device(STD_OUTPUT_HANDLE),
                      .error_is_character_device = is_character_device(STD_ERROR_HANDLE)};
}

void release_console() { FreeConsole(); }

void prepare_standard_streams() {
  // Files and pipes get the same bytes as on other systems; the console shows a bare
  // line feed as a line end all the same.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

// Text goes to a console in UTF-16, which shows every letter whatever the console's code page;
// the code page itself is left as it was, since the console is shared with the prompt the
// program was started from.
bool write_console_text(std::FILE* stream, std::string_view text) {
  const intptr_t os_handle = ::_get_osfhandle(::_fileno(stream));
  const HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  // NUL is a character device too, but no console.
  if (os_handle == -1 || !GetConsoleMode(handle, &mode)) return false;
  std::fflush(stream);
  const std::wstring wide = utf16_from_utf8(text);
  // Older consoles take a limited amount at once.
  constexpr std::size_t piece = 8192;
  for (std::size_t done = 0; done < wide.size();) {
    DWORD length = static_cast<DWORD>(std::min(piece, wide.size() - done));
    // A letter written as two UTF-16 units is not cut in two.
    if (length > 1 && IS_HIGH_SURROGATE(wide[done + length - 1])) --length;
    DWORD written = 0;
    if (!WriteConsoleW(handle, wide.data() + done, length, &written, nullptr) || written == 0) return done != 0;
    done += written;
  }
  return true;
}

bool standard_error_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void system_message_box(std::string_view caption, std::string_view text) {
  const std::wstring wide_caption = utf16_from_utf8(caption);
  const std::wstring wide_text = utf16_from_utf8(text);
  MessageBoxW(nullptr, wide_text.c_str(), wide_caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace nivolt
