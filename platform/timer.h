// The high-resolution counter and the multimedia millisecond clock. Both count
// from the start of the process; the counter runs at 10 MHz.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32.h"

union LARGE_INTEGER {
  struct { DWORD LowPart; LONG HighPart; } u;
  int64_t QuadPart;
};

constexpr UINT TIMERR_NOERROR = 0;

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
DWORD timeGetTime();
UINT timeBeginPeriod(UINT milliseconds);
UINT timeEndPeriod(UINT milliseconds);
