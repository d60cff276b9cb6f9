#pragma once
// The start-up check that the originals folder holds the supported release.

#include <expected>
#include <filesystem>
#include <string>

#include "originals/release_table.hpp"

namespace nivolt {

// Checks the nine files in table order and stops at the first that fails, giving its
// message. Rows that are not pinned are only checked for being found and readable.
std::expected<void, std::string> verify_originals(const std::filesystem::path& folder, const ReleaseTable& table);

}  // namespace nivolt
