#pragma once
// SHA-256 digests of whole files, as the release table writes them.

#include <string>

#include "util/bytes.hpp"

namespace nivolt {

// The digest as 64 lower-case hexadecimal digits.
std::string sha256_hex(ByteView bytes);

}  // namespace nivolt
