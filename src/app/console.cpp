#include "app/console.hpp"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nivolt {

std::atomic<bool> verbose{false};
std::atomic<bool> console_detached{false};

#ifdef _WIN32

namespace {

bool is_character_device(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR;
}

std::wstring widen(std::string_view text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

bool console_may_be_released(bool verbose_on, bool play_only) {
  if (verbose_on || !play_only) return false;
  DWORD processes[4];
  if (GetConsoleProcessList(processes, 4) != 1) return false;
  return is_character_device(STD_OUTPUT_HANDLE) && is_character_device(STD_ERROR_HANDLE);
}

void release_console() { FreeConsole(); }

void show_error_box(std::string_view text) {
  const std::wstring wide_text = widen(text);
  MessageBoxW(nullptr, wide_text.c_str(), L"nivolt", MB_OK | MB_ICONERROR);
}

#else

bool console_may_be_released(bool, bool) { return false; }
void release_console() {}
void show_error_box(std::string_view) {}

#endif

void report(std::string_view text) {
  fmt::print(stderr, "{}\n", text);
  std::fflush(stderr);
  if (console_detached) show_error_box(text);
}

void report2(std::string_view console_text, std::string_view box_text) {
  fmt::print(stderr, "{}\n", console_text);
  std::fflush(stderr);
  if (console_detached) show_error_box(box_text);
}

}  // namespace nivolt
