// The sandbox intro's pictures at a few frames, against their golden digests.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "intro/intro_fixture.hpp"
#include "render/palette.hpp"
#include "test_support/golden.hpp"

namespace nivolt {
namespace {

// Renders one frame of a fresh sandbox scene and compares it with the golden digest of that name,
// choosing the palette from the state's flag after the seek, because the card uses palette 0 and
// the scene palette 1.
void expect_golden_intro_frame(std::uint32_t frame, const std::string& name) {
  IntroState state = intro_test::sandbox_state();
  seek_intro(state, frame);
  expect_golden_frame(render_intro(state), intro_palette_flag(state) == 0 ? palette_0 : palette_1, name);
}

TEST(IntroGolden, Card) { expect_golden_intro_frame(0, "intro_frame_0000"); }
TEST(IntroGolden, FirstSceneFrame) { expect_golden_intro_frame(1, "intro_frame_0001"); }
TEST(IntroGolden, TextPageOne) { expect_golden_intro_frame(200, "intro_frame_0200"); }
TEST(IntroGolden, VantorsOutOfTheHangar) { expect_golden_intro_frame(1'000, "intro_frame_1000"); }
// The sandbox scene ends before this frame, so the seek stops early and the picture is the scene's
// own last one.
TEST(IntroGolden, LastFrame) { expect_golden_intro_frame(intro_last_frame, "intro_frame_last"); }

}  // namespace
}  // namespace nivolt
