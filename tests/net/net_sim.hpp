#pragma once
// Two peers of one round in one test: a fake clock, a fake network between them that loses,
// duplicates, delays and reorders datagrams from a seed, and each side's keys per tick.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/keys.hpp"
#include "engine/round.hpp"
#include "engine/speaker_word.hpp"
#include "net/net_round.hpp"
#include "net/session.hpp"
#include "test_support/sandbox_game.hpp"

namespace nivolt::net::test {

using namespace std::chrono_literals;

struct Conditions {
  std::chrono::microseconds delay{0};
  std::chrono::microseconds jitter{0};  // each datagram is late by up to this much more
  double loss = 0;
  double duplicate = 0;
};

struct InFlight {
  NetTime at;
  bool to_b = true;
  Bytes bytes;
};

// The wire between A and B: what one side sends arrives at the other when its time has come.
struct FakeNet {
  Conditions conditions;
  std::mt19937_64 random;
  std::vector<InFlight> flying;
  bool cut = false;  // everything sent is lost

  explicit FakeNet(Conditions c, std::uint64_t seed = 1) : conditions(c), random(seed) {}

  double chance() { return std::uniform_real_distribution<double>(0, 1)(random); }

  void send(bool to_b, const Bytes& bytes, NetTime now) {
    if (cut || chance() < conditions.loss) return;
    const int copies = chance() < conditions.duplicate ? 2 : 1;
    for (int n = 0; n < copies; ++n) {
      const auto late = std::chrono::microseconds(
          conditions.jitter.count() == 0
              ? 0
              : std::uniform_int_distribution<std::int64_t>(0, conditions.jitter.count())(random));
      flying.push_back({now + conditions.delay + late, to_b, bytes});
    }
  }

  // The datagrams due by `now`, in the order they arrive.
  std::vector<InFlight> due(NetTime now) {
    std::vector<InFlight> arrived;
    std::vector<InFlight> still;
    for (InFlight& f : flying) (f.at <= now ? arrived : still).push_back(std::move(f));
    flying = std::move(still);
    std::stable_sort(arrived.begin(), arrived.end(), [](const InFlight& a, const InFlight& b) { return a.at < b.at; });
    return arrived;
  }
};

inline const PeerAddress address_a{false, {127, 0, 0, 1}, 1000};
inline const PeerAddress address_b{false, {127, 0, 0, 1}, 2000};
inline constexpr std::uint64_t token = 0x1234'5678'9abc'def1;

struct Side {
  Session session;
  NetRound round;
  std::vector<VantorKeys> keys;  // this side's keys, one entry per tick
  std::size_t next_key = 0;
  std::vector<ConfirmedTick> confirmed{};
  NetClock::duration tick_period = std::chrono::nanoseconds(4'166'667);
  NetTime next_tick{};
  std::uint64_t ticks_to_play = 0;
};

inline RoundState set_up(const RoundSetup& setup) {
  auto state = set_up_round(sandbox_exe(), setup);
  if (!state) throw std::runtime_error(state.error());
  return std::move(*state);
}

inline Side make_side(bool host, const RoundSetup& setup, std::vector<VantorKeys> keys, NetTime start) {
  Side side{start_session(host, token, host ? address_b : address_a, start), start_net_round(set_up(setup), host ? 0 : 1),
            std::move(keys)};
  begin_round(side.session, 1);
  side.ticks_to_play = side.keys.size();
  side.next_tick = start;
  return side;
}

// Runs both sides until each has played its ticks and confirmed them all, or `limit` passes.
struct Duel {
  FakeNet net;
  Side a;
  Side b;
  NetTime now{};
  bool pace = false;
  std::chrono::microseconds step{500};

  bool done(const Side& s) const {
    return s.round.state.tick == s.ticks_to_play && s.round.confirmed == s.ticks_to_play / s.round.ticks_per_frame;
  }

  void deliver() {
    for (InFlight& f : net.due(now)) {
      Side& to = f.to_b ? b : a;
      receive(to.session, f.to_b ? address_a : address_b, f.bytes, now);
    }
    for (Side* s : {&a, &b}) {
      catch_up(s->round, s->session);
      while (!s->round.confirmed_ticks.empty()) {
        s->confirmed.push_back(s->round.confirmed_ticks.front());
        s->round.confirmed_ticks.pop_front();
      }
    }
  }

  void play(Side& s) {
    while (s.next_tick <= now && s.round.state.tick < s.ticks_to_play) {
      s.next_tick += s.tick_period;
      const VantorKeys keys = s.next_key < s.keys.size() ? s.keys[s.next_key] : VantorKeys{};
      if (tick(s.round, s.session, keys, now, pace).run == TickRun::ran) ++s.next_key;
    }
  }

  void send(Side& s, bool to_b) {
    if (auto datagram = datagram_due(s.session, now)) net.send(to_b, *datagram, now);
  }

  bool run(std::chrono::seconds limit) {
    const NetTime end = now + limit;
    while (now < end) {
      deliver();
      play(a);
      play(b);
      send(a, true);
      send(b, false);
      if (done(a) && done(b)) return true;
      now += step;
    }
    return false;
  }
};

// The same round fed the merged keys tick by tick, as a local run of a merged script would.
inline RoundState local_run(const RoundSetup& setup, const std::vector<VantorKeys>& p1,
                            const std::vector<VantorKeys>& p2, std::vector<SpeakerRequest>* speaker = nullptr) {
  RoundState state = set_up(setup);
  const std::size_t ticks = p1.size();
  for (std::size_t n = 0; n < ticks; ++n) {
    TickKeys keys{};
    for (std::size_t k = 0; k < keys_per_vantor; ++k) {
      keys[k] = p1[n][k];
      keys[keys_per_vantor + k] = n < p2.size() && p2[n][k];
    }
    tick(state, keys);
    if (speaker) speaker->push_back(state.speaker);
  }
  return state;
}

// Keys that change every so many ticks, drawn from a seed: walking, firing, standing.
inline std::vector<VantorKeys> wandering_keys(std::size_t ticks, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<VantorKeys> keys;
  while (keys.size() < ticks) {
    VantorKeys held{};
    const auto pick = random() % 8;
    if (pick < 4) held[pick] = true;
    if (pick == 4) held[key_fire] = true;
    if (pick == 5) held[key_left] = held[key_up] = true;
    const std::size_t run = 5 + random() % 120;
    keys.insert(keys.end(), std::min(run, ticks - keys.size()), held);
  }
  return keys;
}

}  // namespace nivolt::net::test
