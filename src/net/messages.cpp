/*
 * Turns messages into datagrams and back, byte by byte, with the lowest byte first. Writer appends
 * fields and Reader takes them in the same order, so each write function and its read partner must
 * change together, along with netplay_format if the layout changes. Writing cuts or clamps some
 * values to their limits; reading refuses whatever is out of range. One bad field spoils the
 * Reader for good, so a datagram is taken whole or not at all.
 */
#include "net/messages.hpp"

#include <algorithm>

namespace nivolt::net {

namespace {

constexpr std::array<std::uint8_t, 4> magic = {'N', 'V', 'L', 'T'};
// The six low bits, one for each key that key_word packs.
constexpr std::uint8_t words_mask = 0x3F;
// The limits below are checked on reading; island and difficulty are also held to them on writing.
constexpr std::uint64_t most_ticks_per_frame = 240;
constexpr std::uint64_t most_island = 6;
constexpr std::uint16_t most_difficulty = 4;
constexpr std::uint16_t most_item_code = 12;

struct Writer {
  Bytes out;

  void u8(std::uint8_t value) { out.push_back(value); }
  // The low byte goes first: 0x1234 becomes 34 12. The wider writers are built on this one and
  // keep the same order.
  void u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value));
    u8(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  void u64(std::uint64_t value) {
    u32(static_cast<std::uint32_t>(value));
    u32(static_cast<std::uint32_t>(value >> 32));
  }
  void flag(bool value) { u8(value ? 1 : 0); }
  void bytes(ByteView data) { out.insert(out.end(), data.begin(), data.end()); }
  // A text of at most `most` bytes, after a one-byte length.
  void text(std::string_view value, std::size_t most) {
    // A longer text is cut, not refused. `most` may not exceed 255, or the length would not fit
    // its byte.
    const std::size_t length = std::min(value.size(), most);
    u8(static_cast<std::uint8_t>(length));
    out.insert(out.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(length));
  }
  // Writes 4 + 1 + 1 + 2 + 8 = 16 bytes. header_bytes must match this, since decode starts reading
  // the body there.
  void header(Kind kind, std::uint64_t token, std::uint8_t format = netplay_format) {
    bytes(magic);
    u8(format);
    u8(static_cast<std::uint8_t>(kind));
    u16(0);
    u64(token);
  }
};

// Reads fields in order; the first read past the end, or any value refused, spoils it.
struct Reader {
  ByteView in;
  std::size_t at = 0;
  bool ok = true;

