#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace zg {
namespace {

TEST(TimerQueue, IdsAreNonZeroAndUniqueWhileAlive) {
    VirtualClock clock;
    TimerQueue timers(clock);
    const uint32_t a = timers.SetTimer(10, [](uint32_t) {});
    const uint32_t b = timers.SetTimer(10, [](uint32_t) {});
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(timers.KillTimer(a));
    EXPECT_FALSE(timers.KillTimer(a));
    EXPECT_NE(timers.SetTimer(10, [](uint32_t) {}), b);
}

TEST(TimerQueue, FiresOncePerPassWithoutCatchUpBursts) {
    VirtualClock clock;
    TimerQueue timers(clock);
    int fired = 0;
    timers.SetTimer(35, [&](uint32_t) { ++fired; });
    clock.Advance(34);
    EXPECT_EQ(timers.RunDue(), 0);
    clock.Advance(1);
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(timers.RunDue(), 0);  // not due again in the same instant
    // Ten periods late: one call, and the next one a full period later.
    clock.Advance(350);
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(timers.RunDue(), 0);
    clock.Advance(35);
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(fired, 3);
}

TEST(TimerQueue, KeepingThePhaseALateCallCountsFromItsDueTimeButNeverBursts) {
    VirtualClock clock;
    TimerQueue timers(clock);
    timers.SetKeepPhase(true);
    int fired = 0;
    timers.SetTimer(35, [&](uint32_t) { ++fired; });
    clock.Advance(45);  // 10 ms late: the next call is still due at 70
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(timers.NextDue(), 70u);
    clock.Set(70 + 350);  // ten periods late: one call, the next a full period from now
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(timers.RunDue(), 0);
    EXPECT_EQ(timers.NextDue(), 70u + 350u + 35u);
    EXPECT_EQ(fired, 2);
}

TEST(TimerQueue, CallbacksMayKillAndSetTimers) {
    VirtualClock clock;
    TimerQueue timers(clock);
    std::vector<uint32_t> order;
    uint32_t second = 0;
    const uint32_t first = timers.SetTimer(10, [&](uint32_t id) {
        order.push_back(id);
        timers.KillTimer(id);      // its own
        timers.KillTimer(second);  // another that is due in the same pass
        timers.SetTimer(10, [&](uint32_t nid) { order.push_back(nid); });
    });
    second = timers.SetTimer(10, [&](uint32_t id) { order.push_back(id); });
    clock.Advance(10);
    EXPECT_EQ(timers.RunDue(), 1);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], first);
    EXPECT_FALSE(timers.IsAlive(first));
    EXPECT_FALSE(timers.IsAlive(second));
    EXPECT_EQ(timers.Count(), 1u);
    clock.Advance(10);
    EXPECT_EQ(timers.RunDue(), 1);
    EXPECT_EQ(order.size(), 2u);
}

TEST(TimerQueue, NextDueAndWrapOfTheMillisecondClock) {
    VirtualClock clock(0xFFFFFFF0u);
    TimerQueue timers(clock);
    EXPECT_FALSE(timers.NextDue().has_value());
    int fired = 0;
    timers.SetTimer(100, [&](uint32_t) { ++fired; });  // due past the wrap
    timers.SetTimer(20, [&](uint32_t) { ++fired; });
    EXPECT_EQ(*timers.NextDue(), 0xFFFFFFF0u + 20u);
    clock.Advance(50);
    EXPECT_EQ(timers.RunDue(), 1);
    clock.Advance(50);  // both: the long one once, the short one again
    EXPECT_EQ(timers.RunDue(), 2);
    EXPECT_EQ(fired, 3);
}

}  // namespace
}  // namespace zg
