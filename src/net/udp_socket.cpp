// The one file that talks to Asio: UDP sockets, name resolution and waiting with a deadline.

#include <asio.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "net/transport.hpp"

namespace nivolt::net {

namespace {

using asio::ip::udp;

// What one open socket needs, shared by the callables that transport_for makes. io must stay
// declared before socket, which is built on it and has to be destroyed first. The buffer's extra
// byte lets a datagram that is too long still show as too long once it is cut.
struct SocketState {
  asio::io_context io;
  udp::socket socket{io};
  bool connected = false;
  std::array<std::uint8_t, max_datagram_bytes + 1> buffer{};
};

// An IPv4 address fills only the first four bytes of ip. On a socket for both families an IPv4
// sender appears as a mapped IPv6 address, so it gets v6 = true, and to_endpoint turns it back
// into an IPv6 endpoint the same socket can send to.
PeerAddress to_peer(const udp::endpoint& endpoint) {
  PeerAddress peer;
  peer.port = endpoint.port();
  const asio::ip::address address = endpoint.address();
  if (address.is_v4()) {
    const auto bytes = address.to_v4().to_bytes();
    std::copy(bytes.begin(), bytes.end(), peer.ip.begin());
  } else {
    peer.v6 = true;
    const auto bytes = address.to_v6().to_bytes();
    std::copy(bytes.begin(), bytes.end(), peer.ip.begin());
  }
  return peer;
}

udp::endpoint to_endpoint(const PeerAddress& peer) {
  if (!peer.v6) {
    asio::ip::address_v4::bytes_type bytes{};
    std::copy_n(peer.ip.begin(), bytes.size(), bytes.begin());
    return {asio::ip::address_v4(bytes), peer.port};
  }
  asio::ip::address_v6::bytes_type bytes{};
  std::copy_n(peer.ip.begin(), bytes.size(), bytes.begin());
  return {asio::ip::address_v6(bytes), peer.port};
}

// Whether a datagram can be read now, waiting at most until the deadline.
bool wait_readable(SocketState& s, NetTime until) {
  bool ready = false;
  s.socket.async_wait(udp::socket::wait_read, [&](const asio::error_code& error) { ready = !error; });
  // An io_context that has run out of work stays stopped until it is restarted; without this a
  // later wait would return at once.
  s.io.restart();
  const auto now = NetClock::now();
  s.io.run_for(until > now ? until - now : NetClock::duration::zero());
  if (!ready) {
    // The wait is still pending and its handler refers to the local ready. Cancelling it and
    // running io again makes the handler finish before this function returns.
    s.socket.cancel();
    s.io.restart();
    s.io.run();
  }
  return ready;
}

// Reads first and waits only when nothing is there, so a datagram already queued is returned even
// after the deadline. The second pass reads what the wait announced; if it finds nothing either,
// the result is empty.
Received receive_one(SocketState& s, NetTime until) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    asio::error_code error;
    udp::endpoint from;
    const std::size_t length = s.socket.receive_from(asio::buffer(s.buffer), from, 0, error);
    if (!error) {
      Datagram datagram{to_peer(from), Bytes(s.buffer.begin(), s.buffer.begin() + static_cast<std::ptrdiff_t>(length))};
      return {std::move(datagram), false};
    }
    if (error == asio::error::connection_refused) return {std::nullopt, true};
    // Windows reports a cut datagram as this error; POSIX systems cut it silently and take the
    // branch above with a length of max_datagram_bytes + 1. The caller sees the same size both
    // ways.
    if (error == asio::error::message_size) {
      // Longer than any datagram of ours: it arrives as one byte too many and is refused.
      return {Datagram{to_peer(from), Bytes(s.buffer.begin(), s.buffer.end())}, false};
    }
    // Windows reports a closed port of an earlier send as a reset on this socket.
    if (error == asio::error::connection_reset) return {std::nullopt, s.connected};
    if (error != asio::error::would_block && error != asio::error::try_again) return {};
    if (attempt == 1 || !wait_readable(s, until)) return {};
  }
  return {};
}

// The callables that use the socket each hold a share of the state, so it stays open until the
// last of them is gone. They also share one receive buffer, so receive must not run on two threads
// at once.
Transport transport_for(std::shared_ptr<SocketState> state) {
  Transport transport;
  transport.send = [state](const PeerAddress& to, ByteView bytes) {
    asio::error_code ignored;
    // A connected socket has its destination fixed, so `to` is not used. An error, such as a full
    // send buffer, loses the datagram as the network might; the session sends unacknowledged keys
    // and messages again.
    if (state->connected) {
      state->socket.send(asio::buffer(bytes.data(), bytes.size()), 0, ignored);
    } else {
      state->socket.send_to(asio::buffer(bytes.data(), bytes.size()), to_endpoint(to), 0, ignored);
    }
  };
  transport.receive = [state](NetTime until) { return receive_one(*state, until); };
  transport.now = [] { return NetClock::now(); };
  transport.sleep_until = [state](NetTime until) {
    asio::steady_timer timer(state->io, until);
    asio::error_code ignored;
    timer.wait(ignored);
  };
  return transport;
}

