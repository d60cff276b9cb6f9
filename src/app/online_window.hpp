#pragma once
// Starting online play in the window from the command line: `nivolt --host [PORT]` opens the
// port and waits in the window for the other player, `nivolt --join HOST[:PORT]` knocks at
// the host. Escape or closing the window while waiting gives up.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "frontend/play_loop.hpp"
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

// What the online menu needs beyond the play loop's own: this copy of the game, where the
// last address and a disagreement's states are kept, and whether to talk on the console.
struct OnlineMenuContext {
  net::Identity identity;
  std::optional<std::filesystem::path> data_folder;
  bool verbose = false;
};

// F3 on the selector: the online menu over the selector, and the game played from it. True
// when the window was closed.
std::expected<bool, std::string> run_online_menu(Window& window, SelectorState& selector, const PlaySettings& settings,
                                                 const std::optional<SpeakerLine>& speaker,
                                                 const OnlineMenuContext& context);

// After an online game that broke: the message stays over the selector until a key is pressed.
// True when the window was closed.
bool show_until_key(Window& window, const std::string& message, const std::function<void()>& redraw);

}  // namespace nivolt
