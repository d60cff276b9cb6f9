#pragma once
// The handshake: the joiner's hello, the host's answer, and what the joiner makes of it.
// Pure: datagrams in, datagrams and verdicts out. The host answers a datagram with no more
// bytes than it received, and a datagram that is not a hello of ours with nothing at all.

#include <cstdint>
#include <optional>
#include <string>

#include "net/messages.hpp"

namespace nivolt::net {

enum class HelloVerdict : std::uint8_t {
  ignored,   // not a hello: no answer
  accepted,  // the welcome is the reply
  refused,   // another format, version or copy of the game: the refusal is the reply
};

struct HelloAnswer {
  HelloVerdict verdict = HelloVerdict::ignored;
  std::optional<Bytes> reply;
  std::uint64_t nonce = 0;
  std::string message;  // for the host's console when refused
};

// The host's answer to a datagram from someone not yet playing.
HelloAnswer answer_hello(const Identity& host, ByteView datagram, std::uint64_t token);

// The answer to a hello from another machine while a game runs (none when it is no hello).
std::optional<Bytes> answer_busy(ByteView datagram);

enum class JoinVerdict : std::uint8_t { ignored, welcomed, refused };

struct JoinAnswer {
  JoinVerdict verdict = JoinVerdict::ignored;
  std::uint64_t token = 0;
  std::string message;  // when refused
};

// What the joiner makes of a datagram from the host while it waits for the answer.
JoinAnswer read_answer(const Identity& joiner, std::uint64_t nonce, ByteView datagram);

// The first difference between two identities, as a sentence from `mine`'s side; none when
// they are the same.
std::optional<std::string> identity_difference(const Identity& mine, const Identity& theirs, bool theirs_is_host);

}  // namespace nivolt::net
