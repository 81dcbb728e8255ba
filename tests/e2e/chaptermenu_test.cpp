// A player picks each level of the data set in the chapter menu, as with the
// mouse, arrives on its floor at the origin and walks into it, then pauses and
// goes back to the menus for the next one.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/gameparams.h"
#include "app/inputmanager.h"
#include "characters/player.h"
#include "platform/testing/input_script.h"
#include "scripting/scriptmanager.h"
#include "tests/support/playtest.h"
#include "world/logicbox.h"

namespace {

struct Rect {
  float x0, y0, x1, y1;
};

const Rect chapterselect{0.3515625f, 0.7685185f, 0.3515625f + 0.2666667f, 0.7685185f + 0.1185185f};

Rect levelbutton(int i) {
  float y = 0.2407407f + static_cast<float>(i - 1) * 0.0925926f;
  return {0.2734375f, y, 0.2734375f + 0.5333334f, y + 0.1185185f};
}

// The pointer over the middle of the button for a frame, then a press and a
// release of the left button there, a frame each.
void click(PlayTest& play, Rect r) {
  testing_setcursor(true, static_cast<int>((r.x0 + r.x1) / 2 * gameparams.width),
                    static_cast<int>((r.y0 + r.y1) / 2 * gameparams.height));
  play.run(1);
  const long f = play.frame();
  play.script.key(VK_LBUTTON, f, f);
  play.run(2);
}

// The height a ray straight down at (x, z) meets the level's own static and
// moving objects (not the characters), or NaN.
float groundheight(btDiscreteDynamicsWorld* physics, float x, float z) {
  btVector3 from(x, 50, z), to(x, -50, z);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  hit.m_collisionFilterGroup = btBroadphaseProxy::CharacterFilter;
  hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
  physics->rayTest(from, to, hit);
  return hit.hasHit() ? hit.m_hitPointWorld.y() : std::nanf("");
}

TEST(ChapterMenu, EveryLevelIsChosenInTheChapterMenuAndWalkedInto) {
  PlayTest play;
  for (int level = 1; level <= 6; ++level) {
    ASSERT_EQ(play.screen(), "main_menu") << level;
    click(play, chapterselect);
    ASSERT_EQ(play.screen(), "level_menu") << level;
    click(play, levelbutton(level));
    ASSERT_TRUE(play.rununtil("engine", 10)) << level;
    EXPECT_EQ(play.engine().level, level);
    ASSERT_TRUE(play.world().isloaded()) << level;
    play.run(3);

    // She arrives at the origin, on the level's floor, in its start box.
    Player* heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr) << level;
    EXPECT_NEAR(groundheight(play.world().dynamicsworld, heroine->position.x, heroine->position.z), 0, 1e-3)
        << "level " << level;
    const LogicBox* start = CScriptManager::getinstance().gettrigger("start");
    ASSERT_NE(start, nullptr) << level;
    EXPECT_TRUE(start->isinside()) << level;

    // A second of walking forward takes her into the level, on its floor.
    const long f = play.frame();
    play.script.hold(ACTION_FORWARD, f, f + 59);
    ASSERT_TRUE(play.run(60)) << level;
    EXPECT_GT(heroine->position.z, 4) << "level " << level;
    EXPECT_NEAR(heroine->position.y, 0, 0.05f) << "level " << level;
    EXPECT_NEAR(heroine->position.x, 0, 0.05f) << "level " << level;
    EXPECT_EQ(play.screen(), "engine") << level;

    // Paused, the accept action leaves for the menus.
    const long g = play.frame();
    play.script.press(ACTION_PAUSE, g);
    play.script.press(ACTION_ACCEPT, g + 2);
    play.run(3);
    ASSERT_TRUE(play.rununtil("main_menu")) << level;
    EXPECT_FALSE(play.world().isloaded()) << level;
  }
}

}  // namespace
