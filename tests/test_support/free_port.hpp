#pragma once
// A UDP port for a test's own loopback game.

#include <cstdint>
#include <random>

#include "net/transport.hpp"

namespace nivolt {

// A UDP port nothing listens on now (0 when none was found).
inline std::uint16_t free_port() {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<std::uint16_t>(20000 + random() % 40000);
    if (net::open_host_socket(port)) return port;
  }
  return 0;
}

}  // namespace nivolt
