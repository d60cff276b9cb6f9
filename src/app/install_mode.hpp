#pragma once
// `--install FOLDER`: check the user's copy, copy it into the per-user data
// directory and list what was installed.

#include "app/options.hpp"
#include "originals/data_dir.hpp"
#include "originals/release_table.hpp"

namespace nivolt {

// Returns the exit status: 0 installed, 2 no data directory, 3 the installer failed.
int run_install_mode(const Options& options, const UserEnvironment& environment, const ReleaseTable& table);

}  // namespace nivolt
