/*
 * Splits the text given to --join into a host and an optional port, or returns a sentence saying
 * what is wrong with it. The brackets and colons decide which form it is; the host is only checked
 * for length and characters, not looked up. Without a port, target.port keeps its default.
 */
#include <charconv>

#include <fmt/format.h>

#include "net/transport.hpp"

namespace nivolt::net {

namespace {

std::optional<std::uint16_t> port_number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "80x" stops early and fails on `end`, 70000 fits the unsigned
  // but not a port, and a sign is not accepted.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::expected<JoinTarget, std::string> parse_join_target(std::string_view text) {
  const auto bad = [&](std::string_view why) {
    return std::unexpected(fmt::format("--join {}: {} (HOST, HOST:PORT, or [IPv6]:PORT)", text, why));
  };
  JoinTarget target;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return bad("no closing ]");
    // For "[::1]:4000" the ] is at 4, so the host is "::1" and the rest ":4000".
    target.host = std::string(text.substr(1, close - 1));
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return bad("only :PORT may follow the ]");
      port = rest.substr(1);
      if (port.empty()) return bad("no port after the colon");
    }
  } else if (text.find(':') != text.rfind(':')) {
    target.host = std::string(text);  // an IPv6 address without a port
  } else if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    target.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    if (port.empty()) return bad("no port after the colon");
  } else {
    // none
    target.host = std::string(text);
  }
  if (target.host.empty()) return bad("no host");
  if (target.host.size() > 253) return bad("the name is too long");
  for (const char c : target.host) {
    // The cast keeps bytes above 127 from turning negative where char is signed, which would make
    // them count as control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\') return bad("not a host name or address");
  }
  if (!port.empty()) {
    const auto number = port_number(port);
    if (!number) return bad("the port must be a number from 1 to 65535");
    target.port = *number;
  }
  return target;
}

}  // namespace nivolt::net
