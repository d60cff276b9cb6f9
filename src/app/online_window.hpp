#pragma once
// Starting online play in the window from the command line: `nivolt --host [PORT]` opens the
// port and waits in the window for the other player, `nivolt --join HOST[:PORT]` knocks at
// the host. Escape or closing the window while waiting gives up.

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "frontend/window.hpp"
#include "net/handshake.hpp"
#include "net/link.hpp"
#include "net/transport.hpp"

namespace nivolt {

struct OnlineSocket {
  net::Transport transport;
  std::optional<net::PeerAddress> host;  // the joiner's: whom it knocks at
  std::uint16_t port = 0;                // the host's
};

struct OnlineStartFailure {
  int status = 0;
  std::string message;
};

// The socket the options ask for (--host PORT or --join HOST[:PORT]).
std::expected<OnlineSocket, OnlineStartFailure> open_online_socket(const Options& options);

// The handshake, with the window kept alive while the host waits; `redraw` shows the
// selector now and then. The link is made over `socket.transport`.
std::expected<net::Link, OnlineStartFailure> connect_in_window(Window& window, OnlineSocket& socket,
                                                               const net::Identity& identity,
                                                               const std::function<void()>& redraw, bool verbose);

}  // namespace nivolt
