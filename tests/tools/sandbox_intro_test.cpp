// The sandbox's intro: its tables point at records of the right sizes, its scripts run every
// command, its vantors survive their one-pixel shift, and its scene ends on its own, leaving the
// title clean where the vantors went.

#include <gtest/gtest.h>

#include <set>

#include "intro/intro_data.hpp"
#include "intro/intro_draw.hpp"
#include "intro/intro_layout.hpp"
#include "intro/intro_script.hpp"
#include "intro/intro_state.hpp"
#include "sandbox/canvas.hpp"
#include "sandbox/intro_art.hpp"
#include "sandbox/regions.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt {
namespace {

IntroState sandbox_intro() {
  auto data = check_intro_files(sandbox::make_intro_exe(), sandbox::make_card_picture(), sandbox::make_title_picture(),
                                {sandbox::make_text_page(1), sandbox::make_text_page(2), sandbox::make_text_page(3)});
  if (!data) ADD_FAILURE() << data.error();
  return make_intro_state(data ? std::move(*data) : IntroData{});
}

bool inside_a_table_region(std::uint16_t offset, std::size_t size) {
  for (const sandbox::Region& r : sandbox::regions()) {
    if (r.area == sandbox::Area::IntroData && r.use == sandbox::Use::Table && offset >= r.offset &&
        offset + size <= r.offset + r.size) {
      return true;
    }
  }
  return false;
}

TEST(SandboxIntro, EveryFrameAndMaskHasARecordOfItsObjectsSize) {
  const IntroState state = sandbox_intro();
  struct Size {
    int rows, width;
  };
  // Vantors match their slot's box (34 rows of 18 bytes), so shifting them moves exactly their pictures;
  // frames 0 and 1 have room for the title piece they capture.
  const Size frames[15] = {{28, 14}, {28, 14}, {33, 32}, {33, 32}, {34, 18}, {34, 18}, {35, 11}, {35, 11},
                           {35, 11}, {33, 14}, {33, 14}, {33, 14}, {4, 12},  {4, 12},  {4, 12}};
  for (std::uint16_t i = 0; i < 15; ++i) {
    const auto record = frame_record(state, i);
    ASSERT_TRUE(record) << "frame " << i;
    EXPECT_EQ(record->rows, frames[i].rows) << "frame " << i;
    EXPECT_EQ(record->width, frames[i].width) << "frame " << i;
    EXPECT_TRUE(inside_a_table_region(record->pointer, 4u + record->rows * record->width)) << "frame " << i;
  }
  for (std::uint8_t i = 0; i < 4; ++i) {
    const auto record = mask_record(state, i);
    ASSERT_TRUE(record) << "mask " << int{i};
    const auto frame = frame_record(state, i < 2 ? 4 + i : 12);
    EXPECT_EQ(record->rows, frame->rows) << "mask " << int{i};
    EXPECT_EQ(record->width, frame->width) << "mask " << int{i};
    EXPECT_TRUE(inside_a_table_region(record->pointer, 4u + record->rows * record->width)) << "mask " << int{i};
  }
}

// A vantor's frame where its mask is set, clear elsewhere, as a 72 x 34 canvas.
sandbox::Canvas vantor_picture(const IntroState& state, int vantor) {
  const auto frame = frame_record(state, static_cast<std::uint16_t>(3 + vantor));
  const auto mask = mask_record(state, static_cast<std::uint8_t>(vantor - 1));
  sandbox::Canvas picture = sandbox::make_canvas(72, 34, sandbox::kClear);
  if (!frame || !mask) return picture;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = 4u + static_cast<std::size_t>(y) * frame->width + static_cast<std::size_t>(x / 4);
      const int bits = 6 - 2 * (x % 4);
      if (((intro_byte(state, mask->pointer + at) >> bits) & 3) == 0) continue;
      sandbox::set_pixel(picture, x, y, static_cast<std::uint8_t>((intro_byte(state, frame->pointer + at) >> bits) & 3));
    }
  }
  return picture;
}

TEST(SandboxIntro, TheVantorsStillLookRightAfterTheirOnePixelShift) {
  // The scene shifts each vantor's frame and mask once. Every pixel of the shifted picture that
  // differs from the figure moved one pixel right must take the colour of a pixel next to it in
  // that figure, clear counting as a colour: edges may move by a pixel, but no stray pixels, holes
  // or stripes appear.
  for (int vantor = 1; vantor <= 2; ++vantor) {
    IntroState state = sandbox_intro();
    seek_intro(state, 1);
    const sandbox::Canvas figure = sandbox::intro_vantor(vantor);
    ASSERT_EQ(vantor_picture(state, vantor).pixels, figure.pixels) << "vantor " << vantor;
    draw_slot(state, static_cast<std::uint16_t>(3 + vantor), 0xC0);
    const sandbox::Canvas shifted = vantor_picture(state, vantor);
    for (int y = 0; y < figure.height; ++y) {
      for (int x = 0; x < figure.width; ++x) {
        const std::uint8_t shown = sandbox::pixel(shifted, x, y);
        if (shown == sandbox::pixel(figure, x - 1, y)) continue;
        const bool beside = shown == sandbox::pixel(figure, x - 2, y) || shown == sandbox::pixel(figure, x, y) ||
                            shown == sandbox::pixel(figure, x - 1, y - 1) || shown == sandbox::pixel(figure, x - 1, y + 1);
        EXPECT_TRUE(beside) << "vantor " << vantor << " at x " << x << ", row " << y;
      }
    }
  }
}

TEST(SandboxIntro, TheScriptsRunEveryCommand) {
  const IntroState state = sandbox_intro();
  std::set<int> commands;
  for (const std::uint16_t script : intro_at::scripts) {
    for (std::size_t at = script; intro_byte(state, at) != 0; ++at) commands.insert(intro_byte(state, at));
  }
  EXPECT_EQ(commands, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(SandboxIntro, TheSceneEndsOnItsOwnWithTheTitleCleanWhereTheVantorsWent) {
  IntroState state = sandbox_intro();
  const std::uint32_t end = seek_intro(state, intro_last_frame);
  EXPECT_LT(end, intro_last_frame);
  EXPECT_GT(end, 1'000u) << "long enough to read the pages and watch the vantors";
  EXPECT_EQ(intro_word(state, intro_at::phase5), 10);
  EXPECT_EQ(state.script, 2);

  const Bytes go_title = sandbox::cga_rows(sandbox::intro_title_canvas(sandbox::HangarSign::Go));
  for (int row = 54; row < 152; ++row) {
    const auto at = static_cast<std::size_t>(screen_offset(row, 0));
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(state.screen[at + column], go_title[static_cast<std::size_t>(row) * 80 + column])
          << "row " << row << " byte column " << column;
    }
  }
}

}  // namespace
}  // namespace nivolt
