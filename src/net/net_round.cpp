/*
 * Runs a round ahead of the peer's keys and repairs it once they come. tick plays one engine tick
 * and leaves a snapshot, the words used and the speaker requests in the frame's ring slot.
 * catch_up compares those words with the ones the Session has received, replays from the first
 * wrong frame, then confirms frames in order into confirmed_ticks. Call it after datagrams have
 * come in; the caller also empties confirmed_ticks, which otherwise keeps growing.
 */
#include "net/net_round.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/round.hpp"
#include "engine/round_digest.hpp"
#include "engine/speaker_word.hpp"
#include "engine/state_line.hpp"
#include "net/messages.hpp"

namespace nivolt::net {

namespace {

// The ring has to keep each frame that may still be replayed or confirmed, and the one after it
// that confirm_frame looks at. A smaller ring would let a new frame overwrite a snapshot still
// needed.
constexpr std::size_t ring_frames = max_prediction_frames + 4;
constexpr std::size_t kept_state_texts = 16;
// The machine that runs ahead leaves out at most one tick in this many, and only while it
// leads by more than this many ticks: a game frame grows by a few milliseconds at most.
constexpr std::uint64_t ticks_between_waits = 8;
constexpr double lead_to_wait = 1.5;

// Frames that lie a ring's length apart share a slot, so where a frame may not have been run yet,
// compare slot.frame first, as confirm_frame does.
NetRound::FrameSlot& slot_of(NetRound& round, std::uint32_t frame) { return round.frames[frame % round.frames.size()]; }

// Ticks and frames both count from 1, so tick must not be 0. With 26 ticks per frame, tick 26
// gives 25 / 26 + 1 = 1 and tick 27 gives 26 / 26 + 1 = 2.
std::uint32_t frame_of_tick(std::uint64_t tick, std::uint32_t ticks_per_frame) {
  return static_cast<std::uint32_t>((tick - 1) / ticks_per_frame + 1);
}

// local_vantor must be 0 or 1: the xor turns one into the other to find the remote half. The two
// machines pass mirrored arguments and so build the same TickKeys.
TickKeys frame_keys(std::size_t local_vantor, std::uint8_t local_word, std::uint8_t remote_word) {
  TickKeys keys{};
  const auto local = word_keys(local_word);
  const auto remote = word_keys(remote_word);
  for (std::size_t k = 0; k < keys_per_vantor; ++k) {
    keys[local_vantor * keys_per_vantor + k] = local[k];
    keys[(local_vantor ^ 1) * keys_per_vantor + k] = remote[k];
  }
  return keys;
}

// A word that has arrived wins over the guess, so a replay uses real words as far as they go.
std::uint8_t remote_for(const Session& session, std::uint32_t frame) {
  return remote_word(session, frame).value_or(predicted_word(session));
}

// One engine tick of the round, live or re-run. On a frame's last tick `local_word` is the
// frame's own word.
bool run_tick(NetRound& round, const Session& session, std::uint8_t local_word) {
  RoundState& state = round.state;
  const std::uint32_t t = round.ticks_per_frame;
  const std::uint64_t n = state.tick + 1;
  const std::uint32_t frame = frame_of_tick(n, t);
  const std::size_t position = static_cast<std::size_t>((n - 1) % t);
  NetRound::FrameSlot& slot = slot_of(round, frame);
  // Taken before the engine moves, because a replay restarts from here. Replays pass through this
  // branch too and renew the snapshots of later frames, which corrected keys may have changed.
  if (position == 0) {
    slot.frame = frame;
    slot.before = state;
    slot.speaker_word_before = round.speaker_word;
    slot.speaker.assign(t, SpeakerRequest{});
  }
  TickKeys keys{};
  const bool last = position + 1 == t;
  // Earlier ticks of the frame run with empty keys. remote_used records what was fed in, real or
  // guessed, for catch_up to compare.
  if (last) {
    slot.local_word = local_word;
    slot.remote_used = remote_for(session, frame);
    keys = frame_keys(round.local_vantor, slot.local_word, slot.remote_used);
  }
  const bool frame_done = nivolt::tick(state, keys);
  // A replay overwrites these, so confirm_frame reports the requests of the corrected run.
  slot.speaker[position] = state.speaker;
  round.speaker_word = next_speaker_word(round.speaker_word, state.speaker);
  if (last && frame % digest_every_frames == 0) slot.digest = round_digest(state);
  return frame_done;
}

// The frame must have been run with the peer's real word, and frames must come in order, since
// ticks are simply appended. For frame 2 at 26 ticks per frame the loop numbers ticks 27 to 52,
// and only 52 carries keys.
void confirm_frame(NetRound& round, Session& session, std::uint32_t frame) {
  const NetRound::FrameSlot& slot = slot_of(round, frame);
  const std::uint32_t t = round.ticks_per_frame;
  const TickKeys keys = frame_keys(round.local_vantor, slot.local_word, slot.remote_used);
  for (std::uint32_t position = 0; position < t; ++position) {
    ConfirmedTick confirmed;
    confirmed.tick = std::uint64_t{frame - 1} * t + position + 1;
    if (position + 1 == t) confirmed.keys = keys;
    confirmed.speaker = slot.speaker[position];
    round.confirmed_ticks.push_back(confirmed);
  }
  if (frame % digest_every_frames == 0) {
    // Handed over only now that the frame is final; a digest of a guessed frame could report a
    // disagreement that a replay would remove.
    add_local_digest(session, frame, slot.digest);
    // The state after the frame: the next frame's snapshot, or the round itself when it has
    // not gone further.
    const NetRound::FrameSlot& next = slot_of(round, frame + 1);
    const RoundState& after = next.frame == frame + 1 ? next.before : round.state;
    round.state_texts.push_back({frame, diagnostic_state_text(after)});
    if (round.state_texts.size() > kept_state_texts) round.state_texts.pop_front();
  }
  round.confirmed = frame;
}

// Goes back to the start of `frame` and runs every tick again up to where the round was.
void run_again_from(NetRound& round, const Session& session, std::uint32_t frame) {
  // Read before the state is replaced, or the target would be lost. Going back to frame 12 from
  // tick 320 at 26 ticks per frame restarts at tick 286 and runs 34 ticks.
  const std::uint64_t until = round.state.tick;
  const NetRound::FrameSlot& from = slot_of(round, frame);
  round.state = from.before;
  round.speaker_word = from.speaker_word_before;
  ++round.rollbacks;
  while (round.state.tick < until) {
    const std::uint32_t f = frame_of_tick(round.state.tick + 1, round.ticks_per_frame);
    // The frame under way keeps its keys in pending_word until its last tick, which has not run.
    run_tick(round, session, slot_of(round, f).local_word);
    ++round.rerun_ticks;
  }
}

}  // namespace

RoundSetup online_setup(RoundSetup setup, DosTime now) {
  setup.players = 2;
  setup.cpu1 = false;
  setup.cpu2 = false;
  setup.demo.reset();
  // A reading already pinned is kept, so a second call with a later `now` changes nothing.
  if (!setup.obj_state && setup.clock_seeding && !setup.pinned_dos_time) setup.pinned_dos_time = now;
  return setup;
}

bool is_online_setup(const RoundSetup& setup) {
  return setup.players == 2 && !setup.cpu1 && !setup.cpu2 && !setup.demo;
}

NetRound start_net_round(RoundState state, std::size_t local_vantor) {
  NetRound round;
  // At least 1, because the frame arithmetic divides by it, and read before `state` is moved from.
  round.ticks_per_frame = std::max<std::uint32_t>(state.ticks_per_frame, 1);
  round.state = std::move(state);
  round.local_vantor = local_vantor;
  // New slots carry frame 0, a number no frame has, so they cannot pass for one that was run.
  round.frames.resize(ring_frames);
  return round;
}

TickOutcome tick(NetRound& round, Session& session, const VantorKeys& keys, NetTime now, bool pace) {
  const std::uint32_t t = round.ticks_per_frame;
  const std::uint64_t n = round.state.tick + 1;
  const std::uint32_t frame = frame_of_tick(n, t);
  const bool first = (n - 1) % t == 0;
  // Asked only at a frame's first tick: once begun, a frame does not stall halfway.
  if (first && !may_run_frame(session, frame)) {
    ++round.stalled_ticks;
    if (round.last_stalled_frame != frame) {
      round.last_stalled_frame = frame;
      ++round.stalled_frames;
    }
    // Noted although nothing ran, so that the lead estimate follows the peer while this side
    // stands still.
    note_local_tick(session, static_cast<std::uint32_t>(round.state.tick), now);
    return {TickRun::stalled, false};
  }
  // The count rises only when pacing is on and the tick did not stall. After a wait seven ticks
  // run, and the eighth call may wait again.
  if (pace && ++round.ticks_since_wait >= ticks_between_waits && lead_over_peer(session) > lead_to_wait) {
    round.ticks_since_wait = 0;
    ++round.waited_ticks;
    note_local_tick(session, static_cast<std::uint32_t>(round.state.tick), now);
    return {TickRun::waited, false};
  }
  // A key held in any tick of the frame that ran stays in the word, even if released before the
  // last one. Both early returns come first, so their keys are not merged.
  round.pending_word |= key_word(keys);
  std::uint8_t word = 0;
  // The word is complete only on the frame's last tick. Clearing pending_word keeps its keys out
  // of the next frame.
  if (n % t == 0) {
    word = round.pending_word;
    round.pending_word = 0;
    add_local_word(session, frame, word);
  }
  const bool frame_done = run_tick(round, session, word);
  note_local_tick(session, static_cast<std::uint32_t>(round.state.tick), now);
  // The frame's own keys may already be here.
  if (n % t == 0) catch_up(round, session);
  return {TickRun::ran, frame_done};
}

bool catch_up(NetRound& round, Session& session) {
  // Whole frames only: the one under way has not used its words yet.
  const std::uint32_t done = static_cast<std::uint32_t>(round.state.tick / round.ticks_per_frame);
  const std::uint32_t known = std::min(session.remote_confirmed, done);
  bool corrected = false;
  for (std::uint32_t frame = round.checked + 1; frame <= known; ++frame) {
    if (remote_word(session, frame) != slot_of(round, frame).remote_used) {
      // One replay is enough, since run_tick picks up the real words of later frames as well. With
      // 11 to 13 to check and 12 wrong, 13 is put right on the way.
      run_again_from(round, session, frame);
      corrected = true;
      break;
    }
  }
  // Confirming comes after the replay, so ticks, digests and texts are taken from corrected slots.
  round.checked = std::max(round.checked, known);
  while (round.confirmed < known) confirm_frame(round, session, round.confirmed + 1);
  return corrected;
}

// With 10 frames confirmed at 26 ticks per frame the limit is 10 * 26 + 25 = 285. An end at tick
// 285 stands; one at 286 waits for frame 11's keys.
bool over_for_sure(const NetRound& round) {
  const RoundState& state = round.state;
  if (state.phase != Phase::over) return false;
  // An end inside a frame depends on the frames before it; one on a frame's last tick, on it.
  return state.end_tick <= std::uint64_t{round.confirmed} * round.ticks_per_frame + round.ticks_per_frame - 1;
}

// Call it once, when the run stops: `confirmed` does not move, so a second call would append the
// same ticks again.
void confirm_tail(NetRound& round) {
  const std::uint32_t t = round.ticks_per_frame;
  const std::uint64_t full = std::uint64_t{round.confirmed} * t;
  // Nothing to add when whole frames are still unconfirmed, or when the round stands exactly at
  // the end of the last confirmed one.
  if (round.state.tick / t != round.confirmed || round.state.tick == full) return;
  const NetRound::FrameSlot& slot = slot_of(round, round.confirmed + 1);
  for (std::uint64_t n = full + 1; n <= round.state.tick; ++n) {
    round.confirmed_ticks.push_back({n, TickKeys{}, slot.speaker[static_cast<std::size_t>(n - full - 1)]});
  }
}

// The reference points into the round, so use or copy it before the round moves on.
const RoundState& confirmed_state(const NetRound& round) {
  // Ticks inside the frame after the last confirmed one take no keys: they are certain.
  if (round.state.tick / round.ticks_per_frame == round.confirmed) return round.state;
  return round.frames[(round.confirmed + 1) % round.frames.size()].before;
}

// Comparing two machines' texts relies on both printing the same fields in the same order. A
// missing water_override prints as -1.
std::string diagnostic_state_text(const RoundState& s) {
  std::string text = state_line(s, false);
  text += fmt::format(
      "tick_counter {} game_frame {} xorshift_a {:#010x} xorshift_b {:#010x} prng_calls {} final_prng {:#06x} "
      "clock_sub {} speaker {:#x}/{} sound level {} position {:#06x} effect {:#06x} countdown {} legato {} release {} "
      "tempo {} hold {} resume {} storm {}/{} water {} rocket_x {} launch_done {} digest {:#018x}\n",
      s.tick_counter, s.game_frame, s.xorshift_a, s.xorshift_b, s.prng_calls, s.final_prng_state, s.clock_sub,
      s.speaker.divisor, s.speaker.gate, s.sound.level, s.sound.position, s.sound.effect, s.sound.countdown,
      s.sound.legato, s.sound.release, s.sound.tempo, s.sound.hold, s.sound.resume, s.storm[0], s.storm[1],
      s.water_override ? static_cast<int>(*s.water_override) : -1, s.rocket_x, s.launch_done, round_digest(s));
  for (std::size_t v = 0; v < 2; ++v) {
    const VantorState& vs = s.vantors[v];
    text += fmt::format(
        "vantor {} step {} {} panel_blink {} storm_phase {} panel_delay {} fire_once {} saved {} {} previous_fire {} "
        "stash {} stopped {} cursor_push {} forced {} keys {}\n",
        v + 1, vs.step_dx, vs.step_dy, vs.panel_blink, vs.storm_phase, vs.panel_delay, vs.fire_once, vs.saved_pose_set,
        vs.saved_dir, vs.previous_fire, vs.stash_pending, vs.stopped, vs.cursor_push,
        key_word(s.forced_keys[v]), key_word(s.frame_keys[v]));
  }
  if (text.size() > max_state_text_bytes) text.resize(max_state_text_bytes);
  return text;
}

}  // namespace nivolt::net
