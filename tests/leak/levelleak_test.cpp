// A level played for 10,000 frames and left again frees everything it made.
// This program is linked with LeakSanitizer: a leak check after the level is
// unloaded finds every block that nothing points to any more.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include "app/inputmanager.h"
#include "platform/testing/recording.h"
#include "render/device.h"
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
// The texture files mapped into memory, which the leak check does not see, are
// as many after the second round's leaving of a level as after the first's:
// beyond the menus' own, only the textures that the device's stages and the
// effect's parameters were last given stay held.
TEST(LevelLeak, EveryLevelEnteredAndLeftTwiceLeavesNothingBehind) {
  {
    PlayTest play;
    ASSERT_TRUE(play.leavetomenus());
    ASSERT_TRUE(play.run(1));  // the menus drawn once, their cursor too
    const size_t menus = testing_mappedtexturefiles();
    EXPECT_GT(menus, 0u) << "the menus' textures are read from their files";
    size_t leftfirst[7] = {};
    for (int round = 0; round < 2; ++round)
      for (int level = 1; level <= 6; ++level) {
        ASSERT_TRUE(play.enterlevel(level)) << "level " << level;
        ASSERT_TRUE(play.run(60));
        EXPECT_GT(testing_mappedtexturefiles(), menus) << "level " << level;
        ASSERT_TRUE(play.leavetomenus()) << "level " << level;
        EXPECT_FALSE(play.world().isloaded()) << "level " << level;
        ASSERT_TRUE(play.run(1));
        for (DWORD stage = 0; stage < D3D_MAXSAMPLERS; ++stage) getdevice()->SetTexture(stage, nullptr);
        if (round == 0)
          leftfirst[level] = testing_mappedtexturefiles();
        else
          EXPECT_EQ(testing_mappedtexturefiles(), leftfirst[level]) << "level " << level;
      }
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
