#include "frontend/pacing.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace nivolt {
namespace {

using namespace std::chrono_literals;

// A clock that only moves when the test or a sleep moves it.
struct FakeClock {
  TickTime now{};
  std::vector<TickTime> sleeps;

  void wait(Pacer& pacer) {
    wait_next_tick(
        pacer, [this] { return now; },
        [this](TickTime until) {
          sleeps.push_back(until);
          now = until;
        });
  }
  // Waits until a wait sleeps again; the number of waits that did not.
  int waits_until_sleeping(Pacer& pacer) {
    int unslept = 0;
    for (;;) {
      const std::size_t before = sleeps.size();
      wait(pacer);
      if (sleeps.size() != before) return unslept;
      ++unslept;
    }
  }
};

TEST(Pacing, SleepsToAbsoluteDeadlinesOfWholeNanoseconds) {
  FakeClock clock;
  Pacer pacer = start_pacer(clock.now);
  clock.wait(pacer);
  clock.now += 1ms;  // the tick's own work does not push the schedule back
  clock.wait(pacer);
  ASSERT_EQ(clock.sleeps.size(), 2u);
  EXPECT_EQ(clock.sleeps[0] - TickTime{}, 4'166'666ns);
  EXPECT_EQ(clock.sleeps[1] - TickTime{}, 8'333'332ns);
}

TEST(Pacing, AShortStallIsMadeUpByTicksWithoutSleep) {
  FakeClock clock;
  Pacer pacer = start_pacer(clock.now);
  clock.wait(pacer);
  clock.now += 100ms;
  // 100 ms hold 24 whole ticks; those run back to back before the schedule sleeps again.
  EXPECT_EQ(clock.waits_until_sleeping(pacer), 24);
  EXPECT_EQ(clock.sleeps.back() - TickTime{}, 26 * 4'166'666ns);
}

TEST(Pacing, ALongStallStartsTheScheduleAfresh) {
  FakeClock clock;
  Pacer pacer = start_pacer(clock.now);
  clock.wait(pacer);
  clock.now += 1s;
  const TickTime resumed = clock.now;
  EXPECT_EQ(clock.waits_until_sleeping(pacer), 1);
  EXPECT_EQ(clock.sleeps.back(), resumed + tick_length);
}

TEST(Pacing, TheCatchUpLimitIsAQuarterSecondInclusive) {
  struct Case {
    std::chrono::nanoseconds late;
    bool restarts;
  };
  for (const Case& c : {Case{250ms, false}, Case{250ms + 1ns, true}}) {
    FakeClock clock;
    Pacer pacer = start_pacer(clock.now);
    clock.now += tick_length + c.late;
    clock.wait(pacer);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(pacer.deadline == clock.now, c.restarts) << c.late.count();
  }
}

}  // namespace
}  // namespace nivolt
