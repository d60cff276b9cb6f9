// What another machine sends: the datagram decoder with the session that takes datagrams
// in, and the handshake on both sides.

#include <chrono>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/units.hpp"
#include "net/handshake.hpp"
#include "net/messages.hpp"
#include "net/session.hpp"
#include "net/transport.hpp"

namespace nivolt::fuzz {

namespace {

using net::NetTime;

const net::PeerAddress peer{false, {127, 0, 0, 1}, 7620};
constexpr std::uint64_t token = 0x5EC2E7;

net::Identity identity() {
  net::Identity mine{"0.3.0", {{"vantor.exe", {}}, {"TRAP.PIC", {}}}};
  mine.files[0].sha256.fill(0x11);
  return mine;
}

Bytes sample_play(std::uint32_t seq) {
  net::Play play;
  play.token = token;
  play.seq = seq;
  play.round = 1;
  play.ack_frame = seq;
  play.first_frame = seq;
  play.words = {1, 2, 3};
  play.digest_frame = 2;
  play.digest = 99;
  play.events = {net::Event{seq, net::EventKind::go, net::RoundStart{1, RoundSetup{}, 260}}};
  return net::encode(play);
}

}  // namespace

// The input is cut into datagrams at every 0xFF 0xFE pair; each is decoded and handed to a
// session in play, as if it came from the peer.
void run_net_messages(ByteView input) {
  NetTime now{};
  net::Session session = net::start_session(true, token, peer, now);
  net::begin_round(session, 1);
  net::add_local_word(session, 1, 5);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    const bool end = i == input.size() || (i + 1 < input.size() && input[i] == 0xFF && input[i + 1] == 0xFE);
    if (!end) continue;
    const ByteView datagram = input.subspan(start, i - start);
    (void)net::decode(datagram);
    (void)net::decode_header(datagram);
    net::receive(session, peer, datagram, now);
    now += std::chrono::milliseconds(5);
    (void)net::datagram_due(session, now);
    while (net::take_event(session)) {
    }
    start = i + 2;
  }
  (void)net::may_run_frame(session, session.remote_confirmed + 1);
  (void)net::remote_word(session, session.remote_confirmed);
}

std::vector<Bytes> net_messages_seeds() {
  Bytes joined = sample_play(1);
  joined.push_back(0xFF);
  joined.push_back(0xFE);
  const Bytes second = sample_play(2);
  joined.insert(joined.end(), second.begin(), second.end());
  return {sample_play(1), joined,
          net::encode(net::Welcome{token, 1, "0.3.0"}),
          net::encode(net::Play{.token = token, .seq = 3, .round = 1, .ack_event = 9})};
}

// The first byte chooses the side: the host answering a hello, or the joiner reading an
// answer; the rest is the datagram. A join target is read from the same bytes as text.
void run_handshake(ByteView input) {
  FuzzInput in{input};
  const std::uint8_t side = in.u8();
  const ByteView datagram = in.rest();
  if (side % 2 == 0) {
    const auto answer = net::answer_hello(identity(), datagram, token);
    if (answer.reply && answer.reply->size() > datagram.size()) __builtin_trap();
    const auto busy = net::answer_busy(datagram);
    if (busy && busy->size() > datagram.size()) __builtin_trap();
  } else {
    (void)net::read_answer(identity(), 1, datagram);
  }
  (void)net::parse_join_target(std::string_view(reinterpret_cast<const char*>(datagram.data()), datagram.size()));
}

std::vector<Bytes> handshake_seeds() {
  const auto with_side = [](std::uint8_t side, Bytes bytes) {
    bytes.insert(bytes.begin(), side);
    return bytes;
  };
  return {with_side(0, net::encode(net::Hello{1, identity()})),
          with_side(1, net::encode(net::Welcome{token, 1, "0.3.0"})),
          with_side(1, net::encode(net::Refusal{1, net::RefusalReason::files, "TRAP.PIC"})),
          with_side(0, Bytes{'[', ':', ':', '1', ']', ':', '7', '6', '2', '0'})};
}

}  // namespace nivolt::fuzz
