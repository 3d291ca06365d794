#pragma once
// The game's clock: milliseconds from 1970-01-01 00:00 on the device's local wall clock (not UTC).
// Every stored time of the player record and the advert timers use it. Tests replace the source:
//
//   Clock::SetClockForTests([&] { return fakeNow; });   // nullptr restores the real clock
#include <cstdint>
#include <functional>

class Clock {
public:
    // Local wall-clock milliseconds since local midnight of 1970-01-01.
    static int64_t GetCurrentTime();
    // The same span on the UTC clock.
    static int64_t GetUtcCurrentTime();
    // The day number of a millisecond time: floor(ts / 86 400 000), exact for negative times too.
    static int GetDayByTs(int64_t ts);

    static void SetClockForTests(std::function<int64_t()> now);
    // Moves the wall clock of this run by `ms` (the replay step {"clock": seconds}): a replay can
    // come back a day later without waiting a day. Both clocks move; game time does not.
    static void Advance(int64_t ms);
    static void ResetAdvance();

    static constexpr int64_t kMillisPerDay = 86'400'000;
};
