// nivolt-relay: a misbehaving network on loopback, for the online-play tests and measurements.
// It listens on 127.0.0.1:LISTEN, forwards what the first sender (the joiner) sends to
// 127.0.0.1:TO (the host) and the host's answers back, delaying, jittering, losing,
// duplicating and reordering datagrams as told, from a seed.
//
//   nivolt-relay --listen PORT --to PORT [--delay MS] [--jitter MS] [--loss P] [--duplicate P]
//                [--reorder P] [--outage START_S LENGTH_S] [--seed N] [--for SECONDS]
//
// Delays are one way: each datagram waits DELAY plus a uniform -JITTER..+JITTER (never below
// 0); REORDER holds a datagram back by another 2 x JITTER + 10 ms. During the outage nothing
// passes either way. It stops after --for seconds (120 by default) and prints what it carried.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The defaults give a perfect link. Loss, duplicate and reorder are probabilities compared with a
// draw from 0 up to 1, so 0 never happens and 1 always does.
struct Settings {
  int listen = 0;
  int to = 0;
  double delay_ms = 0;
  double jitter_ms = 0;
  double loss = 0;
  double duplicate = 0;
  double reorder = 0;
  // Seconds after the start of the run; a negative value means no outage.
  double outage_start = -1;
  double outage_length = 0;
  std::uint64_t seed = 1;
  double seconds = 120;
};

// One queued copy of a datagram, with the moment it may leave.
struct Pending {
  Clock::time_point at;
  bool to_host = true;
  std::vector<unsigned char> bytes;
};

// Totals for one way. Datagrams and bytes are counted per copy when it leaves the queue, so a
// duplicate counts twice; lost is counted once per arrival, before any copies are made.
struct Direction {
  std::uint64_t datagrams = 0;
  std::uint64_t bytes = 0;
  std::uint64_t lost = 0;
};

// Also ends the program when a socket cannot be made or bound, so callers need no error path.
[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "nivolt-relay: %s\n", why);
  std::exit(2);
}

Settings parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // Moves i onto the value, and the loop's own step then passes it. Text that is not a number
    // reads as 0, so "--listen abc" is refused by the port check below.
    auto value = [&]() -> double {
      if (i + 1 >= argc) usage(("missing value after " + name).c_str());
      return std::atof(argv[++i]);
    };
    if (name == "--listen") s.listen = static_cast<int>(value());
    else if (name == "--to") s.to = static_cast<int>(value());
    else if (name == "--delay") s.delay_ms = value();
    else if (name == "--jitter") s.jitter_ms = value();
    else if (name == "--loss") s.loss = value();
    else if (name == "--duplicate") s.duplicate = value();
    else if (name == "--reorder") s.reorder = value();
    else if (name == "--seed") s.seed = static_cast<std::uint64_t>(value());
    else if (name == "--for") s.seconds = value();
    else if (name == "--outage") {
      // Two separate statements because each call consumes the next argument: the start has to be
      // read before the length.
      s.outage_start = value();
      s.outage_length = value();
    } else {
      usage(("unknown argument " + name).c_str());
    }
  }
  if (s.listen <= 0 || s.listen > 65535 || s.to <= 0 || s.to > 65535) usage("--listen and --to need ports");
  if (s.seconds <= 0 || s.seconds > 3600) usage("--for must be within an hour");
  return s;
}

