// The executable image through round set-up, a few ticks from a chosen state, and a frame,
// with or without computer players.

#include "cpu/attach.hpp"
#include "engine/round.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/sandbox_base.hpp"
#include "fuzz/units.hpp"
#include "render/round_frame.hpp"

namespace nivolt::fuzz {

namespace {

enum class ImageOp : std::uint8_t { set_up, ticks, frame };
// Must equal the number of ImageOp values: the op byte is taken modulo this before the cast.
constexpr int image_op_count = 3;

// Header layout: op, island, two flag bytes, seed (4), ticks per frame, difficulty, the
// optional start values (2 each, read only when flagged), the tick count, the key runs.
RoundSetup setup_from(FuzzInput& in, bool computer) {
  RoundSetup setup;
  setup.island = in.u8() % 7;
  const std::uint8_t flags = in.u8();
  const std::uint8_t given = in.u8();
  setup.players = in.flag(flags, 0) ? 2 : 1;
  setup.start_hatch = in.flag(flags, 1);
  setup.parts = in.flag(flags, 2);
  setup.rules.void_solid = in.flag(flags, 3);
  setup.rules.no_storm = in.flag(flags, 4);
  setup.launch_show = in.flag(flags, 5);
  // These two bits are inverted, so an all-zero header leaves both rules on.
  setup.rules.vantor_block = !in.flag(flags, 6);
  setup.rules.items_ui = !in.flag(flags, 7);
  setup.seed = in.u32();
  setup.ticks_per_frame = 1 + in.u8() % 26;
  setup.ticks_given = true;
  const std::uint8_t extra = in.u8();
  setup.difficulty = extra % 5;
  setup.rules.igloo_entry = (extra >> 3) % 3;
  // At least one computer player always results: bit 6 alone gives only the second, both bits give
  // both, anything else only the first. The second needs a two-player round, whatever the flags
  // said.
  if (computer) {
    setup.cpu1 = in.flag(extra, 5) || !in.flag(extra, 6);
    setup.cpu2 = in.flag(extra, 6);
    if (setup.cpu2) setup.players = 2;
  }
  // Each value set in `given` moves everything after it along. All take two bytes except carry,
  // which takes one.
  if (in.flag(given, 0)) setup.start_screen = in.u16();
  if (in.flag(given, 1)) setup.start_x = static_cast<std::int16_t>(in.u16());
  if (in.flag(given, 2)) setup.start_y = static_cast<std::int16_t>(in.u16());
  if (in.flag(given, 3)) setup.obj_state = in.u16();
  if (in.flag(given, 4)) setup.carry = in.u8() % 13;
  if (in.flag(given, 5)) setup.heat = in.u16();
  // Gives 1..65535, never 0: 65534 becomes 65535 and 65535 wraps to 1.
  if (in.flag(given, 6)) setup.clock = static_cast<std::uint16_t>(1 + in.u16() % 65535);
  if (in.flag(given, 7)) setup.start_x2 = static_cast<std::int16_t>(in.u16());
  return setup;
}

struct KeyRun {
  TickKeys keys{};
  std::uint32_t ticks = 0;
};

// At most seven runs of three bytes each: a low-byte-first key mask, where bit k sets keys[k],
// then a length in ticks.
std::vector<KeyRun> key_runs_from(FuzzInput& in) {
  std::vector<KeyRun> runs(in.u8() % 8);
  for (KeyRun& run : runs) {
    const std::uint16_t mask = in.u16();
    for (std::size_t k = 0; k < run.keys.size(); ++k) run.keys[k] = (mask >> k) & 1;
    run.ticks = in.u8();
  }
  return runs;
}

void play(RoundState& state, std::uint32_t ticks, const std::vector<KeyRun>& runs) {
  std::size_t run = 0;
  std::uint32_t used = 0;
  for (std::uint32_t n = 0; n < ticks; ++n) {
    // A loop, so that runs of zero ticks are passed over. With two runs of 20, tick 20 starts the
    // second; once the runs are used up, no key is held.
    while (run < runs.size() && used >= runs[run].ticks) {
      ++run;
      used = 0;
    }
    tick(state, run < runs.size() ? runs[run].keys : TickKeys{});
    ++used;
  }
}

void run_image_unit(ByteView input, bool computer) {
  FuzzInput in{input};
  const auto op = static_cast<ImageOp>(in.u8() % image_op_count);
  const RoundSetup setup = setup_from(in, computer);
  // Set-up alone reads no tick count, so its key runs start one byte earlier.
  const std::uint32_t ticks = op == ImageOp::set_up ? 0 : in.u8() % 64;
  const std::vector<KeyRun> runs = key_runs_from(in);
  Bytes image = base_executable();
  // Patches take all the input that is left, so every other read has to come before this.
  apply_patches(in, image);

  auto state = set_up_round(image, setup);
  // A patched image may be refused, which is an ordinary outcome here.
  if (!state) return;
  if (computer) attach_computer_players(*state);
  play(*state, ticks, runs);
  if (op == ImageOp::frame) compose_round_frame(*state, base_surround(), ticks % 2 == 1);
}

// Headers for every operation on a few islands, one and two players, no patches.
std::vector<Bytes> image_headers(bool computer) {
  std::vector<Bytes> seeds;
  for (std::uint8_t op = 0; op < image_op_count; ++op) {
    for (std::uint8_t island = 0; island < 7; island += 2) {
      for (std::uint8_t flags : {0x00, 0x01, 0x07}) {
        const std::uint8_t extra = computer ? 0x60 : 0x00;
        Bytes seed{op, island, flags, 0x00, 11, 0, 0, 0, 4, extra};
        // Matches the reader: op 0 has no tick count, and its missing run count reads as 0.
        if (op != 0) {
          seed.push_back(40);
          seed.insert(seed.end(), {2, 0x08, 0x00, 20, 0x11, 0x02, 20});  // right, then up and left
        }
        seeds.push_back(std::move(seed));
      }
    }
  }
  return seeds;
}

}  // namespace

void run_image(ByteView input) { run_image_unit(input, false); }
void run_image_cpu(ByteView input) { run_image_unit(input, true); }
std::vector<Bytes> image_seeds() { return image_headers(false); }
std::vector<Bytes> image_cpu_seeds() { return image_headers(true); }

}  // namespace nivolt::fuzz
