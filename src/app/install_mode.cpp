/*
 * Runs one install from start to exit status: it settles the target folder, announces the check,
 * hands the copying to install_originals and prints what the returned record lists. Each failure
 * goes to stderr and ends the run with its own status. The options must hold an install folder, as
 * it is read without a test.
 */
#include "app/install_mode.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/notices.hpp"
#include "originals/installer.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

void print_listing(const InstalledRecord& record) {
  print_text(stdout, "\ninstalled into {}\n", path_text(record.data_dir));
  print_text(stdout, "copied {} file(s) and wrote {}:\n", record.files.size(), manifest_name);
  for (const InstalledFile& file : record.files) print_text(stdout, "  {:<12} {:>7} B\n", file.name, file.size);
  print_text(stdout,
             "\nnivolt now draws the intro, the selector and the round from these files. Run `{}` with no arguments.\n",
             program_name);
}

}  // namespace

int run_install_mode(const Options& options, const UserEnvironment& environment, const ReleaseTable& table) {
  const std::optional<std::filesystem::path> data_dir_option =
      options.data_dir ? std::optional<std::filesystem::path>(utf8_path(*options.data_dir)) : std::nullopt;
  const auto data_dir = per_user_data_dir(data_dir_option, environment);
  if (!data_dir) {
    print_text(stderr, "no per-user data directory ($HOME is not set): pass --data-dir DIR to choose one\n");
    return 2;
  }
  const std::filesystem::path source = utf8_path(*options.install);
  print_text(stdout, "checking {} against Brimfrost (256-colour CGA)\n", path_text(source));
  if (!is_pinned(table)) print_release_not_pinned_notice();
  // Puts the notices out before the installer works, so they come ahead of its error on stderr
  // even when stdout is buffered.
  std::fflush(stdout);

  const auto installed = install_originals(source, *data_dir, table);
  if (!installed) {
    print_text(stderr, "{}\n", installed.error());
    return 3;
  }
  print_listing(*installed);
  return 0;
}

}  // namespace nivolt
