#pragma once
// A round played against a remote machine. Each tick runs at once with the remote vantor's
// keys predicted (its last known word); a snapshot is kept at every frame's start, and when
// the remote keys of a frame arrive and differ from the prediction, the round goes back to
// that frame and runs forward again to where it was, so the picture can be shown corrected
// at once. Keys reach a round only as one word per vantor per game frame, taken on the
// frame's last tick, so the same round comes out as when the keys are fed tick by tick.
//
// What the caller gets: the round to draw after each tick that ran a frame or corrected the
// round, the speaker word (re-run ticks are folded into it, never sounded again), and the
// confirmed ticks in order, each once: their keys and speaker requests, for recordings and
// speaker traces.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/keys.hpp"
#include "engine/round_setup.hpp"
#include "engine/round_state.hpp"
#include "engine/sound.hpp"
#include "net/session.hpp"

namespace nivolt::net {

struct ConfirmedTick {
  std::uint64_t tick = 0;  // the round's tick count after it, 1 for the first
  TickKeys keys{};         // as a local round fed with them would get them
  SpeakerRequest speaker;
};

// A confirmed frame's digest with the state it was taken from, as text.
struct StateTextEntry {
  std::uint32_t frame = 0;
  std::string text;
};

struct NetRound {
  struct FrameSlot {
    std::uint32_t frame = 0;
    RoundState before;  // at the frame's first tick
    std::uint32_t speaker_word_before = 0;
    std::uint8_t local_word = 0;
    std::uint8_t remote_used = 0;
    std::vector<SpeakerRequest> speaker;  // one per tick of the frame
    std::uint64_t digest = 0;             // after the frame, on digest frames
  };

  RoundState state;
  std::size_t local_vantor = 0;
  std::uint32_t ticks_per_frame = 26;
  std::uint8_t pending_word = 0;  // this side's keys of the frame under way
  std::vector<FrameSlot> frames;  // a ring, indexed by frame number
  std::uint32_t checked = 0;      // frames compared with the peer's words
  std::uint32_t confirmed = 0;    // frames final on both sides
  std::uint32_t speaker_word = 0;
  std::deque<ConfirmedTick> confirmed_ticks;  // taken by the caller
  std::deque<StateTextEntry> state_texts;     // of the last confirmed digest frames
  std::uint64_t ticks_since_wait = 0;

  // Counters for the measurements.
  std::uint64_t stalled_frames = 0;  // frames that had to wait for the peer's keys
  std::uint64_t stalled_ticks = 0;   // ticks spent waiting for them
  std::uint32_t last_stalled_frame = 0;
  std::uint64_t waited_ticks = 0;  // ticks held back to let the slower machine catch up
  std::uint64_t rollbacks = 0;
  std::uint64_t rerun_ticks = 0;
};

// The set-up both machines make a round from: two players, nobody played by the computer, no
// demo, and the clock reading that seeds the item layout taken once, by the host (`now`).
RoundSetup online_setup(RoundSetup setup, DosTime now);
// Whether a set-up the host sent is one online_setup could have made: two players at the keys,
// no computer player, no demo. A joiner plays no other.
bool is_online_setup(const RoundSetup& setup);

// `state` is the round as set up; it must not have ticked yet.
NetRound start_net_round(RoundState state, std::size_t local_vantor);

enum class TickRun : std::uint8_t {
  ran,      // one engine tick ran
  stalled,  // the peer's keys are too far behind: nothing ran
  waited,   // this machine runs ahead of the peer: one tick is left out to let it catch up
};

struct TickOutcome {
  TickRun run = TickRun::ran;
  bool frame_done = false;  // a game frame ran: draw and present the round
};

// One tick with this machine's held keys (its own vantor's six). With `pace` the machine
// that runs ahead waits a tick now and then; headless runs that go as fast as they can pass
// false. Keys given with a tick that did not run were not taken.
TickOutcome tick(NetRound& round, Session& session, const VantorKeys& keys, NetTime now, bool pace);

// After datagrams came in: compares the peer's keys that arrived with those the round was
// run with, goes back and runs again from the first that differs, and confirms the frames
// both sides now share (their ticks, digests and state texts). True when the round was
// corrected: the picture must be presented again now.
bool catch_up(NetRound& round, Session& session);

// The round has ended, and no correction can change that.
bool over_for_sure(const NetRound& round);

// The round as the confirmed ticks leave it: the round itself when nothing it ran waits for
// the peer's keys (after confirm_tail, a frame under way included), else the state at the
// first frame not confirmed. What a recording of the confirmed ticks replays to.
const RoundState& confirmed_state(const NetRound& round);

// Confirms the ticks of the frame under way once every earlier frame is confirmed: they do
// not depend on keys the peer may yet send. For the end of a run that stops inside a frame.
void confirm_tail(NetRound& round);

// The state text sent and written when the games disagree: the state line and the fields it
// leaves out.
std::string diagnostic_state_text(const RoundState& state);

}  // namespace nivolt::net
