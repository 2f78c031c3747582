// Local date and time, a monotonic clock for bounded waits, and sleep. Tests may set the clock.
#pragma once
#include <cstdint>

namespace plat {

struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
  int weekday;  // 0 Sunday .. 6 Saturday
};

LocalTime Now();
// Pins the local clock to the given time (it then advances with real time); Reset returns to the system clock.
void SetClockForTest(const LocalTime& t);
void ResetClockForTest();

int64_t MonotonicMs();
void SleepMs(int ms);
void Beep();
// The window system installs the real sound; until then Beep only counts.
using BeepHandler = void (*)();
BeepHandler SetBeepHandler(BeepHandler handler);
int BeepCount();  // beeps since the start of the process (for tests)

}  // namespace plat
