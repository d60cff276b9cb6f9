#pragma once
// The datagrams two nivolt programs exchange to play one game: plain records in, bytes out,
// and bytes in, records or a refusal out. Nothing here touches a socket or a clock.
//
// Every datagram starts with the same eight bytes in every format, so that a program can
// always tell another format from noise: "NVLT", the format number, the kind, two zero bytes.
// Then the session token (zero before the host has chosen one) and the kind's own fields.
// Numbers are little-endian. docs/netplay-protocol.md has the table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/round_setup.hpp"
#include "util/bytes.hpp"

namespace nivolt::net {

// Raised whenever a datagram's layout or meaning changes.
inline constexpr std::uint8_t netplay_format = 1;

// No datagram is longer; a longer one is refused unread.
inline constexpr std::size_t max_datagram_bytes = 1200;
// A hello is padded to exactly this size, and no answer to one is longer.
inline constexpr std::size_t hello_bytes = 512;
inline constexpr std::size_t header_bytes = 16;

// Bounds of the variable parts.
inline constexpr std::size_t max_version_bytes = 32;
inline constexpr std::size_t max_file_name_bytes = 16;
inline constexpr std::size_t max_files = 4;
inline constexpr std::size_t max_refusal_text_bytes = 200;
inline constexpr std::size_t max_words_per_packet = 64;
inline constexpr std::size_t max_events_per_packet = 2;
inline constexpr std::size_t max_event_payload = 400;
inline constexpr std::size_t max_gifts = 16;

enum class Kind : std::uint8_t { hello = 1, welcome = 2, refuse = 3, play = 4 };

using Sha256 = std::array<std::uint8_t, 32>;

struct FileDigest {
  std::string name;  // at most max_file_name_bytes
  Sha256 sha256{};
  bool operator==(const FileDigest&) const = default;
};

// What must be the same on both machines: the program and the game files a round reads.
struct Identity {
  std::string version;  // at most max_version_bytes
  std::vector<FileDigest> files;
  bool operator==(const Identity&) const = default;
};

// Joiner to host, resent until answered.
struct Hello {
  std::uint64_t nonce = 0;  // the joiner's own random number; answers must echo it
  Identity identity;
  bool operator==(const Hello&) const = default;
};

// Host to joiner: accepted, with the session token every later datagram carries.
struct Welcome {
  std::uint64_t token = 0;
  std::uint64_t nonce = 0;
  std::string version;
  bool operator==(const Welcome&) const = default;
};

enum class RefusalReason : std::uint8_t {
  format = 1,   // text: empty; the header's format number is the host's
  version = 2,  // text: the host's version
  files = 3,    // text: the name of the first game file that differs
  busy = 4,     // the host plays with someone else
};

struct Refusal {
  std::uint64_t nonce = 0;
  RefusalReason reason = RefusalReason::busy;
  std::string text;  // at most max_refusal_text_bytes
  bool operator==(const Refusal&) const = default;
};

// The messages that must arrive, numbered per sender from 1 and resent until acknowledged.
enum class EventKind : std::uint8_t {
  selector = 1,     // the host's setup selector moved
  go = 2,           // a round starts
  restart = 3,      // R: the round starts again
  leave_round = 4,  // Escape: back to the selector
  pause = 5,        // P
  quit = 6,         // the player left the game
  state_text = 7,   // a piece of a state text, after the games disagreed
  round_done = 8,   // the sender played the round to its end
};

struct SelectorMove {
  std::uint8_t island = 0;  // 0..6
  bool launch_show = false;
  bool two_players = true;
  std::uint8_t difficulty = 0;  // 0..4
  std::uint8_t cursor = 0;      // 0, 2, 4, 6 or 8
  bool operator==(const SelectorMove&) const = default;
};

// A round to play: the set-up both machines make it from, numbered so that keys of an
// earlier round are told apart. ticks 0: played until it ends or is left.
struct RoundStart {
  std::uint16_t round = 0;
  RoundSetup setup;
  std::uint64_t ticks = 0;
  bool operator==(const RoundStart&) const = default;
};

struct Pause {
  bool paused = false;
  bool operator==(const Pause&) const = default;
};

// One piece of the sender's state text for a frame (which 0: the last frame both agreed on,
// 1: the first they did not).
struct StateText {
  std::uint32_t frame = 0;
  std::uint8_t which = 0;
  std::uint16_t total = 0;   // bytes of the whole text, at most max_state_text_bytes
  std::uint16_t offset = 0;  // of this piece
  std::string piece;
  bool operator==(const StateText&) const = default;
};
inline constexpr std::size_t max_state_text_bytes = 16384;
inline constexpr std::size_t state_text_piece_bytes = 384;

struct RoundDone {
  std::uint16_t round = 0;
  std::uint64_t ticks = 0;
  bool operator==(const RoundDone&) const = default;
};

struct Quit {
  bool operator==(const Quit&) const = default;
};
struct LeaveRound {
  bool operator==(const LeaveRound&) const = default;
};

using EventBody = std::variant<SelectorMove, RoundStart, LeaveRound, Pause, Quit, StateText, RoundDone>;

struct Event {
  std::uint32_t id = 0;
  EventKind kind = EventKind::quit;  // go and restart share RoundStart
  EventBody body = Quit{};
  bool operator==(const Event&) const = default;
};

// The datagram of a session under way, sent both ways many times a second.
struct Play {
  std::uint64_t token = 0;
  std::uint32_t seq = 0;        // this sender's datagram count
  std::uint16_t round = 0;      // the round the keys and digest belong to; 0 none
  std::uint32_t ack_frame = 0;  // the receiver's keys of frames 1..ack_frame have all arrived
  std::uint32_t ack_event = 0;  // the receiver's events 1..ack_event have all arrived
  std::uint32_t tick = 0;       // the sender's ticks played in the round
  std::int16_t lead = 0;        // the sender's own estimate of its lead, in ticks
  std::uint32_t time_ms = 0;    // the sender's clock
  std::uint32_t echo_ms = 0;    // the last time_ms the sender received
  std::uint16_t echo_hold_ms = 0;  // how long the sender held that echo before sending it
  std::uint32_t digest_frame = 0;  // 0: no digest
  std::uint64_t digest = 0;
  std::uint32_t first_frame = 0;  // of words[0]
  std::vector<std::uint8_t> words{};  // six key bits per frame, at most max_words_per_packet
  std::vector<Event> events{};      // at most max_events_per_packet
  bool operator==(const Play&) const = default;
};

using Message = std::variant<Hello, Welcome, Refusal, Play>;

// What a datagram is, before its body is read.
struct Header {
  std::uint8_t format = 0;
  Kind kind = Kind::play;
  std::uint64_t token = 0;
};

enum class DecodeError : std::uint8_t {
  too_long,      // longer than max_datagram_bytes
  not_ours,      // no magic, or an unknown kind
  other_format,  // our magic and a format number other than ours
  malformed,     // cut short, a count or value out of range, or bytes left over
};

// The header alone, when the datagram is long enough and starts with the magic.
std::optional<Header> decode_header(ByteView datagram);

std::expected<Message, DecodeError> decode(ByteView datagram);

// Encoders. A hello is padded to hello_bytes; every other datagram is as long as its fields.
// Values beyond the bounds above are cut to them (callers keep within them).
Bytes encode(const Hello& hello);
Bytes encode(const Welcome& welcome);
// The refusal carries `format` in its header: ours, except to answer a datagram of another format.
Bytes encode(const Refusal& refusal, std::uint8_t format = netplay_format);
Bytes encode(const Play& play);

// The bytes one event takes inside a Play datagram.
std::size_t encoded_size(const Event& event);

// Six keys (up, down, left, right, fire, sixth) as the low six bits of a word, and back.
std::uint8_t key_word(const std::array<bool, 6>& keys);
std::array<bool, 6> word_keys(std::uint8_t word);

}  // namespace nivolt::net
