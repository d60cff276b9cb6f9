/*
 * Keeps one side of a two-player link going over datagrams that may be lost, repeated or
 * reordered. receive takes a Play from the known peer and updates acknowledgements, events and
 * timing, and key words and digests if it belongs to the current round. datagram_due packs the
 * present state into the next Play. Local words and events stay in the Session and are repeated
 * until acknowledged, so no single datagram matters. begin_round must come before a round's first
 * word; no call here sends anything itself.
 */
#include "net/session.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace nivolt::net {

namespace {

constexpr double tick_ms = 1000.0 / 240.0;
constexpr double rtt_weight = 0.125;
// A small weight, so that one late datagram hardly moves the lead that pacing relies on.
constexpr double lead_weight = 1.0 / 64.0;
constexpr double longest_rtt_ms = 60'000;

// Forcing the low bit on turns 1000 into 1001, an error of at most 1 ms. The 32-bit value can
// wrap, which take_timing allows for by using differences.
std::uint32_t clock_ms(const Session& session, NetTime now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - session.epoch).count();
  // Never 0, which means "nothing to echo".
  return static_cast<std::uint32_t>(ms) | 1u;
}

// Takes 64 bits so that first_frame + i cannot wrap in take_words.
std::size_t remote_slot(std::uint64_t frame) { return static_cast<std::size_t>(frame % remote_window_frames); }
std::size_t digest_slot(std::uint32_t frame) { return (frame / digest_every_frames) % digest_ring; }

// Runs whenever either side's digest is stored, so the second to arrive does the comparing. The
// frame numbers are checked because a ring slot may still hold another frame.
void compare_digests(Session& session, std::uint32_t frame) {
  const FrameDigest& mine = session.local_digests[digest_slot(frame)];
  const FrameDigest& theirs = session.remote_digests[digest_slot(frame)];
  if (mine.frame != frame || theirs.frame != frame) return;
  if (mine.digest == theirs.digest) {
    // agreed_frame stops rising at the first disagreement, whereas disagreed_frame can still move
    // to an earlier frame whose digests meet later.
    if (!session.disagreed_frame) session.agreed_frame = std::max(session.agreed_frame, frame);
  } else if (!session.disagreed_frame || frame < *session.disagreed_frame) {
    session.disagreed_frame = frame;
  }
}

// Words come in overlapping runs. With remote_confirmed at 10, a datagram of frames 9 to 13 has 9
// and 10 skipped and 11 to 13 stored, and remote_confirmed ends at 13.
void take_words(Session& session, const Play& play) {
  for (std::size_t i = 0; i < play.words.size(); ++i) {
    const std::uint64_t frame = std::uint64_t{play.first_frame} + i;
    // The accepted range spans exactly remote_window_frames frames, so no two of them share a
    // slot.
    if (frame <= session.remote_confirmed || frame > std::uint64_t{session.remote_confirmed} + remote_window_frames)
      continue;
    session.remote_words[remote_slot(frame)] = play.words[i];
    session.remote_frame_of[remote_slot(frame)] = static_cast<std::uint32_t>(frame);
  }
  while (true) {
    const std::uint32_t next = session.remote_confirmed + 1;
    const std::size_t slot = remote_slot(next);
    // Stops at the first gap. last_remote_word therefore comes from the end of the unbroken run,
    // not from a stray later frame.
    if (session.remote_frame_of[slot] != next) break;
    session.remote_confirmed = next;
    session.last_remote_word = session.remote_words[slot];
  }
}

// local_base is the frame of local_words[0]. With base 5, words for 5 to 9 and an acknowledgement
// of 7, three words go and the base becomes 8. An older acknowledgement changes nothing, and one
// beyond the words held is cut to their number.
void take_frame_ack(Session& session, std::uint32_t ack_frame) {
  if (ack_frame < session.local_base) return;
  const std::size_t acked = std::min<std::size_t>(ack_frame - session.local_base + 1, session.local_words.size());
  session.local_words.erase(session.local_words.begin(), session.local_words.begin() + static_cast<std::ptrdiff_t>(acked));
  session.local_base += static_cast<std::uint32_t>(acked);
}

void take_round_data(Session& session, const Play& play) {
  take_frame_ack(session, play.ack_frame);
  take_words(session, play);
  if (play.digest_frame != 0 && play.digest_frame % digest_every_frames == 0) {
    session.remote_digests[digest_slot(play.digest_frame)] = {play.digest_frame, play.digest};
    compare_digests(session, play.digest_frame);
  }
}

