/*
 * Runs the main loop one pass at a time on a scripted clock and message queue, and counts the
 * updates and renders that reach the current screen. Loop registers a counting screen and enters
 * it, so that a pass finds it through the state manager. Clock ticks are 100 ns long: 10,000,000
 * make a second.
 */
#include <gtest/gtest.h>

#include "app/mainloop.h"
#include "app/statemanager.h"
#include "app/winmain.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/clock.h"
#include "platform/testing/input_script.h"
#include "platform/timer.h"

namespace {

class CountingScreen : public GameState {
 public:
  void update(float dt) override {
    ++updates;
    lastdt = dt;
  }
  void render() override { ++renders; }
  void enter() override {}
  void exit() override {}
  int updates = 0;
  int renders = 0;
  // Starts at -1 so that no update at all differs from an update with zero time.
  float lastdt = -1;
};

struct Loop {
  Loop() : manager(CStateManager::ForTesting{}) {
    manager.registerstate("start_game", &screen);
    manager.changestate("start_game");
  }
  // A test's clock reads a local variable of that test, and leftover messages would reach the next
  // test's first pass, so both are cleared here.
  ~Loop() {
    testing_setclock(nullptr);
    MSG drain;
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // Declared before the manager, which is given its address, and so destroyed after it.
  CountingScreen screen;
  CStateManager manager;
  MainLoop loop;
};

}  // namespace

TEST(MainLoop, FrameTimeUsesTheLowWordsAcrossTheirWrap) {
  struct Case {
    int64_t previous, now;
    float seconds;
  };
  // Only the low 32 bits are subtracted, modulo 2^32: 0x00000100 - 0xFFFFFF00 gives 0x200, or 512
  // ticks.
  const Case cases[] = {
      {0, 10000000, 1.0f},
      {0xFFFFFF00LL, 0x100000100LL, 512 / 1e7f},           // low word wraps
      {0x2FFFFFFF0LL, 0x300000010LL, 32 / 1e7f},           // high words differ too
      {5000000, 5000000, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(frametime(c.previous, c.now, 10000000), c.seconds);
}

TEST(MainLoop, EachPassTakesOneMessageThenUpdatesAndRenders) {
  Loop t;
  int64_t ticks = 0;
  testing_setclock([&] { return ticks; });
  for (int i = 0; i < 3; ++i) testing_postmessage(nullptr, WM_NULL, 0, 0);
  MSG msg{};
  ticks = 250000;  // 25 ms after the start of the process
  EXPECT_TRUE(t.loop.pass(msg, t.manager));
  EXPECT_EQ(testing_queuedmessages(), 2u);
  EXPECT_EQ(t.screen.updates, 1);
  EXPECT_EQ(t.screen.renders, 1);
  EXPECT_FLOAT_EQ(t.manager.dt, 0.025f);
  EXPECT_FLOAT_EQ(t.screen.lastdt, 0.025f);
  ticks = 400000;
  t.loop.pass(msg, t.manager);
  EXPECT_FLOAT_EQ(t.screen.lastdt, 0.015f);
  EXPECT_EQ(testing_queuedmessages(), 1u);
}

TEST(MainLoop, ClosingTheWindowQuitsAfterOneLastUpdateAndRender) {
  if (!sdl_video_ready()) GTEST_SKIP() << "no display";
  Loop t;
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "close test";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  HWND window = CreateWindowExA(0, "close test", "t", WS_OVERLAPPEDWINDOW, 0, 0, 64, 48, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  MSG drain;
  // Creating a window can queue messages of its own; they are taken out so that the first pass
  // gets the close.
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }

  testing_postmessage(window, WM_CLOSE, 0, 0);
  MSG msg{};
  EXPECT_TRUE(t.loop.pass(msg, t.manager));  // close: the window is destroyed, quit is posted
  EXPECT_EQ(msg.message, WM_CLOSE);
  // The pass that takes the quit message returns false but still updates and renders, hence two of
  // each below.
  EXPECT_FALSE(t.loop.pass(msg, t.manager));  // quit taken
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(t.screen.updates, 2);
  EXPECT_EQ(t.screen.renders, 2);
  UnregisterClassA("close test", nullptr);
}
