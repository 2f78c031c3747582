#include "platform/clock.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace plat {

namespace {

// Offset in milliseconds added to the system clock; a test pins the clock by setting it.
std::atomic<int64_t> g_offsetMs{0};

int64_t SystemMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

LocalTime Now() {
  int64_t ms = SystemMs() + g_offsetMs.load();
  time_t secs = static_cast<time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  int millis = static_cast<int>(ms - static_cast<int64_t>(secs) * 1000);
  tm t{};
  localtime_r(&secs, &t);
  LocalTime r;
  r.year = t.tm_year + 1900;
  r.month = t.tm_mon + 1;
  r.day = t.tm_mday;
  r.hour = t.tm_hour;
  r.minute = t.tm_min;
  r.second = t.tm_sec;
  r.millisecond = millis;
  r.weekday = t.tm_wday;
  return r;
}

void SetClockForTest(const LocalTime& lt) {
  tm t{};
  t.tm_year = lt.year - 1900;
  t.tm_mon = lt.month - 1;
  t.tm_mday = lt.day;
  t.tm_hour = lt.hour;
  t.tm_min = lt.minute;
  t.tm_sec = lt.second;
  t.tm_isdst = -1;
  time_t secs = mktime(&t);
  int64_t wanted = static_cast<int64_t>(secs) * 1000 + lt.millisecond;
  g_offsetMs.store(wanted - SystemMs());
}

void ResetClockForTest() { g_offsetMs.store(0); }

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace plat

namespace plat {

namespace {
std::atomic<BeepHandler> g_beep{nullptr};
std::atomic<int> g_beepCount{0};
}  // namespace

// Without a window system there is nothing to sound; the count lets tests see the beep.
void Beep() {
  g_beepCount.fetch_add(1);
  BeepHandler h = g_beep.load();
  if (h) h();
}

BeepHandler SetBeepHandler(BeepHandler handler) { return g_beep.exchange(handler); }
int BeepCount() { return g_beepCount.load(); }

}  // namespace plat
