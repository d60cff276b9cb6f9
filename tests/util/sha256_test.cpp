/*
 * Compares the hex digest with published SHA-256 results for inputs from empty to a million bytes.
 */
#include "util/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nivolt {
namespace {

Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // The 56-byte input needs 1 padding byte and 8 length bytes, 65 in all, one more than a 64-byte
  // block. The million bytes fill exactly 15'625 blocks, so their padding takes a block of its
  // own.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Two blocks, with the length spilling into the second.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(sha256_hex(text_bytes(c.input)), c.digest) << c.input.size() << " bytes";
}

}  // namespace
}  // namespace nivolt
