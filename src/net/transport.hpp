#pragma once
// A datagram socket as the network code sees it: a set of callables, so that the session
// and the peers run the same over the real socket (udp_socket.cpp, the one file that talks
// to Asio) and over a fake network in tests.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/peer_address.hpp"
#include "net/session.hpp"
#include "util/bytes.hpp"

namespace nivolt::net {

// The port a host listens on unless told otherwise.
inline constexpr std::uint16_t default_port = 7620;

struct Datagram {
  PeerAddress from;
  Bytes bytes;  // at most max_datagram_bytes + 1: anything longer arrives cut to that
};

// What waiting for a datagram gave.
struct Received {
  std::optional<Datagram> datagram;  // none at the deadline
  bool refused = false;              // the system reported the peer's port closed
};

struct Transport {
  std::function<void(const PeerAddress& to, ByteView bytes)> send;
  // Waits until a datagram is there or `until` has come, whichever is first.
  std::function<Received(NetTime until)> receive;
  std::function<NetTime()> now;
  std::function<void(NetTime)> sleep_until;
};

enum class SocketError : std::uint8_t { port_in_use, unknown_host, other };

struct SocketFailure {
  SocketError kind = SocketError::other;
  std::string message;  // the whole sentence, for the console
};

struct JoinTarget {
  std::string host;
  std::uint16_t port = default_port;
  bool operator==(const JoinTarget&) const = default;
};

// "HOST", "HOST:PORT", "1.2.3.4:PORT", "[::1]:PORT" or a bare IPv6 address.
std::expected<JoinTarget, std::string> parse_join_target(std::string_view text);

// A socket bound to the port on every address of this machine (IPv6 and IPv4 where the system
// has both).
std::expected<Transport, SocketFailure> open_host_socket(std::uint16_t port);

struct JoinSocket {
  Transport transport;
  PeerAddress host;
};

// Finds the host by name or address and opens a socket that talks to it alone.
std::expected<JoinSocket, SocketFailure> open_join_socket(const JoinTarget& target);

// This machine's addresses as another machine may reach them (for telling a player what to
// give the one who joins).
std::vector<std::string> local_addresses();

}  // namespace nivolt::net