SocketFailure failure(SocketError kind, std::string message) { return SocketFailure{kind, std::move(message)}; }

}  // namespace

std::expected<Transport, SocketFailure> open_host_socket(std::uint16_t port) {
  auto state = std::make_shared<SocketState>();
  asio::error_code error;
  // Both families on one socket where the system allows it, else IPv4 alone.
  state->socket.open(udp::v6(), error);
  // Has to come before bind, since the option cannot be changed on a bound socket.
  if (!error) state->socket.set_option(asio::ip::v6_only(false), error);
  if (!error) state->socket.bind(udp::endpoint(udp::v6(), port), error);
  // A taken port is not tried again on IPv4 alone, where bind could succeed while another program
  // holds the port on IPv6. Other errors, such as a system without IPv6, do go on, after a close
  // because an open socket cannot be opened again.
  if (error && error != asio::error::address_in_use) {
    asio::error_code ignored;
    state->socket.close(ignored);
    error.clear();
    state->socket.open(udp::v4(), error);
    if (!error) state->socket.bind(udp::endpoint(udp::v4(), port), error);
  }
  if (error == asio::error::address_in_use || error == asio::error::access_denied) {
    return std::unexpected(failure(SocketError::port_in_use,
                                   fmt::format("UDP port {} is in use by another program (another nivolt hosting?); "
                                               "choose another with --host PORT",
                                               port)));
  }
  if (error) return std::unexpected(failure(SocketError::other, fmt::format("UDP port {}: {}", port, error.message())));
  // receive_one relies on this: a blocking read would wait past the deadline instead of returning
  // would_block.
  state->socket.non_blocking(true, error);
  return transport_for(std::move(state));
}

std::expected<JoinSocket, SocketFailure> open_join_socket(const JoinTarget& target) {
  auto state = std::make_shared<SocketState>();
  asio::error_code error;
  udp::resolver resolver(state->io);
  const auto found = resolver.resolve(target.host, std::to_string(target.port), udp::resolver::numeric_service, error);
  if (error || found.empty()) {
    return std::unexpected(failure(SocketError::unknown_host,
                                   fmt::format("cannot find the host {}: {}", target.host,
                                               error ? error.message() : std::string("no address"))));
  }
  const udp::endpoint host = found.begin()->endpoint();
  state->socket.open(host.protocol(), error);
  // Connected, so that a closed port on the other side is reported on this socket.
  if (!error) state->socket.connect(host, error);
  if (!error) state->socket.non_blocking(true, error);
  if (error) {
    return std::unexpected(failure(SocketError::other, fmt::format("cannot reach {} ({}:{}): {}", target.host,
                                                                   host.address().to_string(), host.port(),
                                                                   error.message())));
  }
  // From here on send leaves out the destination, and receive_one counts a reset as a refusal.
  state->connected = true;
  return JoinSocket{transport_for(std::move(state)), to_peer(host)};
}

namespace {

// The address this machine would send from towards the wider network. Connecting a UDP socket
// only picks the route and sends nothing; the far address is a documentation one all the same.
std::optional<asio::ip::address> routed_address(asio::io_context& io, const asio::ip::address& outside) {
  asio::error_code error;
  udp::socket socket(io);
  socket.open(outside.is_v4() ? udp::v4() : udp::v6(), error);
  if (!error) socket.connect(udp::endpoint(outside, 9), error);
  if (error) return std::nullopt;
  // Connecting made the system choose a local address, which can be read only now. Without a route
  // connect fails and the result is none.
  const udp::endpoint local = socket.local_endpoint(error);
  if (error) return std::nullopt;
  return local.address();
}

bool worth_telling(const asio::ip::address& address) {
  if (address.is_unspecified() || address.is_loopback()) return false;
  return !(address.is_v6() && address.to_v6().is_link_local());
}

}  // namespace

// Routed addresses come first, IPv4 before IPv6, then those the host name resolves to; the set
// drops repeats without changing that order. If the name cannot be read or resolved, the routed
// ones are still returned.
std::vector<std::string> local_addresses() {
  asio::io_context io;
  std::set<std::string> seen;
  std::vector<std::string> addresses;
  const auto add = [&](const asio::ip::address& address) {
    if (!worth_telling(address)) return;
    const std::string text = address.to_string();
    if (seen.insert(text).second) addresses.push_back(text);
  };
  asio::error_code error;
  for (const char* outside : {"198.51.100.1", "2001:db8::1"}) {
    if (const auto routed = routed_address(io, asio::ip::make_address(outside, error)); routed && !error) add(*routed);
  }
  const std::string name = asio::ip::host_name(error);
  if (error) return addresses;
  udp::resolver resolver(io);
  const auto found = resolver.resolve(name, "", error);
  if (error) return addresses;
  for (const auto& entry : found) add(entry.endpoint().address());
  return addresses;
}

}  // namespace nivolt::net
