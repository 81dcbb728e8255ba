// The heroine in the game's own loop on level 1, with scripted input: she
// stands on the floor, and holding forward runs her along the camera's view
// on her "run" cycle, turned that way, until the key is let go.
#include <gtest/gtest.h>

#include <cmath>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"
#include "tests/support/playtest.h"

TEST(HeroinePlay, SheStandsOnTheFloorAndRunsWhereTheCameraLooks) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  play.run(30);
  Player* her = play.world().heroine;
  ASSERT_NE(her, nullptr);
  EXPECT_NEAR(her->position.y, 0, 1e-3f);
  EXPECT_TRUE(her->getcharactercontroller()->onGround());
  EXPECT_EQ(her->getstate(), "idle");
  const D3DXVECTOR3 start = her->position;

  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  ASSERT_NE(camera, nullptr);
  D3DXVECTOR3 view(camera->front.x, 0, camera->front.z);
  D3DXVec3Normalize(&view, &view);

  long f = play.frame();
  play.script.hold(ACTION_FORWARD, f + 1, f + 30);
  play.run(15);
  EXPECT_EQ(her->getstate(), "walk");
  play.run(15);
  D3DXVECTOR3 moved = her->position - start;
  float along = D3DXVec3Dot(&moved, &view);
  // Half a second at her running speed, less the first step's start.
  EXPECT_GT(along, 2.0f);
  EXPECT_LT(along, 3.0f);
  D3DXVECTOR3 across = moved - view * along;
  EXPECT_LT(D3DXVec3Length(&across), 0.1f);
  EXPECT_NEAR(her->position.y, 0, 0.01f);
  // Turned the way she runs.
  EXPECT_GT(D3DXVec3Dot(&her->front, &view), 0.95f);

  // Let go, she stops where she is: in a stance, the fighting one while the
  // level's first two seconds have not passed.
  play.run(5);
  EXPECT_TRUE(her->getstate() == "idle" || her->getstate() == "combatidle") << her->getstate();
  D3DXVECTOR3 stopped = her->position;
  play.run(20);
  D3DXVECTOR3 drift = her->position - stopped;
  EXPECT_LT(D3DXVec3Length(&drift), 0.01f);
}
