// The fuzzing units in the ordinary suite: each runs its seeds, and every input a fuzz run
// once found a fault with is replayed from tests/fuzz/<unit>/ (under the sanitizer build the
// fault would show again).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "fuzz/units.hpp"
#include "util/files.hpp"

namespace nivolt::fuzz {
namespace {

const std::filesystem::path source_dir = NIVOLT_TEST_SOURCE_DIR;

TEST(FuzzUnits, EveryListedTargetHasItsUnitAndNoneIsUnlisted) {
  std::ifstream list(source_dir / "fuzz" / "targets.txt");
  std::set<std::string> listed;
  for (std::string name, rest; list >> name && std::getline(list, rest);) listed.insert(name);
  std::set<std::string> known;
  for (const FuzzUnit& unit : fuzz_units()) known.insert(std::string(unit.name));
  EXPECT_EQ(listed, known);
}

TEST(FuzzUnits, SeedsRunAndShortInputsAreRequestsToo) {
  for (const FuzzUnit& unit : fuzz_units()) {
    SCOPED_TRACE(unit.name);
    const auto seeds = unit.seeds();
    EXPECT_FALSE(seeds.empty());
    for (const Bytes& seed : seeds) unit.run(seed);
    unit.run({});
    unit.run(Bytes{0xFF});
  }
}

TEST(FuzzUnits, KeptFindingsReplay) {
  for (const FuzzUnit& unit : fuzz_units()) {
    const std::filesystem::path folder = source_dir / "tests" / "fuzz" / std::string(unit.name);
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      SCOPED_TRACE(entry.path().string());
      const auto input = read_file(entry.path());
      ASSERT_TRUE(input) << input.error();
      unit.run(*input);
    }
  }
}

}  // namespace
}  // namespace nivolt::fuzz
