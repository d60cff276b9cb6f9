#pragma once
// The constant bases the fuzz inputs patch: the sandbox game's files, made once per process.

#include <optional>

#include "engine/round_state.hpp"
#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt::fuzz {

const Bytes& base_executable();   // vantor.exe
const Bytes& base_play_screen();  // TRAP.PIC
const std::optional<Surround>& base_surround();
// A two-player round on island 3, both vantors walked for a while, and its segment image.
const RoundState& base_round();
const Bytes& base_dump();

}  // namespace nivolt::fuzz