  bool has(std::size_t n) {
    // The subtraction cannot wrap as long as `at` never passes the end, so code that moves `at` by
    // hand must ask has() first.
    if (ok && n <= in.size() - at) return true;
    ok = false;
    return false;
  }
  // Gives 0 once spoiled and does not move, so callers can read a run of fields and check `ok`
  // once at the end.
  std::uint8_t u8() { return has(1) ? in[at++] : 0; }
  std::uint16_t u16() {
    // Read in a statement of its own because the operands of | have no fixed order; in one
    // expression the two bytes could be swapped.
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (std::uint32_t{u16()} << 16);
  }
  std::uint64_t u64() {
    const std::uint64_t low = u32();
    return low | (std::uint64_t{u32()} << 32);
  }
  bool flag() {
    const std::uint8_t value = u8();
    // Only 0 and 1 are accepted, so each flag has a single encoding.
    if (value > 1) ok = false;
    return value == 1;
  }
  std::string text(std::size_t most) {
    const std::size_t length = u8();
    if (length > most || !has(length)) {
      ok = false;
      return {};
    }
    std::string value(reinterpret_cast<const char*>(in.data() + at), length);
    at += length;
    return value;
  }
  void refuse_unless(bool condition) {
    if (!condition) ok = false;
  }
  // Bytes left over count as an error too, not just missing ones.
  bool done() const { return ok && at == in.size(); }
};

// --- round set-up ------------------------------------------------------------------

template <typename T>
void optional_value(Writer& w, const std::optional<T>& value) {
  // The value is written even when absent, as 0, so the field keeps its size: 3 bytes for a 16-bit
  // type, 5 for a 32-bit one. A negative start survives the cast: -5 travels as 0xFFFFFFFB and is
  // cast back.
  w.flag(value.has_value());
  if constexpr (sizeof(T) == 2) {
    w.u16(static_cast<std::uint16_t>(value.value_or(0)));
  } else {
    w.u32(static_cast<std::uint32_t>(value.value_or(0)));
  }
}

template <typename T>
std::optional<T> read_optional(Reader& r) {
  const bool present = r.flag();
  T value{};
  if constexpr (sizeof(T) == 2) {
    value = static_cast<T>(r.u16());
  } else {
    value = static_cast<T>(r.u32());
  }
  // Checked only after the value is read, since its bytes are there either way.
  if (!present) return std::nullopt;
  return value;
}

// The order of fields is the format, and read_setup must follow it line by line. Gift codes,
// ticks, clock and carried items are written without clamping, so the caller must keep them within
// what read_setup accepts, or the other side refuses the datagram.
void write_setup(Writer& w, const RoundSetup& s) {
  const std::size_t gifts = std::min(s.gifts.size(), max_gifts);
  w.u8(static_cast<std::uint8_t>(gifts));
  for (std::size_t i = 0; i < gifts; ++i) {
    w.flag(s.gifts[i].vantor2);
    w.u32(s.gifts[i].frame);
    w.u16(s.gifts[i].code);
  }
  optional_value(w, s.start_x);
  optional_value(w, s.start_x2);
  optional_value(w, s.start_y);
  w.flag(s.ticks_given);
  w.u32(s.ticks_per_frame);
  w.u8(static_cast<std::uint8_t>(std::min(s.island, most_island)));
  // No players is sent as 1 and five as 2, because the reader accepts nothing else.
  w.u8(static_cast<std::uint8_t>(std::clamp<std::uint64_t>(s.players, 1, 2)));
  optional_value(w, s.obj_state);
  optional_value(w, s.start_screen);
  optional_value(w, s.clock);
  optional_value(w, s.heat);
  optional_value(w, s.heat2);
  optional_value(w, s.carry);
  optional_value(w, s.carry2);
  w.u32(s.seed);
  w.flag(s.cpu1);
  w.flag(s.cpu2);
  w.u16(std::min(s.difficulty, most_difficulty));
  w.flag(s.clock_seeding);
  w.flag(s.pinned_dos_time.has_value());
  w.u8(s.pinned_dos_time ? s.pinned_dos_time->seconds : 0);
  w.u8(s.pinned_dos_time ? s.pinned_dos_time->hundredths : 0);
  w.flag(s.random_start);
  w.flag(s.launch_show);
  w.flag(s.start_hatch);
  w.flag(s.parts);
  w.flag(s.rules.void_solid);
  w.flag(s.rules.no_storm);
  w.flag(s.rules.visitor_draw);
  w.flag(s.rules.visitor_eval_mover_only);
  w.flag(s.rules.items_ui);
  w.flag(s.rules.vantor_block);
  w.u8(s.rules.igloo_entry);
}

RoundSetup read_setup(Reader& r) {
  RoundSetup s;
  const std::size_t gifts = r.u8();
  r.refuse_unless(gifts <= max_gifts);
  // Testing r.ok ends the loop at the first bad gift, and skips it when the count itself was
  // refused.
  for (std::size_t i = 0; r.ok && i < gifts; ++i) {
    Gift gift;
    gift.vantor2 = r.flag();
    gift.frame = r.u32();
    gift.code = r.u16();
    r.refuse_unless(gift.code <= most_item_code);
    s.gifts.push_back(gift);
  }
  s.start_x = read_optional<std::int32_t>(r);
  s.start_x2 = read_optional<std::int32_t>(r);
  s.start_y = read_optional<std::int32_t>(r);
  s.ticks_given = r.flag();
  s.ticks_per_frame = r.u32();
  r.refuse_unless(s.ticks_per_frame >= 1 && s.ticks_per_frame <= most_ticks_per_frame);
  s.island = r.u8();
  r.refuse_unless(s.island <= most_island);
  s.players = r.u8();
  r.refuse_unless(s.players == 1 || s.players == 2);
  s.obj_state = read_optional<std::uint16_t>(r);
  s.start_screen = read_optional<std::uint16_t>(r);
  s.clock = read_optional<std::uint16_t>(r);
  // No clock is fine, but a clock that is present must not be zero.
  r.refuse_unless(!s.clock || *s.clock != 0);
  s.heat = read_optional<std::uint16_t>(r);
  s.heat2 = read_optional<std::uint16_t>(r);
  s.carry = read_optional<std::uint16_t>(r);
  s.carry2 = read_optional<std::uint16_t>(r);
  r.refuse_unless(s.carry.value_or(0) <= most_item_code && s.carry2.value_or(0) <= most_item_code);
  s.seed = r.u32();
  s.cpu1 = r.flag();
  s.cpu2 = r.flag();
  s.difficulty = r.u16();
  r.refuse_unless(s.difficulty <= most_difficulty);
  s.clock_seeding = r.flag();
  const bool pinned = r.flag();
  // Braces evaluate their parts from left to right, so seconds are read before hundredths; a call
  // with parentheses would not promise that. Both bytes are read even when nothing is pinned.
  const DosTime time{r.u8(), r.u8()};
  if (pinned) s.pinned_dos_time = time;
  s.random_start = r.flag();
  s.launch_show = r.flag();
  s.start_hatch = r.flag();
  s.parts = r.flag();
  s.rules.void_solid = r.flag();
  s.rules.no_storm = r.flag();
  s.rules.visitor_draw = r.flag();
  s.rules.visitor_eval_mover_only = r.flag();
  s.rules.items_ui = r.flag();
  s.rules.vantor_block = r.flag();
  s.rules.igloo_entry = r.u8();
  r.refuse_unless(s.rules.igloo_entry <= igloo_entry_off);
  return s;
}

// --- events ------------------------------------------------------------------------

void write_body(Writer& w, const SelectorMove& m) {
  w.u8(m.island);
  w.flag(m.launch_show);
  w.flag(m.two_players);
  w.u8(m.difficulty);
  w.u8(m.cursor);
}
void write_body(Writer& w, const RoundStart& m) {
  w.u16(m.round);
  w.u64(m.ticks);
  write_setup(w, m.setup);
}
// The body is empty, but the overload is needed: std::visit must find one for each type an event
// can hold.
void write_body(Writer&, const LeaveRound&) {}
void write_body(Writer& w, const Pause& m) { w.flag(m.paused); }
void write_body(Writer&, const Quit&) {}
void write_body(Writer& w, const StateText& m) {
  const std::size_t length = std::min(m.piece.size(), state_text_piece_bytes);
  w.u32(m.frame);
  w.u8(m.which);
  w.u16(m.total);
  w.u16(m.offset);
  w.u16(static_cast<std::uint16_t>(length));
  w.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(m.piece.data()), length));
}
void write_body(Writer& w, const RoundDone& m) {
  w.u16(m.round);
  w.u64(m.ticks);
}

