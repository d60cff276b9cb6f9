#include "app/arguments.hpp"

#include <windows.h>

#include <shellapi.h>

#include <fmt/format.h>

#include "util/utf16.hpp"

namespace nivolt {

// The narrow argv holds the arguments in the system's code page, which loses
// letters; the wide command line has them all.
std::expected<std::vector<std::string>, std::string> program_arguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::unexpected(std::string("the command line cannot be read"));
  std::vector<std::string> args;
  std::string failure;
  for (int i = 1; i < count && failure.empty(); ++i) {
    if (auto text = utf8_from_utf16(wide[i])) {
      args.push_back(std::move(*text));
    } else {
      failure = fmt::format("argument {} is not valid UTF-16 text", i);
    }
  }
  LocalFree(wide);
  if (!failure.empty()) return std::unexpected(failure);
  return args;
}

}  // namespace nivolt
