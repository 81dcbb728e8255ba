/*
 * Answers the Win32 timer calls from one clock that counts 100 ns ticks since the program started.
 * A test can put its own source in place of the steady clock, and it must count in the same ticks.
 * The counter gives them unchanged and timeGetTime divides them down to milliseconds.
 */
#include "platform/timer.h"
#include "platform/testing/clock.h"

#include <chrono>

namespace {

const auto processStart = std::chrono::steady_clock::now();
std::function<int64_t()> clockOverride;

int64_t ticksSinceStart() {
  if (clockOverride) return clockOverride();
  auto elapsed = std::chrono::steady_clock::now() - processStart;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
}

}  // namespace

void testing_setclock(std::function<int64_t()> source) { clockOverride = std::move(source); }

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  // Ticks per second, which must match the division by 100 in ticksSinceStart: 1 s is 1000000000
  // ns, or 10000000 ticks.
  frequency->QuadPart = 10000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
  counter->QuadPart = ticksSinceStart();
  return TRUE;
}

DWORD timeGetTime() {
  // 32-bit milliseconds that wrap as the multimedia clock does.
  return static_cast<DWORD>(static_cast<uint64_t>(ticksSinceStart() / 10000));
}

UINT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
UINT timeEndPeriod(UINT) { return TIMERR_NOERROR; }
