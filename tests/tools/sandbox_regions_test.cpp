/*
 * Checks the list of regions that lays out the sandbox's files, and the builder that writes into
 * them. Most tests take the list as it stands: regions may share bytes only where may_share_bytes
 * says so, must fit their area, need names of their own, come in order and match the table in the
 * README. The last test places regions in an image and writes to them until the builder throws
 * std::logic_error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "sandbox/image_builder.hpp"
#include "sandbox/regions.hpp"

namespace nivolt::sandbox {
namespace {

std::string describe(const Region& r) {
  return std::string(r.name) + " (" + std::string(file_of(r.area)) + " +" + std::to_string(file_offset(r)) + ", " +
         std::to_string(r.size) + " bytes)";
}

TEST(SandboxRegions, NoTwoRegionsOverlapUnlessTheyShareBytesByDesign) {
  const auto all = regions();
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const Region& a = all[i];
      const Region& b = all[j];
      if (file_of(a.area) != file_of(b.area)) continue;
      // Both ranges exclude their end, so regions that only touch pass: one at 100 with 20 bytes
      // ends before 120, and another may start at 120.
      const bool overlap = file_offset(a) < file_offset(b) + b.size && file_offset(b) < file_offset(a) + a.size;
      // The check runs both ways: a pair marked as sharing that does not overlap fails too, so
      // moving a region cannot leave a stale exception behind.
      if (may_share_bytes(a, b)) {
        EXPECT_TRUE(overlap) << describe(a) << " is said to share bytes with " << describe(b) << " but does not";
      } else {
        EXPECT_FALSE(overlap) << describe(a) << " overlaps " << describe(b);
      }
    }
  }
}

TEST(SandboxRegions, EveryRegionLiesInsideItsWindowAndHasAUniqueName) {
  std::set<std::string_view> names;
  for (const Region& r : regions()) {
    EXPECT_GT(r.size, 0u) << r.name;
    EXPECT_LE(r.offset + r.size, area_size(r.area)) << describe(r);
    EXPECT_TRUE(names.insert(r.name).second) << "two regions named " << r.name;
  }
  EXPECT_THROW(region("no such region"), std::logic_error);
}

// The README's table is read as a map of the files: out of order, a region is easily missed.
TEST(SandboxRegions, TheListIsSortedByAreaThenOffset) {
  const auto all = regions();
  for (std::size_t i = 1; i < all.size(); ++i) {
    const Region& before = all[i - 1];
    const Region& after = all[i];
    // Equal offsets pass, as two regions of one area may start on the same byte.
    EXPECT_TRUE(before.area < after.area || (before.area == after.area && before.offset <= after.offset))
        << describe(before) << " is listed before " << describe(after);
  }
}

TEST(SandboxRegions, TheSharedRangesAreExactlyTheOnesTheGameDefines) {
  // The computer player's tables over the kit tables, and the island map's two position tables.
  EXPECT_TRUE(may_share_bytes(region("decision table"), region("kit bits")));
  EXPECT_TRUE(may_share_bytes(region("kit bits"), region("threshold A")));
  EXPECT_TRUE(may_share_bytes(region("item table"), region("cursor table")));
  EXPECT_TRUE(may_share_bytes(region("map row y"), region("map column x")));
  // Sharing does not carry over: both of these share bytes with the kit bits, yet not with each
  // other.
  EXPECT_FALSE(may_share_bytes(region("decision table"), region("threshold A")));
  EXPECT_EQ(region("decision table").offset + region("decision table").size, 0x316Cu);
}

TEST(SandboxRegions, TheReadmeCarriesTheSameTable) {
  std::ifstream readme(std::string(NIVOLT_TEST_SOURCE_DIR) + "/tools/sandbox/README.md");
  ASSERT_TRUE(readme) << "tools/sandbox/README.md is missing";
  std::stringstream text;
  text << readme.rdbuf();
  EXPECT_NE(text.str().find(regions_markdown()), std::string::npos)
      << "regenerate the table with: nivolt-sandbox --regions";
}

// The builder is what keeps a table inside its region and makes shared bytes agree.
TEST(SandboxImageBuilder, RefusesWritesPastTheRegionAndChangesToPlacedBytes) {
  Image exe = make_image("vantor.exe", area_size(Area::VantorFile));
  const Placement kit_bits = place(exe, "kit bits");
  put_u16(kit_bits, 12, 8);  // item 6: also threshold A for difficulty 1
  // Offsets count from the region's start, so an offset equal to its size is the first byte past
  // it.
  EXPECT_THROW(put_u8(kit_bits, region("kit bits").size, 0), std::logic_error);

  const Placement threshold = place(exe, "threshold A");
  EXPECT_NO_THROW(put_u16(threshold, 0, 8)) << "the same value in the shared bytes is fine";
  EXPECT_THROW(put_u16(threshold, 0, 9), std::logic_error) << "a different value would break one reading";
  EXPECT_THROW(place(exe, "intro script 0"), std::logic_error) << "that region belongs to another file";

  // The pool hands out addresses one after the other from the region's start, 0x6F66. Pieces of 20
  // and 6 bytes use up its 26, so one more byte has to throw.
  Pool pool = make_pool(exe, "snowball sprite");
  EXPECT_EQ(append(pool, Bytes(20, 1)), 0x6F66);
  EXPECT_EQ(append(pool, Bytes(6, 1)), 0x6F66 + 20);
  EXPECT_THROW(append(pool, Bytes(1, 1)), std::logic_error) << "the pool is full";
}

}  // namespace
}  // namespace nivolt::sandbox
