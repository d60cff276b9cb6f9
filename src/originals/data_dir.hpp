#pragma once
// Where the game files live: the per-user data directory the installer fills, and the
// folder this run reads the game from, with a label saying why that folder was chosen.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nivolt {

// The two variables the per-user data directory is derived from; a set but empty
// variable is a present, empty string.
struct UserEnvironment {
  std::optional<std::string> appdata;
  std::optional<std::string> home;
};

UserEnvironment read_user_environment();

// The labels of where the originals folder came from.
inline constexpr std::string_view from_data_dir_option = "--data-dir";
inline constexpr std::string_view from_assets_option = "--assets";
inline constexpr std::string_view from_installed_data_dir = "installed data dir";
inline constexpr std::string_view from_development_paths = "development paths";

struct OriginalsLocation {
  std::filesystem::path folder;
  std::string source;  // one of the labels above
};

// The per-user data directory from the environment alone: APPDATA, else HOME, joined with
// "nivolt"; none when neither is set. Nothing is created or checked.
std::optional<std::filesystem::path> environment_data_dir(const UserEnvironment& environment);

// --data-dir as given when present, else the environment's directory.
std::optional<std::filesystem::path> per_user_data_dir(const std::optional<std::filesystem::path>& data_dir_option,
                                                       const UserEnvironment& environment);

// The source tree this program was built from; none in a packaged build, which must not
// look for game files beside the tree it was built in.
std::optional<std::filesystem::path> built_in_source_dir();

// A checkout of the game files kept beside the source tree: two levels up from the
// source folder, then "brimfrost/original/256".
std::filesystem::path development_originals_dir(const std::filesystem::path& source_dir);

// Holds the manifest and all nine release files as regular files under their listed names.
bool is_installed_data_dir(const std::filesystem::path& folder);

// --data-dir (with --assets, if given, as the folder), else --assets, else the installed
// per-user data directory, else the development checkout (when there is a source folder).
// The options' folders are taken as they are; none when nothing matches.
std::optional<OriginalsLocation> resolve_originals(
    const std::optional<std::filesystem::path>& assets_option,
    const std::optional<std::filesystem::path>& data_dir_option, const UserEnvironment& environment,
    const std::optional<std::filesystem::path>& source_dir = built_in_source_dir());

// The environment's data directory, then each extra path, without repeats, joined by ", ".
std::string places_looked_in(const UserEnvironment& environment,
                             std::span<const std::filesystem::path> extra_paths = {});

// The four lines for the console, separated by line ends, with no line end after the last.
std::string not_found_console_text(const UserEnvironment& environment,
                                   std::span<const std::filesystem::path> extra_paths = {});

// The text of the message box shown when the program has no console of its own.
std::string not_found_box_text(const UserEnvironment& environment,
                               std::span<const std::filesystem::path> extra_paths = {});

// The answer of --where: two lines, each ended by a line end.
std::string where_text(const OriginalsLocation& location);

}  // namespace nivolt
