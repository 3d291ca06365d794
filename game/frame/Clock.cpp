#include "game/frame/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace {

std::function<int64_t()>& TestSource() {
    static std::function<int64_t()> source;
    return source;
}

int64_t& Offset() {
    static int64_t offset = 0;
    return offset;
}

}  // namespace

int64_t Clock::GetUtcCurrentTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + Offset();
}

int64_t Clock::GetCurrentTime() {
    if (const auto& source = TestSource()) return source() + Offset();
    const int64_t utcMs = GetUtcCurrentTime();
    // The local time of day, read back as if it were UTC, is the local wall-clock span since 1970.
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return utcMs;
    return static_cast<int64_t>(timegm(&local)) * 1000 + utcMs % 1000;   // utcMs carries the offset
}

int Clock::GetDayByTs(int64_t ts) {
    int64_t day = ts / kMillisPerDay;
    if (ts % kMillisPerDay < 0) --day;   // floor, not truncation, before 1970
    return static_cast<int>(day);
}

void Clock::SetClockForTests(std::function<int64_t()> now) { TestSource() = std::move(now); }

void Clock::Advance(int64_t ms) { Offset() += ms; }

void Clock::ResetAdvance() { Offset() = 0; }
