/*
 * Walks the release table, finds and reads each row's file in the folder, and compares its size
 * and SHA-256 with the pinned values. The first failure ends the walk and its message goes
 * unchanged to the caller, so later rows are not looked at. Each file's bytes are dropped after
 * its row, except the executable's, which are moved into the result.
 */
#include "originals/verification.hpp"

#include <fmt/format.h>

#include "originals/executable_image.hpp"
#include "originals/find_release_file.hpp"
#include "util/files.hpp"
#include "util/sha256.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

// Starts with a space because callers append it directly after a full stop.
std::string again_hint() { return fmt::format(" Run {} --install <your game folder> again.", program_name); }

std::string missing_message(const std::filesystem::path& folder, const ReleaseFile& file) {
  // Without a pinned size there is no size to promise.
  if (!is_pinned(file)) {
    return fmt::format("{}: {} is missing (the supported release has it).{}", path_text(folder), file.name,
                       again_hint());
  }
  return fmt::format("{}: {} is missing (the supported release has it, {} bytes).{}", path_text(folder), file.name,
                     file.size, again_hint());
}

// The file's bytes when it passes.
std::expected<Bytes, std::string> check_file(const std::filesystem::path& folder, const ReleaseFile& file) {
  const auto found = find_release_file(folder, file.name);
  if (!found) return std::unexpected(missing_message(folder, file));
  auto bytes = read_file(*found);
  if (!bytes) return std::unexpected(fmt::format("{}.{}", bytes.error(), again_hint()));
  // An unpinned row passes here whatever its content, before any hashing.
  if (!is_pinned(file)) return bytes;

  // Computed before the size test because the size message quotes the digest too.
  const std::string digest = sha256_hex(*bytes);
  if (bytes->size() != file.size) {
    return std::unexpected(
        fmt::format("{}: {} is not the supported release of Brimfrost (size {}, expected {}; sha256 {}).{}",
                    path_text(folder), file.name, bytes->size(), file.size, digest, again_hint()));
  }
  // Sizes are equal from here on, so only the two digests tell the files apart in this message.
  if (digest != file.sha256) {
    return std::unexpected(fmt::format(
        "{}: {} is not the supported release of Brimfrost (size {}, expected {}; sha256 {}, expected {}).{}",
        path_text(folder), file.name, bytes->size(), file.size, digest, file.sha256, again_hint()));
  }
  return bytes;
}

}  // namespace

std::expected<VerifiedRelease, std::string> verify_originals(const std::filesystem::path& folder,
                                                             const ReleaseTable& table) {
  VerifiedRelease verified;
  for (const ReleaseFile& file : table) {
    auto checked = check_file(folder, file);
    if (!checked) return std::unexpected(std::move(checked.error()));
    // The optional stays empty when no row of the table bears this name, even though the check
    // succeeds.
    if (file.name == executable_name) verified.executable = std::move(*checked);
  }
  return verified;
}

}  // namespace nivolt
