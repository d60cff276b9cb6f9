// The whole selector screen on the sandbox game, checked against its stored digest. After an
// intended change to the picture or the sandbox art, run scripts/update-golden and look at the
// BMPs it writes beside the digests.

#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>

#include <cstdlib>

#include "frontend/selector_state.hpp"
#include "render/palette.hpp"
#include "frontend/selector_view.hpp"
#include "render/selector_draw.hpp"
#include "render/selector_fixture.hpp"
#include "test_support/golden.hpp"

namespace nivolt {
namespace {

TEST(SelectorGolden, DefaultState) {
  const auto frame = draw_selector(testing::sandbox_selector_inputs(), SelectorState{});
  ASSERT_TRUE(frame);
  expect_golden_frame(*frame, palette_1, "selector_default");
}

TEST(SelectorGolden, IslandFourShownTwoPlayersLevelThreeCursorOnPlayers) {
  const SelectorState state{
      .island = 3, .launch_show = true, .two_players = true, .difficulty = 2, .cursor_zone = zone_players};
  const auto frame = draw_selector(testing::sandbox_selector_inputs(), state);
  ASSERT_TRUE(frame);
  expect_golden_frame(*frame, palette_1, "selector_island4_show_two_players_level3_cursor4");
}

// The check itself: a frame with no stored digest fails and says how to make one.
TEST(FrameDigestCheck, AMissingDigestFailsAndSaysHowToCreateIt) {
  if (const char* updating = std::getenv("NIVOLT_UPDATE_GOLDEN"); updating != nullptr) {
    GTEST_SKIP() << "would write a digest while golden files are being updated";
  }
  EXPECT_NONFATAL_FAILURE(expect_golden_frame(Frame{}, palette_1, "no_such_frame_ever"), "scripts/update-golden");
}

TEST(FrameDigestCheck, AFrameThatDiffersFromItsDigestFails) {
  if (const char* updating = std::getenv("NIVOLT_UPDATE_GOLDEN"); updating != nullptr) {
    GTEST_SKIP() << "would compare against digests being rewritten";
  }
  Frame frame{};
  frame[0] = 1;
  EXPECT_NONFATAL_FAILURE(expect_golden_frame(frame, palette_1, "selector_default"), "differs from its golden digest");
}

}  // namespace
}  // namespace nivolt
