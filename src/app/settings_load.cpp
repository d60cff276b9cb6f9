/*
 * Resolves where the player's settings live, loads them, and writes a file of defaults on request.
 * Loading reads the bytes, hands them to the parser, and keeps three results apart: settings, no
 * file in the usual place, and an error message ready to print. Writing uses the same path lookup,
 * so a later run with the same options reads the file just written. It claims the name on disk
 * before filling it, and turns each failure into an exit status.
 */
#include "app/settings_load.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>

#include "app/console.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int status_refused = 2;
constexpr int status_not_written = 4;

// Looks at the name itself without following a link, so a link whose target is gone does not count
// as missing: load_settings then reports a read error instead of silently using the defaults. The
// error_code overload keeps a failed look from throwing.
bool is_missing(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return status.type() == std::filesystem::file_type::not_found;
}

// Takes the name for a new file, failing when anything is there already, so that a file the
// player made meanwhile is never replaced; 0 or an errno value.
int claim_new_file(const std::filesystem::path& path) {
  // O_EXCL makes the check and the creation one step; a separate check beforehand would leave a
  // gap in which another program could create the file.
  const int fd = open_native(path, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

}  // namespace

std::optional<std::filesystem::path> settings_path(const Options& options, const UserEnvironment& environment) {
  if (options.config) return utf8_path(*options.config);
  const auto folder = per_user_data_dir(as_path(options.data_dir), environment);
  if (!folder) return std::nullopt;
  return *folder / settings_file_name;
}

std::expected<std::optional<Settings>, std::string> load_settings(const std::filesystem::path& path, bool named) {
  auto bytes = read_file(path);
  if (!bytes) {
    if (!is_missing(path))
      return std::unexpected(fmt::format("nivolt: cannot read the settings file {}", bytes.error()));
    if (!named) return std::nullopt;
    return std::unexpected(fmt::format(
        "nivolt: {}: no such settings file (`nivolt --config FILE --write-config` writes one with the defaults)",
        path_text(path)));
  }
  // The view borrows from `bytes`, which must outlive the parse.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto settings = parse_settings(text, path_text(path));
  if (!settings) return std::unexpected(std::move(settings.error()));
  return std::optional<Settings>(std::move(*settings));
}

int run_write_config(const Options& options, const UserEnvironment& environment) {
  const auto path = settings_path(options, environment);
  if (!path) {
    print_text(stderr,
               "nivolt: no per-user data directory ($HOME is not set): pass --config FILE or --data-dir DIR to "
               "choose where the settings go\n");
    return status_refused;
  }
  // Only the per-user place gets its folders made here; a path given with --config is used as it
  // stands.
  if (!options.config && path->has_parent_path()) {
    if (auto made = create_folders(path->parent_path()); !made) {
      print_text(stderr, "{}\n", made.error());
      return status_not_written;
    }
  }
  const bool claimed = !options.replace_config;
  if (claimed) {
    if (const int error = claim_new_file(*path); error != 0) {
      if (error == EEXIST) {
        print_text(stderr,
                   "nivolt: {} exists already, and nivolt does not write over it; `--replace-config` replaces it "
                   "with the defaults\n",
                   path_text(*path));
        return status_refused;
      }
      print_text(stderr, "{}\n", path_error(*path, error));
      return status_not_written;
    }
  }
  if (auto written = write_file(*path, default_settings_text()); !written) {
    // Only the file claimed above is removed. Left behind, it would make the next --write-config
    // stop at EEXIST. Under --replace-config nothing was claimed, so the player's earlier file is
    // not deleted here.
    if (claimed) {
      std::error_code ignored;
      std::filesystem::remove(*path, ignored);
    }
    print_text(stderr, "{}\n", written.error());
    return status_not_written;
  }
  print_text(stdout, "nivolt: wrote the default settings to {}\n", path_text(*path));
  return 0;
}

}  // namespace nivolt
