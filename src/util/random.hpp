#pragma once
// Secrets from the operating system's random source.

#include <cstdint>
#include <optional>

namespace nivolt {

// 64 random bits; none when the system's source fails.
std::optional<std::uint64_t> system_random_u64();

}  // namespace nivolt
