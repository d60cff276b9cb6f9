#pragma once
// A session on a transport: the host waiting for its joiner, the joiner knocking, and, once
// they play, every datagram read and answered. Used alike by the headless peers and the window.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "net/handshake.hpp"
#include "net/session.hpp"
#include "net/transport.hpp"

namespace nivolt::net {

// How long the joiner knocks before giving up, and how often.
inline constexpr std::chrono::seconds join_limit{10};
inline constexpr std::chrono::milliseconds hello_interval{250};
// At most this many datagrams are read in one go; the rest wait in the system's own queue.
inline constexpr std::size_t datagrams_per_pump = 256;

enum class ConnectFailure : std::uint8_t {
  no_answer,   // the joiner heard nothing
  refused,     // the other side does not play with this one (format, version, files, busy)
  port_closed, // nobody listens at the host's port
  timed_out,   // the host waited and nobody came
  cancelled,
};

struct ConnectError {
  ConnectFailure kind = ConnectFailure::no_answer;
  std::string message;
};

struct Link {
  Transport* transport = nullptr;
  Session session;
  // The host's: what a repeated hello of its joiner is answered with, and its own identity.
  std::optional<Bytes> welcome;
  std::uint64_t joiner_nonce = 0;
  std::uint64_t strangers = 0;  // datagrams from anyone else
  bool port_closed = false;     // the system reported the peer's port closed
};

// The host: waits for a hello, answers strangers' noise with nothing, and refuses a joiner
// whose game differs (the message names what differs, and goes to `refused`). A refused hello
// proves nothing about who sent it, so the host waits on for the right joiner; when the time is
// up the last refusal is part of the message. `keep_waiting` is asked now and then.
std::expected<Link, ConnectError> wait_for_joiner(Transport& transport, const Identity& identity, std::uint64_t token,
                                                  NetTime until, const std::function<bool()>& keep_waiting = {},
                                                  const std::function<void(const std::string&)>& refused = {});

// The joiner: sends its hello until the host answers or the time is up.
std::expected<Link, ConnectError> join_host(Transport& transport, const PeerAddress& host, const Identity& identity,
                                            std::uint64_t nonce, NetTime until);

// Reads the datagrams waiting, the first one waited for until `until`: the peer's go to the
// session, a repeated hello of the joiner gets the welcome again, another machine's hello is
// told the host is busy, anything else is dropped. True when any of the peer's arrived.
bool pump(Link& link, NetTime until);

// Sends the session's datagram if one is due.
void flush(Link& link, NetTime now);

}  // namespace nivolt::net
