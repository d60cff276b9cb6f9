/*
 * Brings online play into the game window, by two ways. For a round asked for on the command line,
 * open_online_socket and then connect_in_window produce a connected link for the caller. From the
 * selector, run_online_menu loops over input, hosting and drawing, and itself starts the game once
 * a joiner arrives or a join succeeds. A link only points at its transport, so the owner of the
 * transport has to outlive it in both ways. Functions returning a bool use true for a closed
 * window.
 */
#include "app/online_window.hpp"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/last_join.hpp"
#include "app/net_peer.hpp"
#include "frontend/online_menu.hpp"
#include "frontend/online_play.hpp"
#include "frontend/overlay.hpp"
#include "render/palette.hpp"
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
    // An empty host address marks the hosting side, which is how connect_in_window chooses between
    // waiting and joining.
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
  // The host sets the window title and waits with a callback that keeps the window alive; the
  // joiner makes a single attempt, limited by join_limit, with no callback.
  if (!socket.host) {
    const std::string waiting = fmt::format("waiting for the other player to join on UDP port {}", socket.port);
    set_title(window, fmt::format("{} — {}", window_title, waiting));
    say(verbose, fmt::format("{}; Escape gives up", waiting));
    bool gave_up = false;
    // Called during the wait. It polls the window, so closing it or pressing Escape is noticed,
    // and returning false ends the wait as cancelled.
    const auto keep_waiting = [&] {
      const InputSnapshot input = window.poll();
      gave_up = input.quit || was_pressed(input, key_name::escape);
      if (redraw) redraw();
      return !gave_up;
    };
    // Another copy of the game knocking is told here and over the picture; the host waits on.
    const auto refused = [&window](const std::string& message) {
      print_text(stderr, "nivolt: {}\n", message);
      std::fflush(stderr);
      if (window.set_overlay)
        window.set_overlay(Overlay{.lines = wrap_overlay_text(message + "; still waiting (Escape gives up)")});
    };
    link = net::wait_for_joiner(transport, identity, *secret | 1, transport.now() + host_waits, keep_waiting,
                                refused);
    // A refused joiner may have left its message over the picture, so it is cleared however the
    // wait ended.
    if (window.set_overlay) window.set_overlay(Overlay{});
    // Giving up is the player's choice, not an error, hence status 0.
    if (!link && link.error().kind == net::ConnectFailure::cancelled)
      return std::unexpected(OnlineStartFailure{0, "nobody joined; the host gave up waiting"});
  } else {
    const std::string joining = fmt::format("joining {}", net::address_text(*socket.host));
    set_title(window, fmt::format("{} — {}", window_title, joining));
    say(verbose, joining);
    link = net::join_host(transport, *socket.host, identity, *secret, transport.now() + net::join_limit);
  }
  if (!link) return std::unexpected(OnlineStartFailure{status_online_failed, link.error().message});
  // The link now points into the caller's socket, which must neither move nor go away while the
  // link is in use.
  link->transport = &transport;
  if (link->session.host) say(verbose, fmt::format("{} joined", net::address_text(link->session.peer)));
  return std::move(*link);
}