// Written into a Writer of its own because the length goes in front of the body and must be known
// first.
Bytes event_body_bytes(const Event& event) {
  Writer body;
  std::visit([&](const auto& value) { write_body(body, value); }, event.body);
  return std::move(body.out);
}

std::optional<EventBody> read_body(Reader& r, EventKind kind) {
  switch (kind) {
    case EventKind::selector: {
      SelectorMove m;
      m.island = r.u8();
      m.launch_show = r.flag();
      m.two_players = r.flag();
      m.difficulty = r.u8();
      m.cursor = r.u8();
      // The cursor may be 0, 2, 4, 6 or 8.
      r.refuse_unless(m.island <= most_island && m.difficulty <= most_difficulty && m.cursor <= 8 &&
                      m.cursor % 2 == 0);
      return m;
    }
    case EventKind::go:
    case EventKind::restart: {
      RoundStart m;
      m.round = r.u16();
      m.ticks = r.u64();
      m.setup = read_setup(r);
      return m;
    }
    case EventKind::leave_round:
      return LeaveRound{};
    case EventKind::pause:
      return Pause{r.flag()};
    case EventKind::quit:
      return Quit{};
    case EventKind::state_text: {
      StateText m;
      m.frame = r.u32();
      m.which = r.u8();
      m.total = r.u16();
      m.offset = r.u16();
      const std::size_t length = r.u16();
      // The piece must lie inside its text: with a total of 1000 and an offset of 900, a length of
      // 101 is refused.
      r.refuse_unless(m.which <= 1 && m.total <= max_state_text_bytes && length <= state_text_piece_bytes &&
                      std::size_t{m.offset} + length <= m.total);
      // refuse_unless only marks the reader, so this return is what keeps the assign below from
      // running on a bad length.
      if (!r.has(length)) return std::nullopt;
      m.piece.assign(reinterpret_cast<const char*>(r.in.data() + r.at), length);
      r.at += length;
      return m;
    }
    case EventKind::round_done: {
      RoundDone m;
      m.round = r.u16();
      m.ticks = r.u64();
      return m;
    }
  }
  return std::nullopt;
}

