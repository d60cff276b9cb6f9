#include "app/console.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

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

void system_message_box(std::string_view caption, std::string_view text) {
  const std::wstring wide_caption = utf16_from_utf8(caption);
  const std::wstring wide_text = utf16_from_utf8(text);
  MessageBoxW(nullptr, wide_text.c_str(), wide_caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace nivolt