// Port and address go in network byte order, as the socket calls expect.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Port 0 lets the system choose a free one.
int bound_socket(int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) usage("no socket");
  const sockaddr_in address = loopback(port);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) usage("cannot bind 127.0.0.1");
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings s = parse(argc, argv);
  // The joiner talks to front, on the port it was told. Everything for the host leaves through
  // back, so the host sees a single sender and its answers return there.
  const int front = bound_socket(s.listen);
  const int back = bound_socket(0);
  const sockaddr_in host = loopback(s.to);
  sockaddr_in joiner{};
  bool joiner_known = false;

  // One generator serves every draw, so the outcome depends on the seed and on the order in which
  // datagrams arrive. Adding or moving a draw changes all later ones.
  std::mt19937_64 random(s.seed);
  auto chance = [&] { return std::uniform_real_distribution<double>(0, 1)(random); };
  std::vector<Pending> pending;
  Direction to_host, to_joiner;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));

  // The end is exclusive: "--outage 10 5" blocks from second 10 up to, but not including, second
  // 15.
  auto in_outage = [&](Clock::time_point now) {
    const double t = std::chrono::duration<double>(now - start).count();
    return s.outage_start >= 0 && t >= s.outage_start && t < s.outage_start + s.outage_length;
  };
  // Decides a datagram's fate on arrival: dropped, or queued once or twice with a departure time.
  // The main loop does the sending.
  auto schedule = [&](bool toward_host, const unsigned char* data, std::size_t length, Clock::time_point now) {
    Direction& d = toward_host ? to_host : to_joiner;
    // During an outage the loss draw is skipped, so the outage also shifts the random sequence
    // that follows.
    if (in_outage(now) || chance() < s.loss) {
      ++d.lost;
      return;
    }
    const int copies = chance() < s.duplicate ? 2 : 1;
    // Each copy draws its own jitter and reordering, so the two can leave at different times.
    for (int n = 0; n < copies; ++n) {
      // With a delay of 50 and a jitter of 10 this gives 40 to 60 ms. A held datagram gets 30
      // more, so 70 to 90: even the quickest held one leaves 10 ms after the slowest normal one
      // that arrived with it.
      double wait = s.delay_ms + (s.jitter_ms > 0 ? std::uniform_real_distribution<double>(-s.jitter_ms, s.jitter_ms)(random) : 0);
      if (chance() < s.reorder) wait += 2 * s.jitter_ms + 10;
      wait = std::max(0.0, wait);
      // Copies the bytes, because the receive buffer is reused for the next datagram.
      pending.push_back({now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(wait)),
                         toward_host, std::vector<unsigned char>(data, data + length)});
    }
  };

  // Larger than any UDP payload, so nothing is cut short.
  std::vector<unsigned char> buffer(65536);
  while (Clock::now() < end) {
    Clock::time_point now = Clock::now();
    // Send what is due, earliest first.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
    // Counts the due entries at the front of the sorted queue, which are then erased in one go.
    // The sort is stable, so equal times keep their order of arrival.
    std::size_t sent = 0;
    for (; sent < pending.size() && pending[sent].at <= now; ++sent) {
      const Pending& p = pending[sent];
      Direction& d = p.to_host ? to_host : to_joiner;
      ++d.datagrams;
      d.bytes += p.bytes.size();
      if (p.to_host) {
        sendto(back, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
      } else if (joiner_known) {
        // Sent from front, so the joiner gets its answers from the port it wrote to.
        sendto(front, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner), sizeof joiner);
      }
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(sent));

    // The upper limit on a wait, which also keeps the check for the end of the run prompt when
    // nothing arrives.
    int timeout_ms = 20;
    if (!pending.empty()) {
      // Rounds down, so 7.4 ms waits 7, and less than 1 ms polls without waiting until the
      // datagram is due. Rounding up would send late.
      const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(pending.front().at - now).count();
      timeout_ms = static_cast<int>(std::clamp<long long>(until, 0, 20));
    }
    pollfd fds[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
    // A timeout goes round again to send what has become due. At most one datagram is read per
    // socket in a pass; others wait in the socket.
    if (poll(fds, 2, timeout_ms) <= 0) continue;
    // Read again because poll may have slept: the delay has to count from the arrival, not from
    // the start of the pass.
    now = Clock::now();
    if (fds[0].revents & POLLIN) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n = recvfrom(front, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      // Only the first sender is the joiner; only loopback is served.
      if (n >= 0 && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
        // The first loopback sender is kept for the whole run.
        if (!joiner_known) {
          joiner = from;
          joiner_known = true;
        }
        // The address is already known to be loopback, so the port alone identifies the joiner.
        // One that comes back on another port is ignored.
        if (from.sin_port == joiner.sin_port) schedule(true, buffer.data(), static_cast<std::size_t>(n), now);
      }
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t n = recv(back, buffer.data(), buffer.size(), 0);
      // Zero is a valid length: empty datagrams are passed on too.
      if (n >= 0) schedule(false, buffer.data(), static_cast<std::size_t>(n), now);
    }
  }
  // Datagrams still queued when time runs out appear in none of these totals.
  std::printf("relay: to host %llu datagrams %llu bytes %llu lost; to joiner %llu datagrams %llu bytes %llu lost\n",
              static_cast<unsigned long long>(to_host.datagrams), static_cast<unsigned long long>(to_host.bytes),
              static_cast<unsigned long long>(to_host.lost), static_cast<unsigned long long>(to_joiner.datagrams),
              static_cast<unsigned long long>(to_joiner.bytes), static_cast<unsigned long long>(to_joiner.lost));
  close(front);
  close(back);
  return 0;
}
