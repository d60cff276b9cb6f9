/*
 * Reads the recorded demo from the game folder, turns its bytes into words of keys, and builds the
 * set-up that plays them by changing a copy of the run's own.
 */
#include "frontend/demo_stream.hpp"

#include <utility>

#include "util/files.hpp"

namespace nivolt {

DemoStream demo_stream_from_bytes(ByteView bytes) {
  DemoStream stream;
  stream.reserve(bytes.size() / 2);
  // Testing offset + 1 ensures that both bytes of a word are there before the result is
  // dereferenced. Five bytes give the words at 0 and 2.
  for (std::size_t offset = 0; offset + 1 < bytes.size(); offset += 2) stream.push_back(*read_u16(bytes, offset));
  return stream;
}

std::expected<LoadedDemo, std::string> load_demo_file(const std::filesystem::path& folder) {
  std::string last_error;
  for (const char* name : demo_file_names) {
    const std::filesystem::path path = folder / name;
    auto bytes = read_file(path);
    // The first file that can be read ends the search, even if it is empty and gives an empty
    // stream.
    if (bytes) return LoadedDemo{demo_stream_from_bytes(*bytes), path};
    last_error = std::move(bytes.error());
  }
  return std::unexpected(std::move(last_error));
}

std::expected<DemoStream, std::string> load_demo(const std::filesystem::path& folder) {
  auto loaded = load_demo_file(folder);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  return std::move(loaded->stream);
}

RoundSetup demo_setup(const RoundSetup& run_setup, DemoStream stream) {
  RoundSetup setup = run_setup;
  setup.island = 0;
  setup.players = 2;
  setup.obj_state = demo_obj_state;
  setup.cpu1 = false;
  setup.cpu2 = false;
  setup.difficulty = 0;
  setup.clock_seeding = false;
  setup.launch_show = true;
  setup.demo = std::move(stream);
  return setup;
}

}  // namespace nivolt
