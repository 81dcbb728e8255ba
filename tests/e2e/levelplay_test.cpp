// A level played through the game's own loop: entered from the menus, paused
// and resumed, finished, and left for the menus again.
#include <gtest/gtest.h>

#include "app/inputmanager.h"
#include "characters/player.h"
#include "platform/testing/recording.h"
#include "render/hudmanager.h"
#include "tests/support/playtest.h"

TEST(LevelPlay, EnterPauseResumeFinishAndLeave) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  EXPECT_TRUE(play.input().capture);
  ASSERT_NE(play.world().heroine, nullptr);
  EXPECT_NE(play.engine().font, nullptr);
  play.run(60);
  // Each frame of the level clears and presents once.
  EXPECT_EQ(play.drawn().count("Present"), 1u);
  float clock = play.world().levelclock;
  EXPECT_GT(clock, 0.9f);

  long f = play.frame();
  play.script.press(ACTION_PAUSE, f + 1);
  play.run(30);
  EXPECT_TRUE(play.hud().pauseshown);
  EXPECT_FLOAT_EQ(play.world().levelclock, clock + 1.0f / 60);  // it stood still from the press on
  play.script.press(ACTION_PAUSE, f + 31);
  play.run(30);
  EXPECT_FALSE(play.hud().pauseshown);
  EXPECT_GT(play.world().levelclock, clock + 0.4f);

  // The level's script declares it finished: the next level follows.
  play.engine().finished = true;
  play.run(1);
  EXPECT_EQ(play.screen(), "loading");
  ASSERT_TRUE(play.rununtil("engine"));
  EXPECT_EQ(play.engine().level, 2);
  EXPECT_EQ(play.world().savegame.getlevel(), 2);
  play.run(10);

  // Paused, the accept action leaves for the menus and the level is unloaded.
  f = play.frame();
  play.script.press(ACTION_PAUSE, f);
  play.script.press(ACTION_ACCEPT, f + 2);
  play.run(3);
  EXPECT_EQ(play.screen(), "loading");
  EXPECT_FALSE(play.world().isloaded());
  ASSERT_TRUE(play.rununtil("main_menu"));
  EXPECT_EQ(play.engine().level, -1);
  EXPECT_FALSE(play.input().capture);
  EXPECT_EQ(play.engine().font, nullptr);
}

TEST(LevelPlay, EveryLevelCanBeEnteredAndLeft) {
  PlayTest play;
  for (int level = 1; level <= 6; ++level) {
    ASSERT_TRUE(play.enterlevel(level)) << level;
    play.run(5);
    EXPECT_EQ(play.world().savegame.getlevel(), level);
    ASSERT_TRUE(play.leavetomenus()) << level;
    EXPECT_FALSE(play.world().isloaded()) << level;
  }
}

TEST(LevelPlay, AfterTheSixthLevelComesTheEnding) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(6));
  play.run(2);
  play.engine().finished = true;
  ASSERT_TRUE(play.rununtil("ending"));
  EXPECT_EQ(play.engine().level, 7);
  EXPECT_FALSE(play.world().isloaded());
}