// Takes the kinds as one unbroken range, so a kind added after round_done is refused until the
// upper end is moved.
bool known_event(std::uint8_t kind) {
  return kind >= static_cast<std::uint8_t>(EventKind::selector) &&
         kind <= static_cast<std::uint8_t>(EventKind::round_done);
}

// The body must fill its stated length exactly.
std::optional<Event> read_event(Reader& r) {
  Event event;
  event.id = r.u32();
  const std::uint8_t kind = r.u8();
  const std::size_t length = r.u16();
  if (!r.ok || !known_event(kind) || length > max_event_payload || !r.has(length)) {
    r.ok = false;
    return std::nullopt;
  }
  event.kind = static_cast<EventKind>(kind);
  // The body gets a reader that ends where its stated length ends, so a wrong body cannot eat into
  // the next event.
  Reader body{r.in.subspan(r.at, length)};
  auto value = read_body(body, event.kind);
  r.at += length;
  // An id of 0 is refused, so the sender must number its events from 1 or higher.
  if (!value || !body.done() || event.id == 0) {
    r.ok = false;
    return std::nullopt;
  }
  event.body = std::move(*value);
  return event;
}

// --- datagrams ---------------------------------------------------------------------

void write_identity(Writer& w, const Identity& identity) {
  w.text(identity.version, max_version_bytes);
  const std::size_t files = std::min(identity.files.size(), max_files);
  w.u8(static_cast<std::uint8_t>(files));
  for (std::size_t i = 0; i < files; ++i) {
    w.text(identity.files[i].name, max_file_name_bytes);
    w.bytes(identity.files[i].sha256);
  }
}

Identity read_identity(Reader& r) {
  Identity identity;
  identity.version = r.text(max_version_bytes);
  const std::size_t files = r.u8();
  r.refuse_unless(files <= max_files);
  for (std::size_t i = 0; r.ok && i < files; ++i) {
    FileDigest file;
    file.name = r.text(max_file_name_bytes);
    // The digest is copied straight from the input, so its length has to be checked here first.
    if (!r.has(file.sha256.size())) break;
    std::copy_n(r.in.begin() + static_cast<std::ptrdiff_t>(r.at), file.sha256.size(), file.sha256.begin());
    r.at += file.sha256.size();
    identity.files.push_back(std::move(file));
  }
  return identity;
}

