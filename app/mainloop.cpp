/*
 * Times each pass with the performance counter and drives the state manager. The frame time is
 * stored in the manager before update, because polling the pad reads it from there.
 */
#include "app/mainloop.h"

#include "app/statemanager.h"
#include "platform/timer.h"

float frametime(int64_t previous, int64_t now, int64_t frequency) {
  // From 0xFFFFFFF0 to 0x100000010 the low words give 0x10 - 0xFFFFFFF0, which wraps to 32 ticks.
  uint32_t step = static_cast<uint32_t>(now) - static_cast<uint32_t>(previous);
  return static_cast<float>(step) / static_cast<float>(static_cast<uint32_t>(frequency));
}

MainLoop::MainLoop() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  frequency = f.QuadPart;
}

bool MainLoop::pass(MSG& msg, CStateManager& manager) {
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  float dt = frametime(previous, now.QuadPart, frequency);
  previous = now.QuadPart;
  manager.dt = dt;
  manager.update(dt);
  manager.render();
  return msg.message != WM_QUIT;
}

void MainLoop::run(CStateManager& manager) {
  MSG msg{};
  while (msg.message != WM_QUIT) pass(msg, manager);
}
