// A pad drives the menu cursor over the real pointer of a game window: the
// chapter menu, which reads the pointer back after every update, moves it as
// fast as the main menu does, and leaves it where the stick let go of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/inputmanager.h"
#include "platform/testing/input_script.h"
#include "platform/testing/pad.h"
#include "tests/support/windowedplay.h"

namespace {

// Where each run of the stick starts, and how long it is held.
constexpr int startx = 40, starty = 120;
constexpr int heldframes = 5;

class PadOverThePointer : public WindowedPlay {
 protected:
  void SetUp() override {
    WindowedPlay::SetUp();
    ASSERT_NE(PlayTest::gamewindow(), nullptr);
    // Shown, so that the pointer's warps reach the window as its motions do.
    ShowWindow(PlayTest::gamewindow(), SW_SHOWDEFAULT);
    testing_setcursor(false);
  }
  void TearDown() override {
    testing_setpad(nullptr);
    WindowedPlay::TearDown();
  }
  void stick(SHORT lx) {
    XINPUT_STATE s{};
    s.Gamepad.sThumbLX = lx;
    testing_setpad(&s);
  }
  // The cursor put at the start, then the stick held right: how far it went.
  int heldright() {
    stick(0);
    play->run(2);
    SetCursorPos(startx, starty);
    play->manager().cursor[0] = startx;
    play->manager().cursor[1] = starty;
    stick(32767);
    play->run(heldframes);
    return play->manager().cursor[0] - startx;
  }
};

}  // namespace

TEST_F(PadOverThePointer, TheChapterMenuCursorMovesAtTheMainMenuSpeedAndStaysWhereTheStickLetGo) {
  ASSERT_EQ(play->screen(), "main_menu");
  const int mainmenu = heldright();
  EXPECT_GT(mainmenu, heldframes * 10) << "the stick moves the cursor";
  EXPECT_EQ(play->manager().cursor[1], starty);

  play->manager().changestate("level_menu");
  ASSERT_TRUE(play->rununtil("level_menu"));
  const int chaptermenu = heldright();
  EXPECT_NEAR(chaptermenu, mainmenu, 1);
  EXPECT_EQ(play->manager().cursor[1], starty);

  stick(0);
  play->run(1);
  const int restx = play->manager().cursor[0], resty = play->manager().cursor[1];
  for (int i = 0; i < 10; ++i) {
    play->run(1);
    EXPECT_EQ(play->manager().cursor[0], restx) << "frame " << i;
    EXPECT_EQ(play->manager().cursor[1], resty) << "frame " << i;
  }
  POINT pointer;
  GetCursorPos(&pointer);
  EXPECT_EQ(pointer.x, restx);
  EXPECT_EQ(pointer.y, resty);
  play->manager().changestate("main_menu");
  play->run(1);
}