std::optional<Hello> read_hello(Reader& r) {
  // r.in is the whole datagram with its header, so hello_bytes counts the header too.
  if (r.in.size() != hello_bytes) return std::nullopt;
  Hello hello;
  hello.nonce = r.u64();
  hello.identity = read_identity(r);
  if (!r.ok) return std::nullopt;
  // The padding is zeros.
  if (!std::all_of(r.in.begin() + static_cast<std::ptrdiff_t>(r.at), r.in.end(), [](std::uint8_t b) { return b == 0; }))
    return std::nullopt;
  return hello;
}

std::optional<Play> read_play(Reader& r, std::uint64_t token) {
  Play p;
  p.token = token;
  p.seq = r.u32();
  p.round = r.u16();
  p.ack_frame = r.u32();
  p.ack_event = r.u32();
  p.tick = r.u32();
  // The lead is signed but travels as 16 plain bits: -3 is sent as 65533 and comes back as -3.
  p.lead = static_cast<std::int16_t>(r.u16());
  p.time_ms = r.u32();
  p.echo_ms = r.u32();
  p.echo_hold_ms = r.u16();
  p.digest_frame = r.u32();
  p.digest = r.u64();
  p.first_frame = r.u32();
  const std::size_t words = r.u8();
  // Words need a first frame to count from; 0 is allowed only when there are none.
  r.refuse_unless(words <= max_words_per_packet && (words == 0 || p.first_frame != 0));
  for (std::size_t i = 0; r.ok && i < words; ++i) {
    const std::uint8_t word = r.u8();
    r.refuse_unless((word & ~words_mask) == 0);
    p.words.push_back(word);
  }
  const std::size_t events = r.u8();
  r.refuse_unless(events <= max_events_per_packet);
  for (std::size_t i = 0; r.ok && i < events; ++i) {
    // An event that fails has already spoiled the reader, which ends the loop and makes the check
    // below drop the whole datagram.
    if (auto event = read_event(r)) p.events.push_back(std::move(*event));
  }
  if (!r.done()) return std::nullopt;
  return p;
}

}  // namespace

// Leaves format and kind unjudged, so that the handshake can recognise and answer a hello of
// another format.
std::optional<Header> decode_header(ByteView datagram) {
  if (datagram.size() < header_bytes || !std::equal(magic.begin(), magic.end(), datagram.begin())) return std::nullopt;
  Reader r{datagram, magic.size()};
  Header header;
  header.format = r.u8();
  header.kind = static_cast<Kind>(r.u8());
  if (r.u16() != 0) return std::nullopt;
  header.token = r.u64();
  return header;
}

std::expected<Message, DecodeError> decode(ByteView datagram) {
  if (datagram.size() > max_datagram_bytes) return std::unexpected(DecodeError::too_long);
  const auto header = decode_header(datagram);
  if (!header) return std::unexpected(DecodeError::not_ours);
  const auto kind = static_cast<std::uint8_t>(header->kind);
  if (kind < static_cast<std::uint8_t>(Kind::hello) || kind > static_cast<std::uint8_t>(Kind::play))
    return std::unexpected(DecodeError::not_ours);
  // Comes before any body is read, as the layout behind the header is only known for our own
  // format.
  if (header->format != netplay_format) return std::unexpected(DecodeError::other_format);
  Reader r{datagram, header_bytes};
  switch (header->kind) {
    case Kind::hello:
      // Hellos and refusals must have a zero token, welcomes and play datagrams a nonzero one. A
      // break in this switch ends in `malformed`.
      if (header->token != 0) break;
      if (auto hello = read_hello(r)) return *hello;
      break;
    case Kind::welcome: {
      Welcome w;
      w.token = header->token;
      w.nonce = r.u64();
      w.version = r.text(max_version_bytes);
      if (r.done() && w.token != 0) return w;
      break;
    }
    case Kind::refuse: {
      Refusal refusal;
      refusal.nonce = r.u64();
      const std::uint8_t reason = r.u8();
      refusal.text = r.text(max_refusal_text_bytes);
      r.refuse_unless(reason >= static_cast<std::uint8_t>(RefusalReason::format) &&
                      reason <= static_cast<std::uint8_t>(RefusalReason::busy) && header->token == 0);
      refusal.reason = static_cast<RefusalReason>(reason);
      if (r.done()) return refusal;
      break;
    }
    case Kind::play:
      if (header->token == 0) break;
      if (auto play = read_play(r, header->token)) return *play;
      break;
  }
  return std::unexpected(DecodeError::malformed);
}

