#include "app/online_window.hpp"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/net_peer.hpp"
#include "util/random.hpp"

namespace nivolt {

namespace {

// A window host waits as long as its player likes; this only bounds a forgotten window.
constexpr std::chrono::hours host_waits{12};

void set_title(Window& window, const std::string& title) {
  if (window.set_title) window.set_title(title);
}

void say(bool verbose, const std::string& text) {
  if (!verbose) return;
  print_text(stdout, "nivolt: {}\n", text);
  std::fflush(stdout);
}

}  // namespace

std::expected<OnlineSocket, OnlineStartFailure> open_online_socket(const Options& options) {
  if (options.host_port) {
    auto opened = net::open_host_socket(*options.host_port);
    if (!opened) return std::unexpected(OnlineStartFailure{status_online_failed, opened.error().message});
    return OnlineSocket{.transport = std::move(*opened), .host = std::nullopt, .port = *options.host_port};
  }
  const auto target = net::parse_join_target(options.join.value_or(""));
  if (!target) return std::unexpected(OnlineStartFailure{2, target.error()});
  auto opened = net::open_join_socket(*target);
  if (!opened) return std::unexpected(OnlineStartFailure{status_online_failed, opened.error().message});
  return OnlineSocket{.transport = std::move(opened->transport), .host = opened->host, .port = target->port};
}

std::expected<net::Link, OnlineStartFailure> connect_in_window(Window& window, OnlineSocket& socket,
                                                               const net::Identity& identity,
                                                               const std::function<void()>& redraw, bool verbose) {
  const auto secret = system_random_u64();
  if (!secret) {
    return std::unexpected(
        OnlineStartFailure{status_online_failed, "the system's random source failed; no session token"});
  }
  net::Transport& transport = socket.transport;
  std::expected<net::Link, net::ConnectError> link = std::unexpected(net::ConnectError{});
  if (!socket.host) {
    const std::string waiting = fmt::format("waiting for the other player to join on UDP port {}", socket.port);
    set_title(window, fmt::format("{} — {}", window_title, waiting));
    say(verbose, fmt::format("{}; Escape gives up", waiting));
    bool gave_up = false;
    const auto keep_waiting = [&] {
      const InputSnapshot input = window.poll();
      gave_up = input.quit || was_pressed(input, key_name::escape);
      if (redraw) redraw();
      return !gave_up;
    };
    link = net::wait_for_joiner(transport, identity, *secret | 1, transport.now() + host_waits, keep_waiting);
    if (!link && link.error().kind == net::ConnectFailure::cancelled)
      return std::unexpected(OnlineStartFailure{0, "nobody joined; the host gave up waiting"});
  } else {
    const std::string joining = fmt::format("joining {}", net::address_text(*socket.host));
    set_title(window, fmt::format("{} — {}", window_title, joining));
    say(verbose, joining);
    link = net::join_host(transport, *socket.host, identity, *secret, transport.now() + net::join_limit);
  }
  if (!link) return std::unexpected(OnlineStartFailure{status_online_failed, link.error().message});
  link->transport = &transport;
  if (link->session.host) say(verbose, fmt::format("{} joined", net::address_text(link->session.peer)));
  return std::move(*link);
}

}  // namespace nivolt
