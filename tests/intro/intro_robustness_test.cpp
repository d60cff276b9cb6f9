// Intro data of pseudo-random bytes: whatever the tables say, seeking, stepping and rendering
// stay inside the data and the screen (run it under the address sanitizer).

#include <gtest/gtest.h>

#include <random>

#include "intro/intro_fixture.hpp"
#include "intro/intro_script.hpp"

namespace nivolt {
namespace {

Bytes random_bytes(std::mt19937& random, std::size_t size) {
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Random data that passes the load checks: the script pointers are right, the scripts are runs
// of commands, and every record pointer is fixed up until it fits; counters, boxes, clip
// rectangle, record headers and slot records stay random.
intro_test::RawIntroFiles random_loadable_files(std::uint32_t seed) {
  std::mt19937 random(seed);
  intro_test::RawIntroFiles files;
  const Bytes data = random_bytes(random, intro_data_size);
  std::copy(data.begin(), data.end(), files.exe.begin() + intro_data_file_offset);
  for (int i = 0; i < 3; ++i) files.set_word(intro_at::script_pointers + 2 * i, intro_at::scripts[i]);
  for (std::size_t at = intro_at::scripts[0]; at < intro_at::copy_rows; ++at) {
    files.data(at) = static_cast<std::uint8_t>(random() % 8);
  }
  files.data(intro_at::copy_rows - 1) = 0;
  const auto fix_records = [&](std::uint16_t table, int count) {
    for (int i = 0; i < count; ++i) {
      const std::uint16_t pointer = static_cast<std::uint16_t>(random() % 40'000);
      const std::uint16_t rows = static_cast<std::uint16_t>(random() % 60);
      const std::uint16_t width = static_cast<std::uint16_t>(random() % 40);
      files.set_word(table + 2 * i, random() % 5 == 0 ? 0xFFFF : pointer);
      if (pointer + 4u + rows * width <= intro_data_size) {
        files.set_word(pointer, rows);
        files.set_word(pointer + 2u, width);
      } else {
        files.set_word(pointer, 0);
      }
    }
  };
  fix_records(intro_at::frame_table, intro_at::frame_count);
  fix_records(intro_at::mask_table, intro_at::mask_count);
  for (int i = 0; i < intro_at::slot_count; ++i) {
    files.set_word(intro_at::slot_table + 2 * i, static_cast<std::uint16_t>(random() % 40'197));
  }
  // The fixing up may have overwritten a table fixed earlier; the checks say whether it still loads.
  return files;
}

void run_everywhere(IntroState& state) {
  for (const std::uint32_t frame : {0u, 1u, 2u, 57u, 600u, 1'841u, 5'000u}) {
    const std::uint32_t reached = seek_intro(state, frame);
    EXPECT_LE(reached, std::min(frame, intro_last_frame));
    const Frame picture = render_intro(state);
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint8_t p) { return p <= 3; }));
    EXPECT_GE(intro_slot_count(state), 0);
    EXPECT_LE(intro_slot_count(state), 10);
  }
  while (step_intro(state)) {
  }
  EXPECT_LE(state.frame, intro_step_limit);
  EXPECT_EQ(state.memory.size(), intro_data_size);
}

TEST(IntroRobustness, RandomTablesThatLoadNeverLeaveTheData) {
  int loaded = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const intro_test::RawIntroFiles files = random_loadable_files(seed);
    auto data = check_intro_files(files.exe, files.card, files.title, files.pages);
    if (!data) continue;
    ++loaded;
    IntroState state = make_intro_state(std::move(*data));
    run_everywhere(state);
  }
  EXPECT_GE(loaded, 6) << "most seeds should give loadable data";
}

TEST(IntroRobustness, UncheckedRandomDataNeverLeavesTheData) {
  for (std::uint32_t seed = 100; seed < 106; ++seed) {
    std::mt19937 random(seed);
    IntroData data;
    data.data = random_bytes(random, intro_data_size);
    data.card = random_bytes(random, 16'000);
    data.title = random_bytes(random, 16'000);
    for (auto& page : data.text_pages) page = random_bytes(random, 5'000);
    // Keep the scripts running commands, so the scene does not end at once.
    for (std::size_t at = intro_at::scripts[0]; at < intro_at::copy_rows; ++at) {
      data.data[at] = static_cast<std::uint8_t>(1 + random() % 6);
    }
    for (int i = 0; i < 3; ++i) write_u16(data.data, intro_at::script_pointers + 2 * i, intro_at::scripts[i]);
    IntroState state = make_intro_state(std::move(data));
    run_everywhere(state);
  }
}

TEST(IntroRobustness, ShortFilesInTheStateAreCopiedAsFarAsTheyGo) {
  IntroData data;
  data.data = Bytes(intro_data_size, 0);
  data.card = Bytes(10, 0xFF);
  IntroState state = make_intro_state(std::move(data));
  EXPECT_EQ(seek_intro(state, 3), 1u) << "empty scripts end the scene at once";
  seek_intro(state, 0);
  Bytes first_row(80, 0);
  std::fill_n(first_row.begin(), 10, 0xFF);
  EXPECT_EQ(intro_test::screen_row(state, 0), first_row);
  EXPECT_EQ(intro_test::screen_row(state, 1), Bytes(80, 0));
}

}  // namespace
}  // namespace nivolt
