#include <cstdio>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "sandbox/sandbox.hpp"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--regions") {
    fmt::print("{}", nivolt::sandbox::regions_markdown());
    return 0;
  }
  if (argc != 2) {
    fmt::print(stderr, "usage: nivolt-sandbox OUTDIR\n       nivolt-sandbox --regions\n");
    return 2;
  }
  try {
    const auto written = nivolt::sandbox::write_game(argv[1]);
    if (!written) {
      fmt::print(stderr, "nivolt-sandbox: {}\n", written.error());
      return 1;
    }
  } catch (const std::exception& fault) {  // a fault of the generator itself
    fmt::print(stderr, "{}\n", fault.what());
    return 1;
  }
  return 0;
}
