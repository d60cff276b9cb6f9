#pragma once
// The start-up check that the originals folder holds the supported release.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "originals/release_table.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// What the check read that the run needs again, so that it is read once.
struct VerifiedRelease {
  std::optional<Bytes> executable;  // vantor.exe as checked
};

// Checks the nine files in table order and stops at the first that fails, giving its
// message. Rows that are not pinned are only checked for being found and readable.
std::expected<VerifiedRelease, std::string> verify_originals(const std::filesystem::path& folder,
                                                             const ReleaseTable& table);

}  // namespace nivolt
