#pragma once
// One game between two machines once the handshake is done: which datagrams are the peer's,
// what to send and when, the keys of both sides frame by frame, the messages that must
// arrive, the digests that show both games are the same, the round-trip time, how far
// ahead this machine runs, and how long the peer has been silent. Pure: datagrams and the
// time come in, datagrams go out; a fake clock and a fake network test it.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "net/messages.hpp"
#include "net/peer_address.hpp"

namespace nivolt::net {

using NetClock = std::chrono::steady_clock;
using NetTime = NetClock::time_point;

// A frame may run this many frames ahead of the last one whose remote keys have arrived.
inline constexpr std::uint32_t max_prediction_frames = 8;
// A digest of the round is taken every this many confirmed frames.
inline constexpr std::uint32_t digest_every_frames = 2;
// Silence after which the player is told, and after which the game ends.
inline constexpr std::chrono::seconds silence_notice{2};
inline constexpr std::chrono::seconds silence_limit{30};
// Unacknowledged keys or messages are sent again this often; with nothing to say, a
// datagram goes out this often all the same, so the peer knows this one is alive.
inline constexpr std::chrono::milliseconds resend_interval{30};
inline constexpr std::chrono::milliseconds keepalive_interval{100};
// Bounds of what a session holds, whatever the peer sends.
inline constexpr std::size_t max_outbox_events = 96;
inline constexpr std::size_t max_inbox_events = 32;
inline constexpr std::size_t max_local_unacked_frames = 200;
inline constexpr std::size_t remote_window_frames = 128;
inline constexpr std::size_t digest_ring = 32;

struct FrameDigest {
  std::uint32_t frame = 0;  // 0: empty
  std::uint64_t digest = 0;
};

struct SessionCounters {
  std::uint64_t datagrams_sent = 0;
  std::uint64_t bytes_sent = 0;
  std::uint64_t datagrams_received = 0;
  std::uint64_t bytes_received = 0;
  std::uint64_t refused = 0;  // from elsewhere, another token, or malformed
};

struct Session {
  bool host = false;
  std::uint64_t token = 0;
  PeerAddress peer;
  NetTime epoch{};  // this side's clock reads milliseconds since here

  // Sending.
  std::uint32_t next_seq = 1;
  std::optional<NetTime> last_sent;
  bool send_now = false;  // something new to say

  // Messages that must arrive.
  std::uint32_t next_event_id = 1;
  std::deque<Event> outbox;             // sent and not yet acknowledged, in order
  std::uint32_t received_event_id = 0;  // the peer's events 1..this have arrived
  std::deque<Event> inbox;              // arrived, not yet taken, in order

  // The round whose keys are exchanged (0: none).
  std::uint16_t round = 0;
  std::vector<std::uint8_t> local_words;  // frames local_base, local_base + 1, ...
  std::uint32_t local_base = 1;           // the peer has every earlier frame
  std::array<std::uint8_t, remote_window_frames> remote_words{};
  std::array<std::uint32_t, remote_window_frames> remote_frame_of{};  // which frame a slot holds
  std::uint32_t remote_confirmed = 0;  // the peer's frames 1..this have arrived
  std::uint8_t last_remote_word = 0;   // of frame remote_confirmed

  // Digests of confirmed frames, both sides'.
  std::array<FrameDigest, digest_ring> local_digests{};
  std::array<FrameDigest, digest_ring> remote_digests{};
  FrameDigest latest_local_digest{};
  std::uint32_t agreed_frame = 0;                 // the last frame whose digests matched
  std::optional<std::uint32_t> disagreed_frame;  // the first that did not

  // The peer's clock and progress, from its newest datagram.
  NetTime last_heard{};
  std::uint32_t newest_seq = 0;
  std::uint32_t peer_time_ms = 0;
  std::optional<NetTime> peer_time_received;
  std::optional<double> rtt_ms;  // smoothed
  std::uint32_t peer_tick = 0;
  std::int16_t peer_lead = 0;
  std::optional<NetTime> peer_tick_received;
  std::uint16_t peer_round = 0;

  // This side's progress, set by the driver.
  std::uint32_t local_tick = 0;
  double lead_ticks = 0;  // smoothed estimate of how far this side runs ahead

  SessionCounters counters;
};

Session start_session(bool host, std::uint64_t token, const PeerAddress& peer, NetTime now);

// --- the network side ----------------------------------------------------------------

// Takes one datagram. Datagrams from another address, with another token, or that do not
// decode are counted and dropped; they change nothing else.
void receive(Session& session, const PeerAddress& from, ByteView datagram, NetTime now);

// The datagram to send now, if one is due.
std::optional<Bytes> datagram_due(Session& session, NetTime now);

// --- messages that must arrive -------------------------------------------------------

// Queues the event (its id is given here); false when the queue is full.
bool send_event(Session& session, EventKind kind, EventBody body);
// The next event that arrived, in the peer's order.
std::optional<Event> take_event(Session& session);
// Every event sent has been acknowledged.
bool all_events_acknowledged(const Session& session);

// --- keys ----------------------------------------------------------------------------

// A new round: the keys and digests of the old one are dropped.
void begin_round(Session& session, std::uint16_t round);
// This side's word of the next frame (frames are 1, 2, 3 ... in order).
void add_local_word(Session& session, std::uint32_t frame, std::uint8_t word);
std::uint32_t local_frames(const Session& session);
// The peer's word of a frame, once it has arrived.
std::optional<std::uint8_t> remote_word(const Session& session, std::uint32_t frame);
// The word a frame is run with before the peer's has arrived: the peer's last known word.
std::uint8_t predicted_word(const Session& session);
// Whether frame may run now: not too far ahead of the peer's keys, and room to keep its own.
bool may_run_frame(const Session& session, std::uint32_t frame);
// The peer has every word this side sent.
bool all_words_acknowledged(const Session& session);

// --- digests -------------------------------------------------------------------------

void add_local_digest(Session& session, std::uint32_t frame, std::uint64_t digest);

// --- time ----------------------------------------------------------------------------

std::chrono::milliseconds silent_for(const Session& session, NetTime now);
// "waiting for the other player (N s)" once the peer has been silent for more than 2 s.
std::optional<std::string> waiting_notice(const Session& session, NetTime now);
// Half the difference of both sides' lead estimates, in ticks: above 0 this side runs ahead.
double lead_over_peer(const Session& session);
// This side's tick count, and its lead estimate brought up to date.
void note_local_tick(Session& session, std::uint32_t tick, NetTime now);

}  // namespace nivolt::net
