/*
 * Turns a transport and the handshake into a running Link, and then moves datagrams between the
 * two. wait_for_joiner and join_host each loop until they have a session, a failure or no time
 * left. After that the caller has to go on calling pump to read and flush to send, since neither
 * does the other's work. The Link points at the transport, which must outlive it.
 */
#include "net/link.hpp"

#include <fmt/format.h>

namespace nivolt::net {

namespace {

// The longest single wait of the host, so keep_waiting is asked again after about this long even
// when nothing arrives.
constexpr std::chrono::milliseconds host_poll{200};
constexpr std::chrono::milliseconds refused_patience{1500};

}  // namespace

std::expected<Link, ConnectError> wait_for_joiner(Transport& transport, const Identity& identity, std::uint64_t token,
                                                  NetTime until, const std::function<bool()>& keep_waiting,
                                                  const std::function<void(const std::string&)>& refused) {
  // Serves twice: it keeps the same refusal from being reported again, and it becomes the error
  // message if the time runs out. Empty means nobody was refused.
  std::string last_refusal;
  while (true) {
    const NetTime now = transport.now();
    if (now >= until) {
      if (last_refusal.empty()) return std::unexpected(ConnectError{ConnectFailure::timed_out, "nobody joined"});
      return std::unexpected(ConnectError{ConnectFailure::refused, last_refusal});
    }
    if (keep_waiting && !keep_waiting()) return std::unexpected(ConnectError{ConnectFailure::cancelled, "cancelled"});
    // With 50 ms left the wait is 50 ms, not the full 200, so the deadline is not overrun.
    const Received received = transport.receive(std::min(until, now + host_poll));
    if (!received.datagram) continue;
    const Datagram& datagram = *received.datagram;
    const HelloAnswer answer = answer_hello(identity, datagram.bytes, token);
    // Sent before the verdict is looked at, because a refusal has to reach the joiner just as a
    // welcome does.
    if (answer.reply) transport.send(datagram.from, *answer.reply);
    if (answer.verdict == HelloVerdict::refused) {
      // A joiner knocks again and again: it is told once for each thing that differs.
      std::string refusal = fmt::format("{} wanted to join, but {}", address_text(datagram.from), answer.message);
      if (refused && refusal != last_refusal) refused(refusal);
      last_refusal = std::move(refusal);
      continue;
    }
    if (answer.verdict != HelloVerdict::accepted) continue;
    Link link;
    link.transport = &transport;
    link.session = start_session(true, token, datagram.from, transport.now());
    // Kept byte for byte so that pump can answer a repeated hello with the same token, in case the
    // first welcome was lost.
    link.welcome = answer.reply;
    link.joiner_nonce = answer.nonce;
    return link;
  }
}

std::expected<Link, ConnectError> join_host(Transport& transport, const PeerAddress& host, const Identity& identity,
                                            std::uint64_t nonce, NetTime until) {
  // Encoded once and sent again unchanged: with the same nonce, a late answer to an earlier hello
  // still counts.
  const Bytes hello = encode(Hello{nonce, identity});
  const NetTime started = transport.now();
  NetTime next_hello = started;
  bool refused_port = false;
  while (true) {
    // The patience runs from the start, not from the report: a port reported closed after 300 ms
    // is still tried until 1500 ms.
    NetTime now = transport.now();
    // A closed port is told at once; a second or so lets a host that is just starting open it.
    if (now >= until || (refused_port && now - started >= refused_patience)) {
      if (refused_port) {
        return std::unexpected(ConnectError{ConnectFailure::port_closed,
                                            fmt::format("nobody is hosting at {} (the port is closed)",
                                                        address_text(host))});
      }
      return std::unexpected(ConnectError{ConnectFailure::no_answer,
                                          fmt::format("no answer from {} (is it hosting, and is the port forwarded?)",
                                                      address_text(host))});
    }
    if (now >= next_hello) {
      transport.send(host, hello);
      next_hello = now + hello_interval;
    }
    const Received received = transport.receive(std::min(until, next_hello));
    // Stays set once reported, so even a plain timeout is then told as a closed port.
    refused_port = refused_port || received.refused;
    if (!received.datagram || !(received.datagram->from == host)) continue;
    const JoinAnswer answer = read_answer(identity, nonce, received.datagram->bytes);
    if (answer.verdict == JoinVerdict::refused) {
      // Unlike the host, the joiner gives up at the first refusal that carries its nonce.
      return std::unexpected(ConnectError{ConnectFailure::refused, answer.message});
    }
    if (answer.verdict != JoinVerdict::welcomed) continue;
    Link link;
    link.transport = &transport;
    link.session = start_session(false, answer.token, host, transport.now());
    return link;
  }
}

bool pump(Link& link, NetTime until) {
  bool heard = false;
  for (std::size_t n = 0; n < datagrams_per_pump; ++n) {
    // Only the first read may wait; the later ones get the zero time as deadline and take what is
    // already queued.
    const Received received = link.transport->receive(n == 0 ? until : NetTime{});
    link.port_closed = link.port_closed || received.refused;
    if (!received.datagram) break;
    const Datagram& datagram = *received.datagram;
    const NetTime now = link.transport->now();
    const auto header = decode_header(datagram.bytes);
    // Only the host has a welcome, so on the joiner's side a hello goes on to the session like any
    // other datagram.
    if (header && header->kind == Kind::hello && link.welcome) {
      if (datagram.from == link.session.peer) {
        // Repeated only if the hello is at least as long as the welcome, the same limit the
        // handshake keeps.
        if (datagram.bytes.size() >= link.welcome->size()) link.transport->send(datagram.from, *link.welcome);
      } else if (const auto busy = answer_busy(datagram.bytes)) {
        link.transport->send(datagram.from, *busy);
      }
      continue;
    }
    if (!(datagram.from == link.session.peer)) ++link.strangers;
    const std::uint64_t before = link.session.counters.refused;
    receive(link.session, datagram.from, datagram.bytes, now);
    // An unchanged refusal count is how this loop knows that the session took the datagram. Hellos
    // answered above do not count as heard.
    heard = heard || link.session.counters.refused == before;
  }
  return heard;
}

// Sends one datagram at most per call, so it has to be called regularly.
void flush(Link& link, NetTime now) {
  if (auto datagram = datagram_due(link.session, now)) link.transport->send(link.session.peer, *datagram);
}

}  // namespace nivolt::net
