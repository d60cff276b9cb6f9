/*
 * Reduces a rendered frame to its SHA-256 and either compares that with a stored digest or stores
 * it anew, as the environment says. Both ways build the same two paths from the frame's name, so a
 * rewritten digest is the one the next run reads. Trouble is reported through GoogleTest; the
 * caller gets no result.
 */
#include "test_support/golden.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/bmp.hpp"
#include "util/files.hpp"
#include "util/sha256.hpp"

namespace nivolt {
namespace {

std::filesystem::path golden_folder() { return std::filesystem::path(NIVOLT_TEST_SOURCE_DIR) / "tests" / "golden"; }

// Just the exact value "1" turns rewriting on; unset, empty or "true" keeps the comparison.
bool updating_golden() {
  const char* value = std::getenv("NIVOLT_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// The first line of the file, without its line end or surrounding blanks.
std::string first_line(const Bytes& bytes) {
  std::string text(bytes.begin(), bytes.end());
  text = text.substr(0, text.find_first_of("\r\n"));
  const auto first = text.find_first_not_of(" \t");
  // A blank first line gives an empty string, which no digest equals, so the comparison fails.
  // Otherwise " ab12 \r\n" gives "ab12".
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// FAIL() returns from the function it stands in, which must return void; so the first step that
// fails skips the ones after it.
void rewrite_golden(const Frame& frame, const Palette& palette, const std::filesystem::path& digest_path,
                    const std::filesystem::path& bmp_path, const std::string& digest) {
  if (auto made = create_folders(golden_folder()); !made) FAIL() << made.error();
  if (auto written = write_file(digest_path, digest + "\n"); !written) FAIL() << written.error();
  if (auto written = write_bmp(bmp_path, frame, palette); !written) FAIL() << written.error();
}

}  // namespace

void expect_golden_frame(const Frame& frame, const Palette& palette, std::string_view name) {
  const std::filesystem::path digest_path = golden_folder() / (std::string(name) + ".sha256");
  const std::filesystem::path bmp_path = golden_folder() / (std::string(name) + ".bmp");
  // The palette takes no part in the digest: a change of colours alone passes the check and shows
  // just in the BMP.
  const std::string digest = sha256_hex(frame);

  if (updating_golden()) {
    rewrite_golden(frame, palette, digest_path, bmp_path, digest);
    return;
  }
  auto stored = read_file(digest_path);
  if (!stored) {
    ADD_FAILURE() << "no golden digest for '" << name << "' (" << stored.error()
                  << "); create it with scripts/update-golden (or run the test with NIVOLT_UPDATE_GOLDEN=1), "
                  << "then look at " << bmp_path.string() << " before committing it";
    return;
  }
  EXPECT_EQ(first_line(*stored), digest) << "frame '" << name << "' differs from its golden digest "
                                         << digest_path.string()
                                         << "; if the change is intended, run scripts/update-golden and review "
                                         << bmp_path.string();
}

}  // namespace nivolt
