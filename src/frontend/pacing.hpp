#pragma once
// The tick clock of interactive play: ticks of 1/240 s kept to absolute deadlines, so
// the long-run rate does not drift with the time each tick's work takes.

#include <chrono>
#include <functional>

namespace nivolt {

using TickTime = std::chrono::steady_clock::time_point;

// 1/240 s, cut down to whole nanoseconds.
inline constexpr std::chrono::nanoseconds tick_length{4'166'666};
// A loop later than this gives up the lost ticks and starts its schedule afresh.
inline constexpr std::chrono::milliseconds catch_up_limit{250};

struct Pacer {
  TickTime deadline{};
};

// A pacer whose first deadline is one tick after `start`.
inline Pacer start_pacer(TickTime start) { return Pacer{start}; }

// Moves the deadline on by one tick and sleeps until it when it lies ahead. A small lag
// is made up by the following ticks running without sleep; a lag above the limit is not.
void wait_next_tick(Pacer& pacer, const std::function<TickTime()>& now,
                    const std::function<void(TickTime)>& sleep_until);

}  // namespace nivolt
