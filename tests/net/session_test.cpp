// The session on its own: messages that must arrive do, once and in order, whatever the
// network does; what another machine sends cannot grow what a session holds; the handshake
// answers only what it should, never with more bytes than it got.

#include <set>

#include <gtest/gtest.h>

#include "net/disagreement.hpp"
#include "net/handshake.hpp"
#include "net/net_sim.hpp"
#include "net/session.hpp"
#include "net/transport.hpp"

namespace nivolt::net {
namespace {

using namespace test;

// Two calls with the same arguments give identities that match. Tests change the version, or the
// hash of TRAP.PIC through `screen`, to make exactly one thing differ.
Identity identity(std::string version = "0.3.0", std::uint8_t screen = 2) {
  Identity mine{std::move(version), {{"vantor.exe", {}}, {"TRAP.PIC", {}}}};
  mine.files[0].sha256.fill(1);
  mine.files[1].sha256.fill(screen);
  return mine;
}

TEST(NetSession, EventsArriveOnceAndInOrderOverALossyDuplicatingNetwork) {
  // 25 ms of delay plus up to 30 ms more, 40 % lost and 30 % doubled. Datagrams sent a few
  // milliseconds apart can therefore overtake each other.
  FakeNet net({25ms, 30ms, 0.4, 0.3}, 17);
  NetTime now{};
  Session a = start_session(true, token, address_b, now);
  Session b = start_session(false, token, address_a, now);
  // All 40 are queued before anything is sent. The flag alternates, so an event that is lost,
  // repeated or out of place also shows in the bodies and not only in the ids.
  for (std::uint8_t n = 0; n < 40; ++n) ASSERT_TRUE(send_event(a, EventKind::pause, Pause{n % 2 == 1}));
  std::vector<Event> got;
  // One step is 1 ms of fake time, so this gives up after 20 seconds. It goes on after the last
  // event has arrived until `a` has the acknowledgements too, which the network can lose just as
  // well.
  for (int step = 0; step < 20000 && !(got.size() == 40 && all_events_acknowledged(a)); ++step) {
    // The address handed to receive is the sender's and must be the one the session was started
    // with, or the datagram is refused.
    for (InFlight& f : net.due(now)) receive(f.to_b ? b : a, f.to_b ? address_a : address_b, f.bytes, now);
    while (auto event = take_event(b)) got.push_back(*event);
    if (auto d = datagram_due(a, now)) net.send(true, *d, now);
    if (auto d = datagram_due(b, now)) net.send(false, *d, now);
    now += 1ms;
  }
  ASSERT_EQ(got.size(), 40u);
  // Event ids count from 1, so the event at index 0 has id 1.
  for (std::uint32_t n = 0; n < 40; ++n) {
    EXPECT_EQ(got[n].id, n + 1);
    EXPECT_EQ(std::get<Pause>(got[n].body).paused, n % 2 == 1);
  }
  EXPECT_TRUE(all_events_acknowledged(a));
  EXPECT_TRUE(a.rtt_ms.has_value());
}

// No datagram is asked for and nothing is acknowledged, so the outbox can only fill. The event
// after the last that fits is turned down with false.
TEST(NetSession, TheOutboxIsBounded) {
  Session a = start_session(true, token, address_b, NetTime{});
  for (std::size_t n = 0; n < max_outbox_events; ++n) ASSERT_TRUE(send_event(a, EventKind::quit, Quit{}));
  EXPECT_FALSE(send_event(a, EventKind::quit, Quit{}));
}

TEST(NetSession, AFloodFromStrangersOrWithAnotherTokenChangesNothingAndTheInboxStaysBounded) {
  NetTime now{};
  Session b = start_session(false, token, address_a, now);
  begin_round(b, 1);
  const PeerAddress stranger{false, {127, 0, 0, 1}, 3000};
  // Right in everything but the token. Its words start at frame 1, the very next one expected, so
  // they would move remote_confirmed if they were taken.
  Play forged{.token = token + 1, .seq = 5, .round = 1, .first_frame = 1, .words = {1, 2, 3}};
  // Each pass sends a good token from a wrong address, a wrong token from the right address, and
  // bytes that are no message. Three refusals in 10000 passes make the 30000 counted below.
  for (int n = 0; n < 10000; ++n) {
    receive(b, stranger, encode(Play{.token = token, .seq = 1, .round = 1, .first_frame = 1, .words = {7}}), now);
    receive(b, address_a, encode(forged), now);
    receive(b, address_a, Bytes(2000, 0xAA), now);
  }
  EXPECT_EQ(b.remote_confirmed, 0u);
  EXPECT_EQ(b.counters.refused, 30000u);
  // The peer itself sending more events than may wait: the rest are not acknowledged, so they come again.
  for (std::uint32_t n = 1; n <= 200; ++n) {
    // Every event comes in a datagram with a new seq and the next id, so nothing is refused as
    // old. Nobody calls take_event, so the inbox fills up.
    receive(b, address_a, encode(Play{.token = token, .seq = n, .events = {Event{n, EventKind::quit, Quit{}}}}), now);
  }
  EXPECT_EQ(b.inbox.size(), max_inbox_events);
  // The highest id taken stops with the inbox, not at 200.
  EXPECT_EQ(b.received_event_id, max_inbox_events);
}

TEST(NetSession, WordsFarAheadAreDroppedAndAGapHoldsBackTheConfirmedFrame) {
  Session b = start_session(false, token, address_a, NetTime{});
  begin_round(b, 1);
  // Frame 3 gets word 4 and frame 4 gets word 5. Frames 1 and 2 are still unknown, so nothing is
  // confirmed, though the word of frame 4 can already be read.
  receive(b, address_a, encode(Play{.token = token, .seq = 1, .round = 1, .first_frame = 3, .words = {4, 5}}), {});
  EXPECT_EQ(b.remote_confirmed, 0u);
  EXPECT_EQ(remote_word(b, 4), 5);
  receive(b, address_a, encode(Play{.token = token, .seq = 2, .round = 1, .first_frame = 1, .words = {1, 2}}), {});
  // Frames 1 and 2 close the gap, and the confirmed frame jumps from 0 over the words already held
  // to 4.
  EXPECT_EQ(b.remote_confirmed, 4u);
  // The guess for a frame not yet heard of is the last confirmed word, here the 5 of frame 4.
  EXPECT_EQ(predicted_word(b), 5);
  // With frame 4 confirmed, the window reaches to 4 + remote_window_frames. This word lies one
  // frame beyond it.
  receive(b, address_a,
          encode(Play{.token = token, .seq = 3, .round = 1, .first_frame = 5 + remote_window_frames, .words = {9}}), {});
  EXPECT_FALSE(remote_word(b, 5 + remote_window_frames));
  // Keys of another round are not this round's.
  receive(b, address_a, encode(Play{.token = token, .seq = 4, .round = 2, .first_frame = 5, .words = {9}}), {});
  EXPECT_EQ(b.remote_confirmed, 4u);
  // The edge of prediction: a frame may run up to max_prediction_frames past the confirmed frame
  // 4, and not one further.
  EXPECT_TRUE(may_run_frame(b, 4 + max_prediction_frames));
  EXPECT_FALSE(may_run_frame(b, 5 + max_prediction_frames));
}

TEST(NetHandshake, TheHostAnswersOnlyAHelloAndNeverWithMoreBytes) {
  const Bytes hello = encode(Hello{99, identity()});
  const HelloAnswer welcome = answer_hello(identity(), hello, token);
  ASSERT_EQ(welcome.verdict, HelloVerdict::accepted);
  ASSERT_TRUE(welcome.reply);
  EXPECT_LE(welcome.reply->size(), hello.size());
  const JoinAnswer joined = read_answer(identity(), 99, *welcome.reply);
  EXPECT_EQ(joined.verdict, JoinVerdict::welcomed);
  EXPECT_EQ(joined.token, token);
  // The joiner takes only an answer that carries the number from its own hello. This one answers
  // 99, so a joiner that sent 98 ignores it.
  EXPECT_EQ(read_answer(identity(), 98, *welcome.reply).verdict, JoinVerdict::ignored);

  Bytes short_hello = hello;
  short_hello.resize(40);
  Bytes other_format = hello;
  // Byte 4 of a message holds the format number.
  other_format[4] = netplay_format + 1;
  Bytes cut_other_format = other_format;
  // A hello of another format may be answered with a refusal, so this one is cut to 20 bytes to
  // hold even that reply to the size of what came in.
  cut_other_format.resize(20);
  for (const Bytes& noise : {Bytes{}, Bytes(512, 0), short_hello, encode(Play{.token = 1}), cut_other_format}) {
    const HelloAnswer answer = answer_hello(identity(), noise, token);
    // A reply is optional for noise, but one that is given must not be longer than the datagram
    // that caused it.
    if (answer.reply) {
      EXPECT_LE(answer.reply->size(), noise.size());
    }
    EXPECT_NE(answer.verdict, HelloVerdict::accepted);
  }
  EXPECT_FALSE(answer_hello(identity(), Bytes(512, 0), token).reply);
  // The answer of a busy host follows the same rule: a Play gets none, only a hello does.
  EXPECT_FALSE(answer_busy(encode(Play{.token = 1})));
  ASSERT_TRUE(answer_busy(hello));
  EXPECT_EQ(read_answer(identity(), 99, *answer_busy(hello)).message, "the host is already playing with someone else");
}

TEST(NetHandshake, AnotherFormatVersionOrCopyOfTheGameIsRefusedByName) {
  struct Case {
    const char* name;
    Bytes hello;
    std::string host_says;
    std::string joiner_hears;
  };
  // Everything but the format number would be accepted, so the refusal can only come from that.
  Bytes other_format = encode(Hello{5, identity()});
  other_format[4] = netplay_format + 1;
  const std::vector<Case> cases = {
      {"format", other_format, "speaks netplay format 2, this one 1", "the host speaks another netplay format"},
      {"version", encode(Hello{5, identity("0.2.9")}), "the other player runs nivolt 0.2.9, this is nivolt 0.3.0",
       "the host runs nivolt 0.3.0, this is nivolt 0.2.9"},
      {"files", encode(Hello{5, identity("0.3.0", 7)}), "TRAP.PIC is not the same file on both machines",
       "the two copies of the game differ: TRAP.PIC is not the same file on both machines"},
  };
  for (const Case& c : cases) {
    const HelloAnswer answer = answer_hello(identity(), c.hello, token);
    EXPECT_EQ(answer.verdict, HelloVerdict::refused) << c.name;
    EXPECT_NE(answer.message.find(c.host_says), std::string::npos) << c.name << ": " << answer.message;
    ASSERT_TRUE(answer.reply) << c.name;
    // The joiner reads the refusal with its own identity, since the message names its own version
    // next to the host's. The cast to std::string compares the text of the name and not two
    // pointers.
    const Identity joiner = c.name == std::string("version") ? identity("0.2.9") : identity();
    const JoinAnswer heard = read_answer(joiner, 5, *answer.reply);
    EXPECT_EQ(heard.verdict, JoinVerdict::refused) << c.name;
    EXPECT_NE(heard.message.find(c.joiner_hears), std::string::npos) << c.name << ": " << heard.message;
  }
}

TEST(NetHandshake, AFileNameFromTheHostIsPrintedAsPlainText) {
  // The name holds an escape sequence that clears a terminal. The escape byte becomes "?" and the
  // printable rest stays, so the name can still be recognised.
  const Bytes refusal = encode(Refusal{5, RefusalReason::files, "TRAP\x1b[2J.PIC"});
  EXPECT_EQ(read_answer(identity(), 5, refusal).message,
            "the two copies of the game differ: TRAP?[2J.PIC is not the same file on both machines");
}

TEST(NetJoinTarget, NamesAddressesAndPorts) {
  // Without a port the default one is used. Brackets set an IPv6 address apart from its port, and
  // a bare text with several colons, such as fe80::1, is taken whole as an address.
  const std::vector<std::pair<std::string, JoinTarget>> good = {
      {"example.org", {"example.org", default_port}}, {"example.org:9000", {"example.org", 9000}},
      {"127.0.0.1:7621", {"127.0.0.1", 7621}},       {"[::1]:7622", {"::1", 7622}},
      {"[::1]", {"::1", default_port}},               {"fe80::1", {"fe80::1", default_port}},
  };
  for (const auto& [text, target] : good) {
    const auto parsed = parse_join_target(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(*parsed, target) << text;
  }
  // An empty host or port, port 0, 65536 as one more than a port can be, letters for a port, a
  // bracket left open or followed by text, and characters that belong in no host name.
  for (const char* bad : {"", ":7620", "host:", "host:0", "host:65536", "host:port", "[::1", "[::1]x", "a b", "../x"}) {
    EXPECT_FALSE(parse_join_target(bad)) << bad;
  }
}

// What the host tells its player to give the joiner: addresses another machine could use, each
// once, each one the joiner can type. Nothing is sent to find them.
TEST(NetLocalAddresses, AreDistinctAddressesAJoinerCanType) {
  const std::vector<std::string> addresses = local_addresses();
  std::set<std::string> seen;
  for (const std::string& address : addresses) {
    EXPECT_TRUE(seen.insert(address).second) << address << " twice";
    // Loopback addresses lead back to the machine itself, and link-local ones hold only on one
    // link.
    EXPECT_FALSE(address.starts_with("127.") || address == "::1" || address.starts_with("fe80:")) << address;
    const auto parsed = parse_join_target(address);
    ASSERT_TRUE(parsed) << address;
    // An address comes back whole as the host, so no part of it was mistaken for a port.
    EXPECT_EQ(parsed->host, address);
  }
}

TEST(NetPeerAddress, PrintsAsUsersWriteAddresses) {
  EXPECT_EQ(address_text(address_a), "127.0.0.1:1000");
  PeerAddress loop6{true, {}, 7620};
  loop6.ip[15] = 1;
  EXPECT_EQ(address_text(loop6), "[::1]:7620");
  // An IPv4 address in IPv6 form: ten zero bytes, two of 0xFF, then the four of the address, with
  // byte 13 left at 0. It prints as plain IPv4, without brackets.
  PeerAddress mapped{true, {}, 80};
  mapped.ip[10] = mapped.ip[11] = 0xFF;
  mapped.ip[12] = 203;
  mapped.ip[14] = 113;
  mapped.ip[15] = 2;
  EXPECT_EQ(address_text(mapped), "203.0.113.2:80");
}

}  // namespace
}  // namespace nivolt::net

namespace nivolt::net {
namespace {

TEST(NetDisagreement, StateTextsArePutTogetherFromPiecesThatFitAndShownAsPlainText) {
  PeerStateTexts texts;
  // Three of the six characters of the text at index 1, starting at offset 0.
  take_state_text(texts, StateText{10, 1, 6, 0, "abc"});
  EXPECT_FALSE(texts.complete());
  take_state_text(texts, StateText{10, 1, 9, 3, "zzz"});   // claims another length: dropped
  take_state_text(texts, StateText{10, 1, 6, 5, "toolong"});  // runs past the end: dropped
  take_state_text(texts, StateText{11, 1, 6, 3, "yyy"});      // another frame's: dropped
  // Starts at offset 3 and brings exactly the missing three characters. The dropped pieces before
  // it left no trace in the text.
  take_state_text(texts, StateText{10, 1, 6, 3, "d\x1b\n"});
  take_state_text(texts, StateText{8, 0, 2, 0, "ok"});
  ASSERT_TRUE(texts.complete());
  // The text is kept just as it came. Only the report replaces the escape character with "?",
  // while the line break stays.
  EXPECT_EQ(texts.text[1], "abcd\x1b\n");
  const std::string report = disagreement_report(8, 10, "mine 8\n", "mine 10\n", texts.text[0], texts.text[1]);
  EXPECT_EQ(report,
            "nivolt: the two games disagree from frame 10; the last frame both agreed on is 8\n\n"
            "== this machine, frame 8\nmine 8\n== the other machine, frame 8\nok\n"
            "== this machine, frame 10\nmine 10\n== the other machine, frame 10\nabcd?\n");
  EXPECT_EQ(disagreement_file_name("data", 10), std::filesystem::path("data") / "nivolt-disagreement-frame-10.txt");
}

}  // namespace
}  // namespace nivolt::net
