// A data-segment dump through load, the engine check, the computer player's view and its
// decisions.

#include "cpu/cpu_view.hpp"
#include "cpu/decide.hpp"
#include "engine/dump_load.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/sandbox_base.hpp"
#include "fuzz/units.hpp"
#include "render/engine_check.hpp"

namespace nivolt::fuzz {

// Header: flags (lift the band maps, the player, cut the dump short, decisions in bits 3..5),
// the length when cut short (2), the decisions' random state (4); patches to the dump follow.
void run_dump(ByteView input) {
  FuzzInput in{input};
  const std::uint8_t flags = in.u8();
  const bool lift = in.flag(flags, 0);
  const std::size_t player = in.flag(flags, 1) ? 1 : 0;
  const std::uint16_t length = in.u16();
  std::uint32_t random = in.u32();
  Bytes dump = base_dump();
  apply_patches(in, dump);
  if (in.flag(flags, 2)) dump.resize(length);

  RoundState state = base_round();
  load_dump(state, dump, lift);
  engine_check_lines(state, dump, "ds_fuzz", lift);

  const CpuView view = view_of_dump(dump, base_executable(), player);
  CpuPlayer cpu = computer_player_of_dump(dump, player);
  const int decisions = 1 + ((flags >> 3) & 7);
  for (int n = 0; n < decisions; ++n) decide(cpu, view, random);
}

std::vector<Bytes> dump_seeds() {
  std::vector<Bytes> seeds;
  for (std::uint8_t flags : {0x00, 0x01, 0x02, 0x03, 0x3A}) seeds.push_back(Bytes{flags, 0, 0, 1, 0, 0, 0});
  seeds.push_back(Bytes{0x04, 0x00, 0x80, 1, 0, 0, 0});  // half a dump
  seeds.push_back(Bytes{0x04, 0x00, 0x00, 1, 0, 0, 0});  // nothing at all
  return seeds;
}

}  // namespace nivolt::fuzz
