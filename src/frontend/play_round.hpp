#pragma once
// The round scene of the play loop: one running round, ticked with the window's keys,
// heard through the speaker and drawn once per game frame. The round itself stays
// inside this file's implementation.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/round_setup.hpp"
#include "engine/speaker_trace.hpp"
#include "frontend/narrator.hpp"
#include "frontend/speaker.hpp"
#include "frontend/window.hpp"
#include "render/picture_file.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

struct RoundScene;
struct RoundSceneDelete {
  void operator()(RoundScene* scene) const noexcept;
};
using RoundSceneHandle = std::unique_ptr<RoundScene, RoundSceneDelete>;

// Creates the round from its own copy of the image, puts the play screen around its views
// and attaches the computer players it asks for. Keys held now (when given) count as
// already down in the new round.
std::expected<RoundSceneHandle, std::string> create_round_scene(ByteView exe_image, const RoundSetup& setup,
                                                                const std::optional<Surround>& surround,
                                                                const std::optional<HeldKeys>& held, bool verbose);

// What a round tick touches outside the round.
struct RoundSceneOutputs {
  Window& window;
  const Narrator& narrator;
  const std::optional<SpeakerLine>& speaker;
  SpeakerTrace* trace = nullptr;
  bool marker = false;
  // F2 was pressed since the last drawn frame: the next drawn frame is saved.
  bool& shot_pending;
  std::uint32_t& shot_count;
  const std::filesystem::path& shot_folder;
  PictureFormat shot_format = PictureFormat::bmp;
  bool panel_auto = false;
};

enum class RoundProgress { playing, over };

// One tick: the engine's tick, the speaker, the verbose notes of items and rooms; when a
// game frame ran, the drawing, a pending screenshot and the present. A round that is over is
// told (and the speaker silenced) and reported as over.
std::expected<RoundProgress, std::string> advance_round_scene(RoundScene& scene, const InputSnapshot& input,
                                                              RoundSceneOutputs& outputs);

// Draws the round as it stands, saves a pending screenshot and presents it; the engine does
// not move (a paused round).
PresentResult redraw_round_scene(RoundScene& scene, RoundSceneOutputs& outputs);

// One tick of the engine with the held keys and nothing else: no sound, no drawing.
// Whether the round is over afterwards.
bool tick_round_scene(RoundScene& scene, const HeldKeys& held);

// The round's state line, without its line end, and its clock at the start in seconds.
std::string round_state_line(const RoundScene& scene);
std::uint16_t round_start_clock(const RoundScene& scene);

// The island's clock in seconds (0 when the island cannot be read).
std::uint16_t island_clock_seconds(ByteView exe_image, std::uint64_t island);
// The running round's recorded stream length (0 for none) and clock at its start.
std::size_t round_demo_words(const RoundScene& scene);
std::uint16_t round_island_clock(const RoundScene& scene);

}  // namespace nivolt
