/*
 * Turns the command line into a single generator run and its result into an exit status. One plain
 * argument names the folder for the game; the dashed forms choose pictures, icons, a Windows icon
 * or the region listing. Failures returned as values pass through report, while exceptions from
 * the generators reach the handler at the end.
 */
#include <cstdio>
#include <exception>
#include <string_view>

#include <fmt/format.h>

#include "sandbox/sandbox.hpp"
#include "util/files.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: nivolt-sandbox OUTDIR\n"
    "       nivolt-sandbox --pictures OUTDIR\n"
    "       nivolt-sandbox --icons OUTDIR\n"
    "       nivolt-sandbox --windows-icon FILE\n"
    "       nivolt-sandbox --regions\n";

int report(const std::expected<void, std::string>& written) {
  if (written) return 0;
  fmt::print(stderr, "nivolt-sandbox: {}\n", written.error());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--regions") {
    fmt::print("{}", nivolt::sandbox::regions_markdown());
    return 0;
  }
  const bool pictures = argc == 3 && first == "--pictures";
  const bool icons = argc == 3 && first == "--icons";
  const bool windows_icon = argc == 3 && first == "--windows-icon";
  // A lone argument starting with two dashes is refused, so "--icons" without its folder prints
  // the usage and returns 2 instead of becoming OUTDIR.
  if (!pictures && !icons && !windows_icon && (argc != 2 || first.starts_with("--"))) {
    fmt::print(stderr, "{}", kUsage);
    return 2;
  }
  try {
    if (icons) return report(nivolt::sandbox::write_icons(argv[2]));
    if (windows_icon) return report(nivolt::write_file(argv[2], nivolt::sandbox::make_windows_icon()));
    return report(pictures ? nivolt::sandbox::write_pictures(argv[2]) : nivolt::sandbox::write_game(argv[1]));
  } catch (const std::exception& fault) {  // a fault of the generator itself
    fmt::print(stderr, "{}\n", fault.what());
    return 1;
  }
}