void take_events(Session& session, const Play& play) {
  while (!session.outbox.empty() && session.outbox.front().id <= play.ack_event) session.outbox.pop_front();
  for (const Event& event : play.events) {
    // Only the next id is taken, which drops repeats and keeps the order. An event refused for a
    // full inbox is not acknowledged, so the peer keeps it and sends it again.
    if (event.id != session.received_event_id + 1 || session.inbox.size() >= max_inbox_events) continue;
    session.inbox.push_back(event);
    ++session.received_event_id;
    session.send_now = true;
  }
}

void take_timing(Session& session, const Play& play, NetTime now) {
  // Late or repeated datagrams would turn the peer's clock and tick back, so only newer ones count
  // here; their words and events are still used.
  if (play.seq <= session.newest_seq) return;
  session.newest_seq = play.seq;
  session.peer_time_ms = play.time_ms;
  session.peer_time_received = now;
  session.peer_tick = play.tick;
  session.peer_lead = play.lead;
  session.peer_tick_received = now;
  session.peer_round = play.round;
  if (play.echo_ms == 0) return;
  // Own clock now, minus the echoed time, minus the time the peer held it: 1081 - 1001 - 20 gives
  // 60 ms. The signed cast keeps the difference right across a wrap.
  const double sample = static_cast<double>(static_cast<std::int32_t>(clock_ms(session, now) - play.echo_ms)) -
                        play.echo_hold_ms;
  if (sample < 0 || sample > longest_rtt_ms) return;
  // The first sample is taken whole; later ones move the average by an eighth of the difference.
  session.rtt_ms = session.rtt_ms ? *session.rtt_ms + rtt_weight * (sample - *session.rtt_ms) : sample;
}

bool has_unacknowledged(const Session& session) { return !session.local_words.empty() || !session.outbox.empty(); }

}  // namespace

// last_heard starts at `now`, so silence is measured from the start of the session, and send_now
// makes the first datagram due at once.
Session start_session(bool host, std::uint64_t token, const PeerAddress& peer, NetTime now) {
  Session session;
  session.host = host;
  session.token = token;
  session.peer = peer;
  session.epoch = now;
  session.last_heard = now;
  session.send_now = true;
  return session;
}

void receive(Session& session, const PeerAddress& from, ByteView datagram, NetTime now) {
  ++session.counters.datagrams_received;
  session.counters.bytes_received += datagram.size();
  if (!(from == session.peer)) {
    ++session.counters.refused;
    return;
  }
  const auto message = decode(datagram);
  const Play* play = message ? std::get_if<Play>(&*message) : nullptr;
  if (play == nullptr || play->token != session.token) {
    ++session.counters.refused;
    return;
  }
  // Set only after address, kind and token have matched, so other datagrams do not hide the peer's
  // silence.
  session.last_heard = now;
  take_events(session, *play);
  take_timing(session, *play, now);
  // Frame numbers restart with each round, so words of another round would be mistaken for this
  // one's. Events and timing are taken whatever the round.
  if (play->round != 0 && play->round == session.round) take_round_data(session, *play);
}

// A returned datagram counts as sent: the sequence number, last_sent and send_now have all moved
// on, so the caller should send it straight away.
std::optional<Bytes> datagram_due(Session& session, NetTime now) {
  const auto since = session.last_sent ? now - *session.last_sent : NetClock::duration::max();
  const bool due = session.send_now || since >= keepalive_interval ||
                   (has_unacknowledged(session) && since >= resend_interval);
  if (!due) return std::nullopt;
  Play play;
  play.token = session.token;
  play.seq = session.next_seq++;
  play.round = session.round;
  play.ack_frame = session.remote_confirmed;
  play.ack_event = session.received_event_id;
  play.tick = session.local_tick;
  // Clamped because the field is 16 bits wide.
  play.lead = static_cast<std::int16_t>(std::clamp(std::lround(session.lead_ticks), -30000L, 30000L));
  play.time_ms = clock_ms(session, now);
  if (session.peer_time_received) {
    play.echo_ms = session.peer_time_ms;
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(now - *session.peer_time_received).count();
    play.echo_hold_ms = static_cast<std::uint16_t>(std::clamp<std::int64_t>(held, 0, 65535));
  }
  play.digest_frame = session.latest_local_digest.frame;
  play.digest = session.latest_local_digest.digest;
  if (!session.local_words.empty()) {
    play.first_frame = session.local_base;
    // Oldest first, since the peer cannot confirm past a gap. With 70 words waiting, the first 64
    // go out and the rest follow once acknowledgements make room.
    const std::size_t words = std::min(session.local_words.size(), max_words_per_packet);
    play.words.assign(session.local_words.begin(), session.local_words.begin() + static_cast<std::ptrdiff_t>(words));
  }
  for (std::size_t i = 0; i < session.outbox.size() && i < max_events_per_packet; ++i)
    play.events.push_back(session.outbox[i]);
  Bytes datagram = encode(play);
  session.last_sent = now;
  session.send_now = false;
  ++session.counters.datagrams_sent;
  session.counters.bytes_sent += datagram.size();
  return datagram;
}

