/*
 * Turns an address into text in three forms: plain IPv4, IPv4 taken out of the mapped IPv6 form,
 * and bracketed IPv6 with its zero groups shortened.
 */
#include "net/peer_address.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace nivolt::net {

namespace {

bool mapped_v4(const PeerAddress& a) {
  return a.v6 && std::all_of(a.ip.begin(), a.ip.begin() + 10, [](std::uint8_t b) { return b == 0; }) &&
         a.ip[10] == 0xFF && a.ip[11] == 0xFF;
}

}  // namespace

std::string address_text(const PeerAddress& a) {
  if (!a.v6) return fmt::format("{}.{}.{}.{}:{}", a.ip[0], a.ip[1], a.ip[2], a.ip[3], a.port);
  if (mapped_v4(a)) return fmt::format("{}.{}.{}.{}:{}", a.ip[12], a.ip[13], a.ip[14], a.ip[15], a.port);
  // Groups in hexadecimal, the longest run of two or more zero groups written "::".
  std::array<unsigned, 8> groups{};
  for (std::size_t i = 0; i < 8; ++i) groups[i] = (unsigned{a.ip[2 * i]} << 8) | a.ip[2 * i + 1];
  // 8 means no run was found, an index the printing loop never reaches. The strict comparison
  // keeps the first of equally long runs.
  std::size_t best = 8, best_length = 0;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > best_length && j - i >= 2) {
      best = i;
      best_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string text;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best) {
      text += "::";
      i += best_length - 1;
      continue;
    }
    // No colon at the start or after "::". Groups 1 0 0 2 0 0 0 3 print as 1:0:0:2::3.
    if (!text.empty() && !text.ends_with(':')) text += ':';
    text += fmt::format("{:x}", groups[i]);
  }
  return fmt::format("[{}]:{}", text, a.port);
}

}  // namespace nivolt::net
