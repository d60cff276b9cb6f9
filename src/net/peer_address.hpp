#pragma once
// Where a datagram came from or goes to, as plain data: the transport fills it in, the
// session compares it, messages print it.

#include <array>
#include <cstdint>
#include <string>

namespace nivolt::net {

struct PeerAddress {
  bool v6 = false;
  std::array<std::uint8_t, 16> ip{};  // IPv4 in the first four bytes
  std::uint16_t port = 0;
  bool operator==(const PeerAddress&) const = default;
};

// "127.0.0.1:7620" or "[::1]:7620"; an IPv4 address mapped into IPv6 prints as IPv4.
std::string address_text(const PeerAddress& address);

}  // namespace nivolt::net
