// A mouse moved on every frame of a level, whose cursor the level puts back
// to the centre each frame, while a line is typed into the console: the
// window's messages keep up with the frames.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <string>

#include "app/inputmanager.h"
#include "app/winmain.h"
#include "core/gameparams.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/input_script.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/support/playtest.h"

namespace {

// Frames of moving the mouse, and the frame at which typing starts.
constexpr long movingframes = 1000;
constexpr long typingstart = 500;
// A key every other frame: 30 characters a second.
constexpr long framesperkey = 2;
// The frames a typed line may take beyond one frame per message ahead of its last key.
constexpr long slack = 3;

double luanumber(const char* global) {
  lua_State* L = CScriptManager::getinstance().getstate();
  lua_getglobal(L, global);
  double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
  lua_pop(L, 1);
  return value;
}

}  // namespace

TEST(MouseInALevel, AMouseMovedEveryFrameKeepsTheQueueShortAndATypedLineRunsOnTime) {
  if (!sdl_video_ready()) GTEST_SKIP() << "no display";
  PlayTest play;
  // The window the messages go to, with the game's own window procedure.
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "MouseQueue";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "MouseQueue", "queue", WS_OVERLAPPEDWINDOW, 0, 0, gameparams.width,
                                gameparams.height, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(play.enterlevel(1));
  play.run(5);
  ASSERT_TRUE(play.input().capture);

  testing_postmessage(window, WM_KEYDOWN, CConsole::togglekey, 1);
  const std::string line = "typedwhilemoving = 40 + 2;\r";
  const int centrex = gameparams.width / 2, centrey = gameparams.height / 2;
  size_t longest = 0;
  size_t queuedatlastkey = 0;
  long lastkeyframe = -1, ranframe = -1;
  for (long i = 0; i < movingframes; ++i) {
    // The hand moves the mouse a little off the centre, to one side and the other.
    testing_movepointer(window, centrex + (i % 2 ? 30 : -30), centrey + 15);
    const long key = (i - typingstart) / framesperkey;
    if (i >= typingstart && (i - typingstart) % framesperkey == 0 && key < static_cast<long>(line.size())) {
      testing_postmessage(window, WM_CHAR, static_cast<unsigned char>(line[key]), 1);
      if (key == static_cast<long>(line.size()) - 1) {
        queuedatlastkey = testing_queuedmessages();
        lastkeyframe = i;
      }
    }
    ASSERT_TRUE(play.run(1));
    longest = std::max(longest, testing_queuedmessages());
    if (ranframe < 0 && luanumber("typedwhilemoving") == 42) ranframe = i;
  }
  EXPECT_TRUE(CConsole::getinstance().isopen());
  EXPECT_LE(longest, 3u) << "at most one mouse move waits among the keys";
  ASSERT_GE(ranframe, 0) << "the typed line ran";
  EXPECT_LE(ranframe - lastkeyframe, static_cast<long>(queuedatlastkey) + slack)
      << queuedatlastkey << " messages were queued with its last key";

  WndProc(window, WM_KEYDOWN, CConsole::togglekey, 1);
  play.leavetomenus();
  DestroyWindow(window);
  MSG drain;
  while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {
  }
}
