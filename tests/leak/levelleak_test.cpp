// A level played for 10,000 frames and left again frees everything it made.
// This program is linked with LeakSanitizer: a leak check after the level is
// unloaded finds every block that nothing points to any more.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include "app/inputmanager.h"
#include "tests/support/playtest.h"

#include "tests/leak/lsansettings.h"

TEST(LevelLeak, TenThousandFramesThenUnloadLeaveNothingBehind) {
  {
    PlayTest play;
    ASSERT_TRUE(play.enterlevel(1));
    long f = play.frame();
    // Walk about, and pause and resume now and then.
    for (long at = f; at < f + 10000; at += 1000) {
      play.script.hold(ACTION_FORWARD, at, at + 400);
      play.script.hold(ACTION_LEFT, at + 200, at + 600);
      play.script.press(ACTION_PAUSE, at + 700);
      play.script.press(ACTION_PAUSE, at + 760);
    }
    ASSERT_TRUE(play.run(10000));
    EXPECT_EQ(play.screen(), "engine");
    EXPECT_GT(play.world().levelclock, 100.0f);
    ASSERT_TRUE(play.leavetomenus());
    EXPECT_FALSE(play.world().isloaded());
    EXPECT_EQ(play.world().heroine, nullptr);
    EXPECT_TRUE(play.world().minions.empty());
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

// Every sample level entered, played for a second and left again, twice (the
// second round also frees what the first round's caches made), frees all it made.
TEST(LevelLeak, EveryLevelEnteredAndLeftTwiceLeavesNothingBehind) {
  {
    PlayTest play;
    for (int round = 0; round < 2; ++round)
      for (int level = 1; level <= 6; ++level) {
        ASSERT_TRUE(play.enterlevel(level)) << "level " << level;
        ASSERT_TRUE(play.run(60));
        ASSERT_TRUE(play.leavetomenus()) << "level " << level;
        EXPECT_FALSE(play.world().isloaded()) << "level " << level;
      }
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