Bytes encode(const Hello& hello) {
  Writer w;
  w.header(Kind::hello, 0);
  w.u64(hello.nonce);
  write_identity(w, hello.identity);
  // The result is exactly hello_bytes long, the one length read_hello accepts. The filling must be
  // zeros, which it checks, and the size leaves the host room for its reply.
  w.out.resize(std::max(w.out.size(), hello_bytes), 0);
  w.out.resize(hello_bytes);
  // The move is needed: a member of a local is not moved on return by itself, and would be copied.
  return std::move(w.out);
}

Bytes encode(const Welcome& welcome) {
  Writer w;
  w.header(Kind::welcome, welcome.token);
  w.u64(welcome.nonce);
  w.text(welcome.version, max_version_bytes);
  return std::move(w.out);
}

Bytes encode(const Refusal& refusal, std::uint8_t format) {
  Writer w;
  w.header(Kind::refuse, 0, format);
  w.u64(refusal.nonce);
  w.u8(static_cast<std::uint8_t>(refusal.reason));
  w.text(refusal.text, max_refusal_text_bytes);
  return std::move(w.out);
}

// The 7 bytes are the id (4), the kind (1) and the body length (2), as encode writes them: a
// round_done with its 10-byte body takes 17. The body is really encoded to measure it.
std::size_t encoded_size(const Event& event) { return 7 + event_body_bytes(event).size(); }

// Must write its fields in the order read_play takes them. The total size is not checked here, so
// the caller must choose events that keep it within max_datagram_bytes, or decode refuses it as
// too long.
Bytes encode(const Play& p) {
  Writer w;
  w.header(Kind::play, p.token);
  w.u32(p.seq);
  w.u16(p.round);
  w.u32(p.ack_frame);
  w.u32(p.ack_event);
  w.u32(p.tick);
  w.u16(static_cast<std::uint16_t>(p.lead));
  w.u32(p.time_ms);
  w.u32(p.echo_ms);
  w.u16(p.echo_hold_ms);
  w.u32(p.digest_frame);
  w.u64(p.digest);
  w.u32(p.first_frame);
  const std::size_t words = std::min(p.words.size(), max_words_per_packet);
  w.u8(static_cast<std::uint8_t>(words));
  for (std::size_t i = 0; i < words; ++i) w.u8(p.words[i] & words_mask);
  // Events past the limit are left out without notice, so the caller must not count them as sent.
  const std::size_t events = std::min(p.events.size(), max_events_per_packet);
  w.u8(static_cast<std::uint8_t>(events));
  for (std::size_t i = 0; i < events; ++i) {
    const Bytes body = event_body_bytes(p.events[i]);
    w.u32(p.events[i].id);
    // The kind comes from event.kind but the body from the type held, so the two must agree or the
    // other side misreads the body.
    w.u8(static_cast<std::uint8_t>(p.events[i].kind));
    w.u16(static_cast<std::uint16_t>(body.size()));
    w.bytes(body);
  }
  return std::move(w.out);
}

std::uint8_t key_word(const std::array<bool, 6>& keys) {
  std::uint8_t word = 0;
  // Key k becomes bit k: with keys 0 and 2 down the word is 1 + 4 = 5.
  for (std::size_t k = 0; k < keys.size(); ++k) word |= static_cast<std::uint8_t>(keys[k] ? 1u << k : 0u);
  return word;
}

std::array<bool, 6> word_keys(std::uint8_t word) {
  std::array<bool, 6> keys{};
  // The reverse of key_word; bits 6 and 7 are ignored.
  for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ((word >> k) & 1) != 0;
  return keys;
}

}  // namespace nivolt::net
