#pragma once
// Finding and reading the settings file for interactive play, and writing its defaults.
// nivolt keeps to one file of the player's: it reads it and writes it only when asked to.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/settings_file.hpp"
#include "originals/data_dir.hpp"

namespace nivolt {

// --config FILE, else nivolt.toml in the per-user data directory (--data-dir, else
// $APPDATA/nivolt, else $HOME/nivolt); none when there is no such directory.
std::optional<std::filesystem::path> settings_path(const Options& options, const UserEnvironment& environment);

// Reads and checks the settings. A file missing from the usual place is no settings at all;
// one named with --config (`named`) must be there. The error is the whole message.
std::expected<std::optional<Settings>, std::string> load_settings(const std::filesystem::path& path, bool named);

// --write-config and --replace-config: writes the default settings to the settings path.
// --write-config leaves an existing file alone (status 2); a failed write is status 4.
int run_write_config(const Options& options, const UserEnvironment& environment);

}  // namespace nivolt
