/*
 * Picks the folder the game is read from and words the messages that name it or say it is missing.
 * resolve_originals tries the command-line folders first, then a complete install in the per-user
 * data directory, then a checkout near the source tree; the first match wins and carries a label
 * that where_text prints. The environment and the source folder come in as arguments, so the
 * choice rests on them, the options and which files exist. The not-found messages list their
 * places from the same environment.
 */
#include "originals/data_dir.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "originals/find_release_file.hpp"
#include "originals/release_table.hpp"
#include "util/environment.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// The parent as a path library that treats the root and the empty path as having
// none; a trailing separator does not count as a component.
std::optional<std::filesystem::path> parent_of(std::filesystem::path path) {
  // For "/a/b/" parent_path would only take off the last separator, so that is done first. A bare
  // root has no relative part and is left alone.
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  if (!path.has_relative_path()) return std::nullopt;
  return path.parent_path();
}

}  // namespace

UserEnvironment read_user_environment() {
  return UserEnvironment{environment_variable("APPDATA"), environment_variable("HOME")};
}

std::optional<std::filesystem::path> environment_data_dir(const UserEnvironment& environment) {
  if (environment.appdata) return utf8_path(*environment.appdata) / "nivolt";
  if (environment.home) return utf8_path(*environment.home) / "nivolt";
  return std::nullopt;
}

std::optional<std::filesystem::path> per_user_data_dir(const std::optional<std::filesystem::path>& data_dir_option,
                                                       const UserEnvironment& environment) {
  if (data_dir_option) return *data_dir_option;
  return environment_data_dir(environment);
}

std::optional<std::filesystem::path> built_in_source_dir() {
#ifdef NIVOLT_SOURCE_DIR
  return std::filesystem::path(NIVOLT_SOURCE_DIR);
#else
  return std::nullopt;
#endif
}

std::filesystem::path development_originals_dir(const std::filesystem::path& source_dir) {
  // The parents are taken from the path's text: "/work/nivolt/cpp" gives
  // "/work/brimfrost/original/256". Where there are not two of them, as with "/cpp", whose parent
  // is the root, the "../.." stays in the path for the file system to resolve.
  std::filesystem::path base = source_dir / "../..";
  if (const auto parent = parent_of(source_dir)) {
    if (const auto grandparent = parent_of(*parent)) base = *grandparent;
  }
  return base / "brimfrost/original/256";
}

bool is_installed_data_dir(const std::filesystem::path& folder) {
  // One missing file is enough to say no, and resolve_originals then passes over a half-filled
  // folder and goes on to the development checkout.
  if (!regular_file_exists(folder / manifest_name)) return false;
  return std::ranges::all_of(release_file_names,
                             [&](std::string_view name) { return regular_file_exists(folder / name); });
}

std::optional<OriginalsLocation> resolve_originals(const std::optional<std::filesystem::path>& assets_option,
                                                   const std::optional<std::filesystem::path>& data_dir_option,
                                                   const UserEnvironment& environment,
                                                   const std::optional<std::filesystem::path>& source_dir) {
  if (data_dir_option) {
    // With --assets /a and --data-dir /d the folder is /a, but the label is still --data-dir.
    return OriginalsLocation{assets_option.value_or(*data_dir_option), std::string(from_data_dir_option)};
  }
  if (assets_option) return OriginalsLocation{*assets_option, std::string(from_assets_option)};
  if (const auto installed = environment_data_dir(environment); installed && is_installed_data_dir(*installed)) {
    return OriginalsLocation{*installed, std::string(from_installed_data_dir)};
  }
  if (!source_dir) return std::nullopt;
  // Only the first release file is looked for here; unlike an installed folder, a checkout needs
  // no manifest to be chosen.
  if (auto development = development_originals_dir(*source_dir);
      regular_file_exists(development / release_file_names[0])) {
    return OriginalsLocation{std::move(development), std::string(from_development_paths)};
  }
  return std::nullopt;
}

// Repeats are found by comparing text, so two spellings of one folder are both listed.
std::string places_looked_in(const UserEnvironment& environment, std::span<const std::filesystem::path> extra_paths) {
  std::vector<std::string> places;
  auto add = [&](const std::filesystem::path& path) {
    std::string text = path_text(path);
    if (std::ranges::find(places, text) == places.end()) places.push_back(std::move(text));
  };
  if (const auto data_dir = environment_data_dir(environment)) add(*data_dir);
  for (const auto& path : extra_paths) add(path);
  return fmt::format("{}", fmt::join(places, ", "));
}

std::string not_found_console_text(const UserEnvironment& environment,
                                   std::span<const std::filesystem::path> extra_paths) {
  return fmt::format(
      "Original game data not found.\n"
      "Run: {} --install <folder with your copy of Brimfrost>\n"
      "(looked in {})\n"
      "See docs/YOU-NEED-THE-ORIGINAL.md",
      program_name, places_looked_in(environment, extra_paths));
}

std::string not_found_box_text(const UserEnvironment& environment, std::span<const std::filesystem::path> extra_paths) {
  return fmt::format(
      "nivolt could not find the original game files.\n\n"
      "Run the nivolt installer again, or choose your game folder in it.\n\n"
      "(Looked in: {})",
      places_looked_in(environment, extra_paths));
}

// The spaces after "from:" make both values start in the same column.
std::string where_text(const OriginalsLocation& location) {
  return fmt::format("originals: {}\nfrom:      {}\n", path_text(location.folder), location.source);
}

}  // namespace nivolt
