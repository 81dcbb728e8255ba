// The heroine played through the game's own loop in level 1's yard (a ledge,
// a wall with a face to climb buried, two paired teleport pads), with
// scripted input and the camera following her.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "tests/support/playtest.h"
#include "world/logictriangle.h"

namespace {

class HeroineYardPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.enterlevel(1));
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    controller = heroine->getplayercontroller();
    play.run(30);
  }
  // Frames until the condition holds, at most limit; false when it never did.
  bool instate(std::initializer_list<const char*> states) {
    for (const char* state : states)
      if (heroine->getstate() == state) return true;
    return false;
  }
  bool standing() { return instate({"idle", "combatidle"}); }
  // On foot at that spot: her body there, her feet follow it.
  void placeat(const D3DXVECTOR3& feet) {
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), 0, false, false);
    play.run(10);
  }
  void bury() {
    long f = play.frame();
    play.script.hold(ACTION_BURY, f, f + 2);
    ASSERT_TRUE(play.runwhilenot([&] { return instate({"idleburied"}); }, 120)) << heroine->getstate();
  }
  // The highest she rises before she stands again.
  float peakuntilstanding(long limit) {
    float peak = heroine->position.y;
    for (long i = 0; i < limit; ++i) {
      play.run(1);
      peak = std::max(peak, heroine->position.y);
      if (i > 5 && standing()) break;
    }
    return peak;
  }

  PlayTest play;
  Player* heroine = nullptr;
  aic_player* controller = nullptr;
};

TEST_F(HeroineYardPlay, WalksAlongTheCameraThenJumpsAndDoubleJumps) {
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  D3DXVECTOR3 forward(camera->front.x, 0, camera->front.z);
  D3DXVec3Normalize(&forward, &forward);
  const D3DXVECTOR3 start = heroine->position;
  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 59);
  play.run(60);
  EXPECT_EQ(heroine->getstate(), "walk");
  D3DXVECTOR3 moved = heroine->position - start;
  moved.y = 0;
  EXPECT_GT(D3DXVec3Length(&moved), 4.0f);
  D3DXVec3Normalize(&moved, &moved);
  EXPECT_GT(D3DXVec3Dot(&moved, &forward), 0.95f);
  ASSERT_TRUE(play.runwhilenot([&] { return standing(); }, 30));

  // A jump rises about 2.4 and lands her back on the floor.
  play.script.press(ACTION_JUMP, play.frame());
  const float single = peakuntilstanding(120);
  EXPECT_GT(single, 2.0f);
  EXPECT_TRUE(standing()) << heroine->getstate();
  EXPECT_NEAR(heroine->position.y, 0, 0.05f);

  // A second press at the top of the jump carries her higher, once.
  play.run(5);
  f = play.frame();
  play.script.press(ACTION_JUMP, f);
  play.script.press(ACTION_JUMP, f + 20);
  play.script.press(ACTION_JUMP, f + 35);
  const float twice = peakuntilstanding(180);
  EXPECT_GT(twice, single + 1.0f);
  EXPECT_LT(twice, single * 2.5f);
  EXPECT_TRUE(standing()) << heroine->getstate();
}

TEST_F(HeroineYardPlay, FallsOffTheLedgeAndLands) {
  placeat(D3DXVECTOR3(-10, 4.55f, 10));
  ASSERT_NEAR(heroine->position.y, 4.5f, 0.1f);
  ASSERT_TRUE(standing()) << heroine->getstate();
  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 90);
  // Half a second after her last step on the ledge.
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "falling"; }, 90));
  EXPECT_LT(heroine->position.y, 2);
  EXPECT_GT(heroine->position.y, 0.1f);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "landingv"; }, 60)) << heroine->getstate();
  play.run(100);
  EXPECT_NEAR(heroine->position.y, 0, 0.05f);
}

TEST_F(HeroineYardPlay, BuriesMovesAndUnburiesWhereSheWent) {
  const D3DXVECTOR3 start = heroine->position;
  bury();
  EXPECT_FALSE(heroine->walking);
  EXPECT_EQ(CameraManager::getinstance().getcurrentid(), CAMERA_BURIED);
  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 59);
  play.run(60);
  const D3DXVECTOR3 went = heroine->position;
  D3DXVECTOR3 moved = went - start;
  EXPECT_GT(D3DXVec3Length(&moved), 2.5f);
  EXPECT_LT(heroine->getspecial(), 100);
  EXPECT_GE(controller->trail.size(), 4u);

  play.script.press(ACTION_JUMP, play.frame() + 1);
  ASSERT_TRUE(play.runwhilenot([&] { return standing(); }, 120)) << heroine->getstate();
  play.run(5);  // her walking body settles onto the floor
  EXPECT_TRUE(heroine->walking);
  EXPECT_TRUE(controller->trail.empty());
  // Where she went, but for the step that her animation out of the ground takes.
  D3DXVECTOR3 apart = heroine->position - went;
  EXPECT_LT(D3DXVec3Length(&apart), 0.5f);
  EXPECT_EQ(CameraManager::getinstance().getcurrentid(), CAMERA_FREE);
}

TEST_F(HeroineYardPlay, MovesUndergroundOntoTheWallAndBacktracksToTheFloor) {
  placeat(D3DXVECTOR3(0, 0, 12.5f));
  bury();
  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f, f + 120);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->up.z < -0.99f && heroine->position.y > 0.3f; }, 120));
  EXPECT_NEAR(heroine->position.z, 15, 0.01f);
  ASSERT_NE(controller->ground, nullptr);
  EXPECT_NEAR(controller->ground->worldnormal.z, -1, 1e-4);
  play.run(30);
  const size_t crumbs = controller->trail.size();
  const float height = heroine->position.y;
  EXPECT_GT(height, 1);

  // Back along her trail: down the wall and onto the floor, upright again.
  play.script.clear();
  f = play.frame();
  play.script.hold(ACTION_BACKTRACK, f + 1, f + 200);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->up.y > 0.99f && heroine->position.z < 14.8f; }, 200));
  EXPECT_EQ(heroine->getstate(), "backtrack");
  EXPECT_LT(controller->trail.size(), crumbs);
  EXPECT_NEAR(heroine->position.y, 0, 0.01f);
  play.script.clear();
  play.script.press(ACTION_JUMP, play.frame() + 1);
  ASSERT_TRUE(play.runwhilenot([&] { return standing(); }, 120)) << heroine->getstate();
}

TEST_F(HeroineYardPlay, TeleportsFromOnePadToItsPartner) {
  placeat(D3DXVECTOR3(-10, 0.1f, -10));
  ASSERT_TRUE(standing()) << heroine->getstate();
  play.script.press(ACTION_BURY, play.frame());
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "teleporting"; }, 120)) << heroine->getstate();
  EXPECT_FALSE(heroine->visible);
  ASSERT_TRUE(play.runwhilenot([&] { return standing(); }, 200)) << heroine->getstate();
  EXPECT_TRUE(heroine->visible);
  // On the partner pad, but for the step her animation out of the ground takes.
  EXPECT_NEAR(heroine->position.x, 10, 0.5f);
  EXPECT_NEAR(heroine->position.z, -10, 0.5f);
  EXPECT_NEAR(heroine->position.y, 0.1f, 0.05f);
}

}  // namespace
