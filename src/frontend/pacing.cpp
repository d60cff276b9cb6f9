/*
 * Moves the deadline on from its old value, not from the present time, so an overslept tick
 * shortens the next wait.
 */
#include "frontend/pacing.hpp"

namespace nivolt {

void wait_next_tick(Pacer& pacer, const std::function<TickTime()>& now,
                    const std::function<void(TickTime)>& sleep_until) {
  pacer.deadline += tick_length;
  const TickTime current = now();
  if (current < pacer.deadline) {
    sleep_until(pacer.deadline);
    return;
  }
  if (current - pacer.deadline > catch_up_limit) pacer.deadline = current;
}

}  // namespace nivolt
