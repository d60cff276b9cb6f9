/*
 * Asks the system-preferred generator for eight bytes, with no algorithm handle to open, and packs
 * them first byte highest; a failed request gives none.
 */
#include "util/random.hpp"

#include <windows.h>

#include <bcrypt.h>

#include <array>

namespace nivolt {

std::optional<std::uint64_t> system_random_u64() {
  std::array<unsigned char, 8> bytes{};
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const unsigned char byte : bytes) value = (value << 8) | byte;
  return value;
}

}  // namespace nivolt
