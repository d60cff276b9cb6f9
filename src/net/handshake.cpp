/*
 * Decides what each end of a connection attempt says and believes. The host hands an arriving
 * datagram to answer_hello, which compares format, version and files in that order and returns a
 * verdict together with the bytes to send; the joiner hands what comes back to read_answer. The
 * nonce of the hello is echoed in each reply and ties it to the knock that caused it. No state is
 * kept and nothing is sent here, so sending and repeating are the caller's work.
 */
#include "net/handshake.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace nivolt::net {

namespace {

// The nonce sits right after the header in a hello of any format we know of.
std::uint64_t nonce_of(ByteView datagram) {
  std::uint64_t nonce = 0;
  // Stops early in a short datagram and leaves the missing high bytes zero. The lowest byte comes
  // first, as Writer::u64 puts it: 34 12 followed by zeros reads as 0x1234.
  for (std::size_t i = 0; i < 8 && header_bytes + i < datagram.size(); ++i)
    nonce |= std::uint64_t{datagram[header_bytes + i]} << (8 * i);
  return nonce;
}

// A reply that is too long is dropped whole, not cut: 40 bytes against a 30-byte datagram give
// nullopt, while the caller's verdict stays as it was.
std::optional<Bytes> no_larger_than(Bytes reply, ByteView datagram) {
  if (reply.size() > datagram.size()) return std::nullopt;
  return reply;
}

// The pointer looks into identity.files, so it holds only while that list is unchanged. With a
// repeated name the first entry counts.
const FileDigest* find_file(const Identity& identity, std::string_view name) {
  const auto found = std::ranges::find(identity.files, name, &FileDigest::name);
  return found == identity.files.end() ? nullptr : &*found;
}

std::optional<std::string> first_differing_file(const Identity& a, const Identity& b) {
  for (const FileDigest& file : a.files) {
    const FileDigest* other = find_file(b, file.name);
    if (other == nullptr || other->sha256 != file.sha256) return file.name;
  }
  // Names in both lists were compared above, so this pass only looks for files that `a` lacks: {X}
  // against {X, Z} gives Z.
  for (const FileDigest& file : b.files) {
    if (find_file(a, file.name) == nullptr) return file.name;
  }
  return std::nullopt;
}

// A text from the other machine as it may be printed: plain ASCII, anything else a '?'.
std::string printable(std::string_view text) {
  std::string shown;
  // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
  for (const char c : text) shown += c >= ' ' && c <= '~' ? c : '?';
  return shown;
}

}  // namespace

std::optional<std::string> identity_difference(const Identity& mine, const Identity& theirs, bool theirs_is_host) {
  const char* them = theirs_is_host ? "the host" : "the other player";
  if (mine.version != theirs.version) {
    return fmt::format("{} runs nivolt {}, this is nivolt {}: both players need the same version", them,
                       printable(theirs.version), mine.version);
  }
  if (const auto file = first_differing_file(mine, theirs)) {
    return fmt::format("the two copies of the game differ: {} is not the same file on both machines",
                       printable(*file));
  }
  return std::nullopt;
}

HelloAnswer answer_hello(const Identity& host, ByteView datagram, std::uint64_t token) {
  HelloAnswer answer;
  const auto header = decode_header(datagram);
  if (datagram.size() > max_datagram_bytes || !header || header->kind != Kind::hello) return answer;
  // Taken before the body is decoded, because the refusal of another format needs it and decode
  // gives no body for such a datagram.
  answer.nonce = nonce_of(datagram);
  if (header->format != netplay_format) {
    answer.verdict = HelloVerdict::refused;
    answer.message = fmt::format("the other player's nivolt speaks netplay format {}, this one {}: both players need "
                                 "the same version",
                                 header->format, netplay_format);
    answer.reply = no_larger_than(encode(Refusal{answer.nonce, RefusalReason::format, {}}), datagram);
    return answer;
  }
  const auto message = decode(datagram);
  const Hello* hello = message ? std::get_if<Hello>(&*message) : nullptr;
  if (hello == nullptr) return answer;
  if (hello->identity.version != host.version) {
    answer.verdict = HelloVerdict::refused;
    // The versions are known to differ here, so identity_difference has a sentence to give.
    answer.message = *identity_difference(host, hello->identity, false);
    answer.reply = no_larger_than(encode(Refusal{hello->nonce, RefusalReason::version, host.version}), datagram);
    return answer;
  }
  if (const auto file = first_differing_file(host, hello->identity)) {
    answer.verdict = HelloVerdict::refused;
    answer.message = *identity_difference(host, hello->identity, false);
    answer.reply = no_larger_than(encode(Refusal{hello->nonce, RefusalReason::files, *file}), datagram);
    return answer;
  }
  answer.verdict = HelloVerdict::accepted;
  // The token must not be zero: decode refuses a welcome that carries a zero token.
  answer.reply = no_larger_than(encode(Welcome{token, hello->nonce, host.version}), datagram);
  return answer;
}

// Needs only the header and the nonce, so a hello of another format is answered too. read_answer
// looks at the format first and would then report that instead of busy.
std::optional<Bytes> answer_busy(ByteView datagram) {
  const auto header = decode_header(datagram);
  if (datagram.size() > max_datagram_bytes || !header || header->kind != Kind::hello) return std::nullopt;
  return no_larger_than(encode(Refusal{nonce_of(datagram), RefusalReason::busy, {}}), datagram);
}

JoinAnswer read_answer(const Identity& joiner, std::uint64_t nonce, ByteView datagram) {
  JoinAnswer answer;
  const auto header = decode_header(datagram);
  if (!header || datagram.size() > max_datagram_bytes) return answer;
  if (header->format != netplay_format) {
    // From a host of another format only a refusal with our own nonce counts; the rest of its body
    // is not read, as its layout may differ.
    if (header->kind != Kind::refuse || nonce_of(datagram) != nonce) return answer;
    answer.verdict = JoinVerdict::refused;
    answer.message = fmt::format("the host's nivolt speaks netplay format {}, this one {}: both players need the same "
                                 "version",
                                 header->format, netplay_format);
    return answer;
  }
  const auto message = decode(datagram);
  if (!message) return answer;
  if (const auto* welcome = std::get_if<Welcome>(&*message); welcome && welcome->nonce == nonce) {
    answer.verdict = JoinVerdict::welcomed;
    answer.token = welcome->token;
    return answer;
  }
  const auto* refusal = std::get_if<Refusal>(&*message);
  if (refusal == nullptr || refusal->nonce != nonce) return answer;
  answer.verdict = JoinVerdict::refused;
  // What the text holds depends on the reason: the host's version or the name of a file. It comes
  // from the other machine, hence printable.
  switch (refusal->reason) {
    case RefusalReason::format:
      answer.message = "the host speaks another netplay format: both players need the same version";
      break;
    case RefusalReason::version:
      answer.message = fmt::format("the host runs nivolt {}, this is nivolt {}: both players need the same version",
                                   printable(refusal->text), joiner.version);
      break;
    case RefusalReason::files:
      answer.message = fmt::format("the two copies of the game differ: {} is not the same file on both machines",
                                   printable(refusal->text));
      break;
    case RefusalReason::busy:
      answer.message = "the host is already playing with someone else";
      break;
  }
  return answer;
}

}  // namespace nivolt::net
