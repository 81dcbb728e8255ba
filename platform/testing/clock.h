// Test hook of the timer layer: replaces the process clock that the counter and
// the millisecond clock read. Pass an empty function to return to the real clock.
#pragma once

#include <cstdint>
#include <functional>

// The source gives the time since the start of the process in 100 ns ticks.
void testing_setclock(std::function<int64_t()> ticksSinceStart);