// False means the outbox is full and nothing was queued. The id is used up only on success,
// because the peer would wait forever for a skipped number.
bool send_event(Session& session, EventKind kind, EventBody body) {
  if (session.outbox.size() >= max_outbox_events) return false;
  session.outbox.push_back(Event{session.next_event_id++, kind, std::move(body)});
  session.send_now = true;
  return true;
}

std::optional<Event> take_event(Session& session) {
  if (session.inbox.empty()) return std::nullopt;
  Event event = std::move(session.inbox.front());
  session.inbox.pop_front();
  return event;
}

bool all_events_acknowledged(const Session& session) { return session.outbox.empty(); }

// Clears what is counted per round. Events, sequence numbers and the round-trip time belong to the
// session and carry on. Clearing latest_local_digest keeps the old round's digest from going out
// under the new number.
void begin_round(Session& session, std::uint16_t round) {
  session.round = round;
  session.local_words.clear();
  session.local_base = 1;
  session.remote_words = {};
  session.remote_frame_of = {};
  session.remote_confirmed = 0;
  session.last_remote_word = 0;
  session.local_digests = {};
  session.remote_digests = {};
  session.latest_local_digest = {};
  session.agreed_frame = 0;
  session.disagreed_frame.reset();
  session.local_tick = 0;
  session.lead_ticks = 0;
  session.send_now = true;
}

// Takes only the frame after the last one added; anything else is ignored, since a word's place in
// the queue is its frame number.
void add_local_word(Session& session, std::uint32_t frame, std::uint8_t word) {
  if (frame != local_frames(session) + 1) return;
  session.local_words.push_back(word);
  session.send_now = true;
}

// Acknowledged frames count too: base 8 with two words waiting gives 7 + 2 = 9.
std::uint32_t local_frames(const Session& session) {
  return session.local_base - 1 + static_cast<std::uint32_t>(session.local_words.size());
}

std::optional<std::uint8_t> remote_word(const Session& session, std::uint32_t frame) {
  // Empty slots are marked with frame 0, so asking for it would match one.
  if (frame == 0) return std::nullopt;
  const std::size_t slot = remote_slot(frame);
  if (session.remote_frame_of[slot] != frame) return std::nullopt;
  return session.remote_words[slot];
}

std::uint8_t predicted_word(const Session& session) { return session.last_remote_word; }

// Two limits: how far the round may run on guesses, and how many own words may wait for
// acknowledgement.
bool may_run_frame(const Session& session, std::uint32_t frame) {
  return std::uint64_t{frame} <= std::uint64_t{session.remote_confirmed} + max_prediction_frames &&
         session.local_words.size() < max_local_unacked_frames;
}

bool all_words_acknowledged(const Session& session) { return session.local_words.empty(); }

void add_local_digest(Session& session, std::uint32_t frame, std::uint64_t digest) {
  if (frame == 0 || frame % digest_every_frames != 0) return;
  session.local_digests[digest_slot(frame)] = {frame, digest};
  // Goes out in each datagram until the next digest replaces it, so a lost one is repeated.
  session.latest_local_digest = {frame, digest};
  compare_digests(session, frame);
}

std::chrono::milliseconds silent_for(const Session& session, NetTime now) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - session.last_heard);
}

std::optional<std::string> waiting_notice(const Session& session, NetTime now) {
  const auto silent = silent_for(session, now);
  if (silent < silence_notice) return std::nullopt;
  return "waiting for the other player (" +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(silent).count()) + " s)";
}

// Errors that raise both estimates equally cancel out: a true lead of 3 seen as 4 here and -2
// there gives (4 + 2) / 2 = 3.
double lead_over_peer(const Session& session) { return (session.lead_ticks - session.peer_lead) / 2.0; }

void note_local_tick(Session& session, std::uint32_t tick, NetTime now) {
  session.local_tick = tick;
  // A peer tick from another round counts from a different start and would spoil the estimate.
  // local_tick is stored before this, as it is sent regardless.
  if (!session.peer_tick_received || session.peer_round != session.round || session.round == 0) return;
  const double since_ms =
      std::chrono::duration<double, std::milli>(now - *session.peer_tick_received).count() + session.rtt_ms.value_or(0) / 2;
  // Moves the peer's last tick forward by its age and half the round trip. Tick 480 received 10 ms
  // ago with a 40 ms round trip gives 480 + 30 / 4.17, about 487.2; at local tick 490 the sample
  // is 2.8.
  const double peer_now = session.peer_tick + since_ms / tick_ms;
  const double sample = static_cast<double>(tick) - peer_now;
  session.lead_ticks += lead_weight * (sample - session.lead_ticks);
}

}  // namespace nivolt::net
