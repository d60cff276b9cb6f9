#include "util/sha256.hpp"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <iterator>
#include <new>

#include <fmt/format.h>

namespace nivolt {

std::string sha256_hex(ByteView bytes) {
  unsigned char digest[32];
  // Fed in pieces: the system call takes at most 4 GB at a time.
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    throw std::bad_alloc();
  }
  if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    BCryptCloseAlgorithmProvider(algorithm, 0);
    throw std::bad_alloc();
  }
  bool fed = true;
  for (std::size_t done = 0; fed && done < bytes.size();) {
    const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    fed = BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(bytes.data() + done), piece, 0));
    done += piece;
  }
  const bool finished = fed && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  // With a built-in algorithm the only way this fails is running out of memory.
  if (!finished) throw std::bad_alloc();
  std::string hex;
  hex.reserve(2 * sizeof digest);
  for (const unsigned char byte : digest) fmt::format_to(std::back_inserter(hex), "{:02x}", byte);
  return hex;
}

}  // namespace nivolt
