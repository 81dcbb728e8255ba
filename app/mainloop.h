// The message and frame loop: one window message at most per pass, then the
// frame time, then one update and one render of the current screen.
#pragma once

#include <cstdint>

#include "platform/win32.h"

class CStateManager;

// Seconds between two counter readings, from their low 32 bits taken as
// unsigned numbers, so a wrap of the low word still gives the right step.
float frametime(int64_t previous, int64_t now, int64_t frequency);

class MainLoop {
 public:
  MainLoop();
  // One pass; false once the quit message has been taken (the pass still
  // updates and renders).
  bool pass(MSG& msg, CStateManager& manager);
  // Passes until the quit message.
  void run(CStateManager& manager);

  int64_t frequency = 0;
  int64_t previous = 0;
};