namespace {

void set_overlay(Window& window, const Overlay& overlay) {
  if (window.set_overlay) window.set_overlay(overlay);
}

// What the menu's steps share. The references belong to run_online_menu's caller; hosting holds a
// transport only while a game is offered, and token stays the same for that whole offer, since
// look_for_joiner starts a new short wait on each pass.
struct MenuRun {
  Window& window;
  SelectorState& selector;
  const PlaySettings& settings;
  const std::optional<SpeakerLine>& speaker;
  const OnlineMenuContext& context;
  OnlineMenu menu{};
  std::optional<net::Transport> hosting{};
  std::uint64_t token = 0;
};

void redraw_selector(MenuRun& run) {
  if (!run.settings.draw_selector) return;
  if (auto frame = run.settings.draw_selector(run.selector)) (void)run.window.present(*frame, palette_1);
}

void start_hosting(MenuRun& run) {
  const auto secret = system_random_u64();
  // A missing random number is turned into a socket failure, so both faults take the same way back
  // to the choose page with a note, and hosting stays empty.
  auto opened = secret ? net::open_host_socket(run.menu.port)
                       : std::unexpected(net::SocketFailure{net::SocketError::other, "no random source for a token"});
  if (!opened) {
    run.menu.page = MenuPage::choose;
    run.menu.note = opened.error().message;
    return;
  }
  run.hosting = std::move(*opened);
  run.token = *secret | 1;
  run.menu.local_addresses = net::local_addresses();
  say(run.context.verbose, fmt::format("hosting on UDP port {} (from the online menu)", run.menu.port));
}

// The game over a connected link; afterwards the menu is closed. True when the window was closed.
std::expected<bool, std::string> play_game(MenuRun& run, net::Link& link) {
  set_overlay(run.window, {});
  const OnlineSettings online{.data_folder = run.context.data_folder};
  auto result = run_online_play(run.window, run.speaker, run.selector, run.settings, online, link);
  // For a hosted game the link points at this transport, so it is dropped only after
  // run_online_play has returned, and the link is not used again.
  run.hosting.reset();
  if (!result) return std::unexpected(result.error());
  if (result->end == OnlineEnd::window_closed) return true;
  if (result->end == OnlineEnd::left) return false;
  print_text(stderr, "nivolt: {}\n", result->message);
  // Ends other than closing the window or leaving carry a message, which stays up until a key is
  // pressed; closing the window during that also counts as closed.
  return show_until_key(run.window, result->message, [&run] { redraw_selector(run); });
}

std::optional<net::Link> look_for_joiner(MenuRun& run, const net::Identity& identity) {
  net::Transport& transport = *run.hosting;
  // The deadline is 1 ms away, so a look hardly delays the menu; the loop calls this again on each
  // pass, and a timeout just means nobody has come yet.
  auto link = net::wait_for_joiner(transport, identity, run.token, transport.now() + std::chrono::milliseconds(1));
  if (link) {
    link->transport = &transport;
    say(run.context.verbose, fmt::format("{} joined", net::address_text(link->session.peer)));
    return std::move(*link);
  }
  // Another copy of the game knocked: say so, and go on waiting for the right one.
  if (link.error().kind == net::ConnectFailure::refused) run.menu.note = link.error().message;
  return std::nullopt;
}

std::expected<bool, std::string> join(MenuRun& run) {
  // The menu loop does not draw while this runs, so the current page is put up before the attempt
  // starts.
  set_overlay(run.window, menu_overlay(run.menu));
  // Every failed attempt ends here: the address page comes back with the reason, and false tells
  // the loop that the window is still open.
  const auto back = [&run](std::string note) -> std::expected<bool, std::string> {
    run.menu.page = MenuPage::address;
    run.menu.note = std::move(note);
    return false;
  };
  const auto target = net::parse_join_target(run.menu.address);
  if (!target) return back(target.error());
  auto opened = net::open_join_socket(*target);
  if (!opened) return back(opened.error().message);
  const auto secret = system_random_u64();
  if (!secret) return back("the system's random source failed; no session token");
  say(run.context.verbose, fmt::format("joining {}", net::address_text(opened->host)));
  auto link = net::join_host(opened->transport, opened->host, run.context.identity, *secret,
                             opened->transport.now() + net::join_limit);
  if (!link) return back(link.error().message);
  link->transport = &opened->transport;
  // Kept only once the connection stands, so a mistyped address never replaces one that worked.
  write_last_join(run.context.data_folder, run.menu.address, run.context.verbose);
  return play_game(run, *link);
}

}  // namespace

// Shows a message over the redrawn picture until a key, typed text or a click, and returns true if
// the window was closed instead.
bool show_until_key(Window& window, const std::string& message, const std::function<void()>& redraw) {
  Overlay overlay{.lines = wrap_overlay_text(message)};
  overlay.lines.emplace_back("");
  overlay.lines.emplace_back("press a key");
  if (redraw) redraw();
  set_overlay(window, overlay);
  bool closed = false;
  for (;;) {
    const InputSnapshot input = window.poll();
    if (input.quit) {
      closed = true;
      break;
    }
    if (!input.pressed.empty() || !input.typed.empty() || input.clicked) break;
    if (window.await_input) {
      // Waits at most 100 ms at a time, so the window is polled regularly even without input;
      // windows without await_input are paced by ticks.
      window.await_input(window.now() + std::chrono::milliseconds(100));
    } else {
      wait_next_tick(window);
    }
  }
  set_overlay(window, {});
  // The pacer starts again from now, leaving behind the time spent on the message.
  window.pacer = start_pacer(window.now());
  return closed;
}

std::expected<bool, std::string> run_online_menu(Window& window, SelectorState& selector, const PlaySettings& settings,
                                                 const std::optional<SpeakerLine>& speaker,
                                                 const OnlineMenuContext& context) {
  MenuRun run{.window = window, .selector = selector, .settings = settings, .speaker = speaker, .context = context};
  run.menu.port = net::default_port;
  run.menu.address = read_last_join(context.data_folder, context.verbose);
  window.pacer = start_pacer(window.now());
  std::uint64_t ticks = 0;
  for (;;) {
    const InputSnapshot input = window.poll();
    if (input.quit) {
      set_overlay(window, {});
      return true;
    }
    switch (menu_input(run.menu, input)) {
      case MenuRequest::close:
        set_overlay(window, {});
        return false;
      case MenuRequest::host:
        start_hosting(run);
        break;
      case MenuRequest::stop_hosting:
        // Dropping the transport also ends the looks for a joiner further down.
        run.hosting.reset();
        break;
      case MenuRequest::join:
        // An error, a closed window or a finished game leaves the menu. A false with the page at
        // address, as back sets it after a failed attempt, keeps the menu open for another try.
        if (auto joined = join(run); !joined || *joined || run.menu.page != MenuPage::address) return joined;
        break;
      case MenuRequest::none:
        break;
    }
    if (run.hosting) {
      if (auto link = look_for_joiner(run, context.identity)) return play_game(run, *link);
    }
    // The selector is drawn on passes 0, 8, 16 and so on, while input, hosting and the overlay are
    // handled on each pass.
    if (ticks++ % 8 == 0) redraw_selector(run);
    set_overlay(window, menu_overlay(run.menu));
    wait_next_tick(window);
  }
}

}  // namespace nivolt
