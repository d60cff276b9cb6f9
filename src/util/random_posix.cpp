/*
 * Packs eight bytes from OpenSSL's generator into one integer, the first byte highest; a failed
 * draw gives none.
 */
#include "util/random.hpp"

#include <openssl/rand.h>

#include <array>

namespace nivolt {

std::optional<std::uint64_t> system_random_u64() {
  std::array<unsigned char, 8> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  std::uint64_t value = 0;
  for (const unsigned char byte : bytes) value = (value << 8) | byte;
  return value;
}

}  // namespace nivolt
