#pragma once
// The recorded attract demo: DEMO.DAT, one 16-bit word of keys per game frame for both
// vantors, and the round set-up it was recorded under.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "engine/round_setup.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The item layout state the recording was made with.
inline constexpr std::uint16_t demo_obj_state = 0x0469;

// The file names tried, in this order, inside the game folder.
inline constexpr const char* demo_file_names[] = {"DEMO.DAT", "demo.dat", "Demo.dat"};

// Little-endian words, no header; an odd last byte is ignored.
DemoStream demo_stream_from_bytes(ByteView bytes);

struct LoadedDemo {
  DemoStream stream;
  std::filesystem::path path;  // the spelling that was read
};

// Reads the first of the three spellings that can be read. When none can, the error is
// "{path}: {error}" of the last attempt.
std::expected<LoadedDemo, std::string> load_demo_file(const std::filesystem::path& folder);

// The same, keeping only the stream.
std::expected<DemoStream, std::string> load_demo(const std::filesystem::path& folder);

// The run's set-up with island 1, two players, the recording's layout, no computer
// players, difficulty 0, no clock seeding, site SHOW and the stream; everything else kept.
RoundSetup demo_setup(const RoundSetup& run_setup, DemoStream stream);

}  // namespace nivolt
