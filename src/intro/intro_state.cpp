/*
 * Builds a run of the intro and brings it to any requested frame. Seeking has no way back from a
 * later frame: seek_intro restores the working copy from the loaded files, registers the starting
 * objects, shows the card and, for later frames, lays out the scene and calls step_intro until the
 * target. The order matters, since the card and the title share one picture area and two objects
 * are captured from the screen once the title is on it. The remaining functions load the files or
 * read the state without changing it.
 */
#include "intro/intro_state.hpp"

#include <algorithm>
#include <utility>

#include "intro/intro_draw.hpp"
#include "intro/intro_layout.hpp"
#include "intro/intro_script.hpp"

namespace nivolt {

namespace {

// Objects every scene starts with: slot, frame, mask, then the box (top, bottom, left, right).
struct StartingObject {
  std::uint16_t slot;
  std::uint8_t frame, mask;
  std::int16_t top, bottom, left, right;
};

// Slots 0 and 1 are absent because their pictures are captured from the title, which is not on the
// screen yet. Mask 255 means no mask.
constexpr StartingObject starting_objects[] = {
    {2, 2, 255, 97, 129, 90, 218}, {3, 3, 255, 97, 129, 90, 218}, {4, 4, 0, 118, 151, 0, 71},
    {5, 5, 1, 118, 151, 0, 71},    {6, 6, 255, 155, 189, 24, 67}, {7, 9, 255, 160, 192, 132, 187},
    {8, 12, 255, 0, 3, 0, 47},     {9, 13, 255, 0, 3, 0, 47},
};

constexpr std::uint8_t sky_even_rows = 0xDD;  // colours 3 and 1 alternating
constexpr std::uint8_t sky_odd_rows = 0x77;
constexpr std::uint8_t ground = 0x55;  // colour 1
constexpr int sky_rows = 96;
constexpr int title_strip_rows = 54;

// Copies the bytes into the working copy at the offset, as far as the working copy reaches.
void put_into_memory(IntroState& state, std::size_t at, ByteView bytes) {
  if (at >= state.memory.size()) return;
  const std::size_t count = std::min(bytes.size(), state.memory.size() - at);
  std::copy_n(bytes.begin(), count, state.memory.begin() + static_cast<std::ptrdiff_t>(at));
}

void reset(IntroState& state) {
  // A fresh copy undoes everything a run wrote into the data: slot positions, captured pictures,
  // shifted pixels and loaded pictures. It must come before the starting words, which it would
  // overwrite.
  state.memory = state.files.data;
  state.screen.fill(0);
  state.frame = 0;
  state.script = 0;
  state.position = 0;
  state.finished = false;
  // Commands 1 and 3 begin part-way through their swings, so their first steps give 10 and 5. The
  // strip counter's 0xFFFF becomes 0 at the first page turn.
  const std::pair<std::uint16_t, std::uint16_t> starting_words[] = {
      {intro_at::counter1, 9},
      {intro_at::counter2, 0},
      {intro_at::counter3, 4},
      {intro_at::counter4, 0},
      {intro_at::counter5, 0},
      {intro_at::counter6, 0},
      {intro_at::phase5, 0},
      {intro_at::phase6, 0},
      {intro_at::next_script, 0},
      {intro_at::end_flag, 0},
      {intro_at::strip_counter, 0xFFFF},
  };
  for (const auto& [at, value] : starting_words) set_intro_word(state, at, value);
  clip_whole_screen(state);
}

void show_card(IntroState& state) {
  put_into_memory(state, intro_at::picture_area, slice(state.files.card, 0, intro_picture_bytes));
  copy_picture_rows(state, intro_at::picture_area, 0, static_cast<int>(frame_height),
                    static_cast<int>(packed_row_bytes));
}

void show_first_scene_picture(IntroState& state) {
  put_into_memory(state, intro_at::picture_area, slice(state.files.title, 0, intro_picture_bytes));
  for (std::size_t page = 0; page < state.files.text_pages.size(); ++page) {
    put_into_memory(state, intro_at::text_pages + page * text_page_bytes, state.files.text_pages[page]);
  }
  for (std::size_t row = 0; row < frame_height; ++row) {
    // Rows 0 to 95 get the two sky patterns in turn and the rest the ground; the title copied
    // below then covers everything from row 54 down.
    const std::uint8_t fill = row >= sky_rows ? ground : row % 2 == 0 ? sky_even_rows : sky_odd_rows;
    const auto at = static_cast<std::size_t>(screen_offset(static_cast<std::int64_t>(row), 0));
    std::fill_n(state.screen.begin() + static_cast<std::ptrdiff_t>(at), packed_row_bytes, fill);
  }
  constexpr int title_rows = static_cast<int>(frame_height) - title_strip_rows;
  set_intro_word(state, intro_at::copy_rows, title_rows);
  set_intro_word(state, intro_at::copy_width, packed_row_bytes);
  // The source skips the same 54 rows as the screen, so each title row lands on its own row. The
  // skipped rows stay in the picture area for advance_text_strip to show later.
  copy_picture_rows(state, intro_at::picture_area + title_strip_rows * packed_row_bytes, title_strip_rows, title_rows,
                    static_cast<int>(packed_row_bytes));
  // The two swinging pieces of the title are cut out of the title itself.
  register_object(state, 0, 0, intro_at::no_mask, true, 166, 193, 76, 128);
  // Capturing reads the screen, so the title rows must be in place by now. Slot 1 is swung by
  // command 4, slot 0 by command 2.
  register_object(state, 1, 1, intro_at::no_mask, true, 166, 193, 224, 276);
}

}  // namespace

// This leaves the screen blank and the counters as the file has them; seek_intro must run before
// the first step.
IntroState make_intro_state(IntroData files) {
  IntroState state;
  state.files = std::move(files);
  state.memory = state.files.data;
  return state;
}

std::expected<IntroState, std::string> load_intro(const std::filesystem::path& folder) {
  auto files = load_intro_data(folder);
  if (!files) return std::unexpected(files.error());
  return make_intro_state(std::move(*files));
}

// Frame 1 is the first picture before any command, so frame 5 takes four steps. A request for 3000
// is cut to 1841, and the result is smaller still if the scene ends sooner.
std::uint32_t seek_intro(IntroState& state, std::uint32_t frame) {
  reset(state);
  for (const StartingObject& o : starting_objects) {
    register_object(state, o.slot, o.frame, o.mask, false, o.top, o.bottom, o.left, o.right);
  }
  show_card(state);
  if (frame == 0) return 0;
  show_first_scene_picture(state);
  state.frame = 1;
  const std::uint32_t target = std::min(frame, intro_last_frame);
  while (state.frame < target && step_intro(state)) {
  }
  return state.frame;
}

Frame render_intro(const IntroState& state) { return *decode_screen_image(state.screen); }

int intro_palette_flag(const IntroState& state) { return state.frame == 0 ? 0 : 1; }

int intro_slot_count(const IntroState& state) {
  int count = 0;
  for (std::uint16_t slot = 0; slot < intro_at::slot_count; ++slot) {
    const auto record = slot_record(state, slot);
    // A first word of 0 marks an empty slot.
    if (record && intro_word(state, *record) != 0) ++count;
  }
  return count;
}

}  // namespace nivolt
