// The in-level state: entering and leaving a level, the pause and tips
// controls with their latches and sounds, and moving on when a level is finished.
#include <cstdio>
#include <map>

#include "core/gameparams.h"
#include "app/gsloading.h"
#include "app/inputmanager.h"
#include "characters/player.h"
#include "platform/testing/audio.h"
#include "platform/testing/input_script.h"
#include "render/device.h"
#include "render/hudmanager.h"
#include "sound/soundmanager.h"
#include "sound/soundtable.h"
#include "tests/support/heardsounds.h"
#include "tests/support/worldtest.h"

namespace {

class InLevel : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    registerflowscreens();
    enter(1);
  }
  void TearDown() override {
    testing_recordaudio(false);
    WorldTest::TearDown();
  }
  void enter(int level) {
    engine.level = level;
    manager->current = "loading";
    manager->changestate("engine");
    engine.skipfirst = false;
    // A track playing, so that the music level has something to slide.
    CSoundManager::getinstance().playmusic(SOUND_MUSICTRACKS[0]);
    testing_recordaudio(true);
  }
  // One frame with exactly these keys held.
  void frame(std::initializer_list<int> keys = {}) {
    testing_clearkeys();
    for (int key : keys) testing_setkey(key, true);
    manager->dt = 0.02f;
    manager->update(0.02f);
  }
  std::vector<std::string> sounds() { return heardsounds(); }
  CHudManager& hud = CHudManager::getinstance();
};

using Sounds = std::vector<std::string>;

}  // namespace

TEST_F(InLevel, EnteringLoadsTheLevelAndLeavingUnloadsIt) {
  EXPECT_EQ(manager->current, "engine");
  EXPECT_TRUE(world.isloaded());
  ASSERT_EQ(engine.milestones.size(), 6u);
  EXPECT_EQ(engine.milestones[0].at(3), "enemies_killed_2");
  EXPECT_TRUE(engine.milestones[1].empty());
  EXPECT_EQ(engine.milestones[2].at(10), "enemies_killed_4");
  EXPECT_TRUE(engine.pauselatch && engine.tipslatch && engine.pagelatch);
  EXPECT_FLOAT_EQ(engine.rcpframe[0], 1.0f / gameparams.width);
  EXPECT_FLOAT_EQ(engine.rcpframe[3], 2.0f / gameparams.height);
  EXPECT_FLOAT_EQ(engine.rcpframe[5], 0.5f / gameparams.height);
  // The level starts dark, for its scripts to fade it in.
  EXPECT_FLOAT_EQ(screenluminosity, -1);
  EXPECT_FLOAT_EQ(screenluminositytarget, -1);
  manager->changestate("loading");
  EXPECT_FALSE(world.isloaded());
  EXPECT_TRUE(engine.milestones.empty());
}

TEST_F(InLevel, EachPressOfPauseActsOnceAndUnpausingRestartsTheSteps) {
  sounds();
  frame({VK_ESCAPE});
  EXPECT_TRUE(hud.pauseshown);
  EXPECT_EQ(sounds(), (Sounds{"pause steps", "play pause"}));
  frame({VK_ESCAPE});  // still held: no new press
  frame();
  EXPECT_TRUE(hud.pauseshown);
  EXPECT_TRUE(sounds().empty());
  float clock = world.levelclock;
  frame();
  EXPECT_FLOAT_EQ(world.levelclock, clock);  // the level stands still

  // She runs on through the unpausing frame; the sound her own entry into
  // "walk" plays is not the in-level state's.
  world.heroine->changestate("walk");
  sounds();
  frame({VK_ESCAPE, 'W'});
  EXPECT_FALSE(hud.pauseshown);
  EXPECT_EQ(sounds(), (Sounds{"pause steps", "play pause", "play steps"}));
  frame();
  frame({VK_ESCAPE});
  EXPECT_TRUE(hud.pauseshown);
  world.heroine->changestate("idle");
  frame();
  frame({VK_ESCAPE});
  EXPECT_FALSE(hud.pauseshown);
  sounds();
  frame();
  EXPECT_GT(world.levelclock, clock);
}

TEST_F(InLevel, AcceptLeavesForTheMenusOnlyWhilePaused) {
  frame({VK_RETURN});
  EXPECT_EQ(manager->current, "engine");
  frame({VK_ESCAPE});
  std::vector<std::string> calls;
  world.ontrace = [&](const char* call) { calls.push_back(call); };
  frame({VK_RETURN});
  EXPECT_EQ(manager->current, "loading");
  EXPECT_EQ(engine.level, -1);
  EXPECT_FALSE(world.isloaded());
  // Nothing of the frame ran on the unloaded level after the unload.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "delete physics");
}

TEST_F(InLevel, TipsOpenOnlyUnpausedAndTurnPagesOncePerPress) {
  sounds();
  frame({VK_UP});
  EXPECT_TRUE(hud.tipsshown);
  EXPECT_EQ(sounds(), (Sounds{"music 0.3", "play Paper turn", "pause steps"}));
  const std::string rip = "play Paper rip fast 02, scratch duct tape";
  frame({VK_RIGHT});
  EXPECT_EQ(hud.tipindex, 1);
  frame({VK_RIGHT});  // held
  frame();
  frame({VK_RIGHT});
  frame();
  frame({VK_LEFT});
  EXPECT_EQ(hud.tipindex, 1);
  EXPECT_EQ(sounds(), (Sounds{rip, rip, rip}));
  frame();
  frame({VK_UP});
  EXPECT_FALSE(hud.tipsshown);
  EXPECT_EQ(sounds(), (Sounds{"music 1.0", "play Paper shifting"}));
  // Pages do nothing while the tips are closed.
  frame({VK_RIGHT});
  EXPECT_EQ(hud.tipindex, 1);

  frame({VK_ESCAPE});
  frame();
  sounds();
  frame({VK_UP});
  EXPECT_FALSE(hud.tipsshown);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(InLevel, PausingHidesTheTips) {
  frame({VK_UP});
  ASSERT_TRUE(hud.tipsshown);
  frame({VK_ESCAPE});
  EXPECT_FALSE(hud.tipsshown);
  EXPECT_TRUE(hud.pauseshown);
}

TEST_F(InLevel, TheFirstUpdateAfterStartUpRunsNothing) {
  engine.skipfirst = true;
  frame({VK_ESCAPE});
  EXPECT_FALSE(hud.pauseshown);
  EXPECT_FLOAT_EQ(world.levelclock, 0);
  EXPECT_FALSE(engine.skipfirst);
  frame();
  EXPECT_FLOAT_EQ(world.levelclock, 0.02f);
}

TEST_F(InLevel, AFinishedLevelLeadsToTheNextOrToTheEnding) {
  struct Case {
    int level;
    const char* next;
    int index;
  };
  const Case cases[] = {{1, "loading", 2}, {5, "loading", 6}, {6, "loading", 7}};
  for (const Case& c : cases) {
    enter(c.level);
    engine.finished = true;
    frame();
    EXPECT_EQ(manager->current, c.next) << c.level;
    EXPECT_EQ(engine.level, c.index) << c.level;
    EXPECT_FALSE(world.isloaded());
    EXPECT_FALSE(engine.finished);
  }
  // The loading screen of the game then turns index 7 into the ending.
  EXPECT_EQ(GSLoading::nextstate(engine.level), "ending");
}
