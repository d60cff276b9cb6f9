/*
 * Turns the rows of release_table.inc into the ReleaseTable that the program checks files against.
 * The rows are validated at compile time, then copied into owning strings when
 * built_in_release_table is first called. An empty digest is what marks a row as unpinned.
 */
#include "originals/release_table.hpp"

#include <algorithm>

namespace nivolt {

namespace {

struct Row {
  std::string_view name;
  std::uint64_t size;
  std::string_view sha256;
};

constexpr Row kRows[] = {
#include "originals/release_table.inc"
};

constexpr bool is_digest_text(std::string_view digest) {
  return digest.size() == 64 &&
         std::ranges::all_of(digest, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A hand-edited table fails the build rather than refusing every user's copy.
constexpr bool rows_are_well_formed() {
  // Checked first, so the loop below cannot index past the end of a short table.
  if (std::size(kRows) != release_file_count) return false;
  // Row 0 decides for the whole table. If it is pinned, a later row with an empty digest fails, as
  // its length is 0 and not 64.
  const bool pinned = !kRows[0].sha256.empty();
  for (std::size_t i = 0; i < release_file_count; ++i) {
    if (kRows[i].name != release_file_names[i]) return false;
    if (pinned ? !is_digest_text(kRows[i].sha256) : (!kRows[i].sha256.empty() || kRows[i].size != 0)) return false;
  }
  return true;
}

static_assert(rows_are_well_formed(),
              "release_table.inc must list the nine files in order, all pinned with 64 lower-case hex digits, or none");

ReleaseTable make_built_in_table() {
  ReleaseTable table;
  for (std::size_t i = 0; i < release_file_count; ++i) {
    table[i] = ReleaseFile{std::string(kRows[i].name), kRows[i].size, std::string(kRows[i].sha256)};
  }
  return table;
}

}  // namespace

bool is_pinned(const ReleaseFile& file) { return !file.sha256.empty(); }

bool is_pinned(const ReleaseTable& table) {
  return std::ranges::all_of(table, [](const ReleaseFile& file) { return is_pinned(file); });
}

const ReleaseTable& built_in_release_table() {
  // Built once, on the first call; later calls return a reference to the same table.
  static const ReleaseTable table = make_built_in_table();
  return table;
}

}  // namespace nivolt
