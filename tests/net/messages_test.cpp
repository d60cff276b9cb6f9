// Datagrams: every message comes back as it was encoded, and bytes that are not a whole,
// well-formed datagram of this format are refused rather than half read.

#include <gtest/gtest.h>

#include "net/messages.hpp"

namespace nivolt::net {
namespace {

// Builds one sample of each larger message, encodes it, and checks that decode gives back an equal
// one. The samples fill their fields with values that differ from each other, so a field that is
// lost or swapped breaks the comparison. The refusal tests start from the same valid datagrams and
// change a byte, a length or a token, so that each case fails for one known reason. Their byte
// offsets follow the layout that encode writes and must move with it.
RoundSetup sample_setup() {
  RoundSetup setup;
  setup.island = 3;
  setup.players = 2;
  setup.seed = 0xDEADBEEF;
  setup.clock = 90;
  // A negative value, like lead in the sample play, comes back only if the encoding keeps the
  // sign.
  setup.start_x = -40;
  setup.carry2 = 12;
  setup.gifts = {{true, 40, 3}, {false, 7, 12}};
  setup.ticks_given = true;
  setup.ticks_per_frame = 13;
  setup.clock_seeding = true;
  setup.pinned_dos_time = DosTime{31, 7};
  setup.launch_show = true;
  setup.difficulty = 4;
  setup.rules.igloo_entry = igloo_entry_key;
  setup.rules.no_storm = true;
  return setup;
}

Identity sample_identity() {
  Identity identity{"0.3.0", {{"vantor.exe", {}}, {"TRAP.PIC", {}}}};
  // The first byte of one hash and the last byte of the other are set, so a hash that is shifted
  // or cut short is noticed.
  identity.files[0].sha256[0] = 0xAB;
  identity.files[1].sha256[31] = 0x01;
  return identity;
}

Play sample_play() {
  Play play;
  play.token = 77;
  play.seq = 9;
  play.round = 2;
  play.ack_frame = 120;
  play.ack_event = 4;
  play.tick = 3200;
  play.lead = -3;
  play.time_ms = 100001;
  play.echo_ms = 99999;
  play.echo_hold_ms = 12;
  play.digest_frame = 118;
  // All eight bytes differ, which shows up a wrong byte order or a lost half.
  play.digest = 0x0123456789ABCDEFULL;
  play.first_frame = 121;
  // 0x3F has all six key bits set and is the largest word that decode accepts.
  play.words = {0, 1, 0x3F, 0x10};
  play.events = {Event{5, EventKind::go, RoundStart{2, sample_setup(), 4000}},
                 Event{6, EventKind::state_text, StateText{118, 1, 900, 384, std::string(384, 'x')}}};
  return play;
}

TEST(NetMessages, EveryMessageComesBackAsItWasEncoded) {
  const std::vector<Message> messages = {
      Hello{0xFEEDFACE, sample_identity()},
      Welcome{42, 0xFEEDFACE, "0.3.0"},
      Refusal{1, RefusalReason::files, "TRAP.PIC"},
      Refusal{1, RefusalReason::busy, ""},
      sample_play(),
      Play{.token = 1, .seq = 1},
  };
  for (const Message& message : messages) {
    // The visit picks the encode for the message held, while decode gets nothing but the bytes and
    // has to find the kind in them.
    const Bytes bytes = std::visit([](const auto& m) { return encode(m); }, message);
    const auto decoded = decode(bytes);
    ASSERT_TRUE(decoded) << "kind " << message.index();
    EXPECT_EQ(*decoded, message) << "kind " << message.index();
    EXPECT_LE(bytes.size(), max_datagram_bytes);
  }
}

TEST(NetMessages, EveryEventKindComesBackInAPlayDatagram) {
  const std::vector<Event> events = {
      {1, EventKind::selector, SelectorMove{6, true, false, 4, 8}},
      {2, EventKind::restart, RoundStart{3, RoundSetup{}, 0}},
      {3, EventKind::leave_round, LeaveRound{}},
      {4, EventKind::pause, Pause{true}},
      {5, EventKind::quit, Quit{}},
      {6, EventKind::round_done, RoundDone{3, 12345}},
  };
  for (const Event& event : events) {
    // Each event travels alone, so a wrong length in one kind cannot be hidden by its neighbours.
    Play play{.token = 5, .seq = 2, .events = {event}};
    const auto decoded = decode(encode(play));
    ASSERT_TRUE(decoded) << static_cast<int>(event.kind);
    EXPECT_EQ(std::get<Play>(*decoded).events.at(0), event);
  }
}

TEST(NetMessages, AHelloIsPaddedToItsFixedSizeAndNoAnswerIsLonger) {
  EXPECT_EQ(encode(Hello{1, sample_identity()}).size(), hello_bytes);
  EXPECT_LE(encode(Welcome{1, 2, std::string(100, 'v')}).size(), hello_bytes);
  EXPECT_LE(encode(Refusal{1, RefusalReason::files, std::string(300, 'f')}).size(), hello_bytes);
}

// Takes the datagram by value, so the caller's copy stays intact for the next case. An offset past
// the end throws instead of writing outside.
Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

TEST(NetMessages, BytesThatAreNotAWholeDatagramOfThisFormatAreRefused) {
  const Bytes play = encode(sample_play());
  const Bytes hello = encode(Hello{1, sample_identity()});
  Bytes longer = play;
  longer.push_back(0);
  // One byte over the limit, but with a genuine header, so that the length and not the header is
  // the reason for the refusal.
  Bytes too_long(max_datagram_bytes + 1, 0);
  std::copy(play.begin(), play.begin() + header_bytes, too_long.begin());
  Bytes no_token = encode(Play{.token = 0, .seq = 1});
  Bytes high_bits = encode(Play{.token = 1, .seq = 1, .first_frame = 1, .words = {1}});
  // With one word and no events, the word is the last byte but one. 0x40 is the first bit above
  // the six keys.
  high_bits[high_bits.size() - 2] = 0x40;
  Bytes island_seven = encode(Play{.token = 1, .events = {Event{1, EventKind::selector, SelectorMove{}}}});
  // The island is the first of the selector move's five bytes at the end. Islands count from 0, so
  // 7 is the first that does not exist.
  island_seven[island_seven.size() - 5] = 7;
  Bytes zero_event_id = encode(Play{.token = 1, .events = {Event{1, EventKind::quit, Quit{}}}});
  // This byte holds the 1 of the event's number, so clearing it makes the number 0.
  zero_event_id[zero_event_id.size() - 7] = 0;

  const std::vector<std::pair<const char*, std::pair<Bytes, DecodeError>>> cases = {
      {"empty", {{}, DecodeError::not_ours}},
      {"noise", {Bytes(40, 0x55), DecodeError::not_ours}},
      {"unknown kind", {with(play, 5, 9), DecodeError::not_ours}},
      {"another format", {with(play, 4, netplay_format + 1), DecodeError::other_format}},
      {"longer than any datagram", {too_long, DecodeError::too_long}},
      {"a byte left over", {longer, DecodeError::malformed}},
      {"a hello not padded", {Bytes(hello.begin(), hello.end() - 1), DecodeError::malformed}},
      {"a hello whose padding is not zero", {with(hello, hello_bytes - 1, 1), DecodeError::malformed}},
      {"play without a token", {no_token, DecodeError::malformed}},
      {"a key word with bits above the six keys", {high_bits, DecodeError::malformed}},
      {"an island beyond the seventh", {island_seven, DecodeError::malformed}},
      {"an event numbered 0", {zero_event_id, DecodeError::malformed}},
      {"more words than a datagram carries", {with(encode(Play{.token = 1}), 62, 65), DecodeError::malformed}},
  };
  for (const auto& [name, c] : cases) {
    const auto decoded = decode(c.first);
    // Must be an assertion that stops the test, because error() may be read only when there is no
    // value.
    ASSERT_FALSE(decoded) << name;
    EXPECT_EQ(decoded.error(), c.second) << name;
  }
}

TEST(NetMessages, EveryCutShortDatagramIsRefused) {
  for (const Bytes& whole : {encode(sample_play()), encode(Welcome{3, 4, "0.3.0"}),
                             encode(Refusal{1, RefusalReason::version, "9.9"})}) {
    // Tries each length from 0 to one byte short of the whole, so the cut falls inside each field
    // in turn. Only the refusal is checked, since the error depends on where the cut falls.
    for (std::size_t length = 0; length < whole.size(); ++length) {
      EXPECT_FALSE(decode(ByteView(whole).first(length))) << "length " << length;
    }
  }
}

TEST(NetMessages, KeyWordsHoldTheSixKeys) {
  for (unsigned word = 0; word < 64; ++word) EXPECT_EQ(key_word(word_keys(static_cast<std::uint8_t>(word))), word);
  // The loop above would also pass if both functions used the same wrong order. This fixes the
  // bits: the first key is 0x01 and the fifth 0x10, together 0x11.
  EXPECT_EQ(key_word({true, false, false, false, true, false}), 0x11);
}

}  // namespace
}  // namespace nivolt::net
