#include <cstdio>

#include <fmt/format.h>

#include "sandbox/sandbox.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: nivolt-sandbox OUTDIR\n");
    return 2;
  }
  const auto written = nivolt::sandbox::write_game(argv[1]);
  if (!written) {
    fmt::print(stderr, "nivolt-sandbox: {}\n", written.error());
    return 1;
  }
  return 0;
}
