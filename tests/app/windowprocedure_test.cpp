// The window procedure's rules: focus follows the window only when it is not
// full screen, and characters and the up and down keys reach the console only
// while it is open.
#include <gtest/gtest.h>

#include "app/inputmanager.h"
#include "app/winmain.h"
#include "core/gameparams.h"
#include "scripting/console.h"
#include "tests/support/playtest.h"

TEST(WindowProcedure, FocusFollowsOnlyAWindowAndTheConsoleHearsKeysOnlyWhileOpen) {
  PlayTest play;
  CConsole& console = CConsole::getinstance();
  CInputManager& input = play.input();
  const bool wasfullscreen = gameparams.fullscreen;
  // consoletyped tells whether the console's input line holds text after the message, be it typed
  // or recalled.
  struct Case {
    const char* what;
    bool fullscreen;
    bool consoleopen;
    UINT message;
    WPARAM wParam;
    bool focusbefore, focusafter;
    bool consoletyped;
  };
  // In full screen the focus flag keeps its start value both ways: true on losing focus, false on
  // gaining it. The last case sends X as a key press and not as a character, so nothing is typed.
  const Case cases[] = {
      {"losing focus in a window", false, false, WM_KILLFOCUS, 0, true, false, false},
      {"gaining focus in a window", false, false, WM_SETFOCUS, 0, false, true, false},
      {"losing focus in full screen", true, false, WM_KILLFOCUS, 0, true, true, false},
      {"gaining focus in full screen", true, false, WM_SETFOCUS, 0, false, false, false},
      {"a character, console open", false, true, WM_CHAR, 'x', true, true, true},
      {"a character, console closed", false, false, WM_CHAR, 'x', true, true, false},
      {"up, console open", false, true, WM_KEYDOWN, VK_UP, true, true, true},
      {"down, console open", false, true, WM_KEYDOWN, VK_DOWN, true, true, true},
      {"up, console closed", false, false, WM_KEYDOWN, VK_UP, true, true, false},
      {"down, console closed", false, false, WM_KEYDOWN, VK_DOWN, true, true, false},
      {"another key, console open", false, true, WM_KEYDOWN, 'X', true, true, false},
  };
  for (const Case& c : cases) {
    gameparams.fullscreen = c.fullscreen;
    input.focus = c.focusbefore;
    console.open = c.consoleopen;
    console.input.clear();
    // With the input line empty and one entry to recall, an up or down key that reaches the
    // console shows as text there.
    console.history = {"recalled = 1;"};
    console.historyindex = 0;
    WndProc(nullptr, c.message, c.wParam, 1);
    EXPECT_EQ(input.focus, c.focusafter) << c.what;
    EXPECT_EQ(!console.input.empty(), c.consoletyped) << c.what << ": \"" << console.input << "\"";
    EXPECT_EQ(console.isopen(), c.consoleopen) << c.what;
  }
  // These objects outlive the test, so later tests would see the last case's values. The loop
  // checks with EXPECT, which does not leave the test, so these lines run after a failed check
  // too.
  gameparams.fullscreen = wasfullscreen;
  input.focus = true;
  console.open = false;
  console.input.clear();
  console.history.clear();
}
