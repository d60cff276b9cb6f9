#pragma once
// The informational lines of interactive play: printed only with verbose output on, to
// standard output or to whatever the caller collects them in.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace nivolt {

struct Narrator {
  bool verbose = false;
  std::function<void(std::string_view)> print;  // standard output when empty

  template <typename... Args>
  void say(fmt::format_string<Args...> format, Args&&... args) const {
    if (!verbose) return;
    const std::string line = fmt::format(format, std::forward<Args>(args)...);
    if (print) {
      print(line);
      return;
    }
    fmt::print("{}", line);
    std::fflush(stdout);
  }
};

}  // namespace nivolt
