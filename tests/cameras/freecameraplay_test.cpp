// In the running game, the mouse turns the free camera around the heroine at
// the level's start.
#include <gtest/gtest.h>

#include <cmath>

#include "core/gameparams.h"
#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "platform/testing/input_script.h"
#include "tests/support/playtest.h"

namespace {

// The eye's heading around the start point, seen from above.
float heading(const D3DXVECTOR3& eye) { return std::atan2(eye.x, eye.z); }

float turned(float from, float to) {
  float d = to - from;
  while (d > D3DX_PI) d -= 2 * D3DX_PI;
  while (d < -D3DX_PI) d += 2 * D3DX_PI;
  return d;
}

}  // namespace

TEST(FreeCameraPlay, TheMouseTurnsTheFreeCameraAroundTheStartPoint) {
  PlayTest play;
  ASSERT_TRUE(play.enterlevel(1));
  play.run(120);
  CameraManager& cameras = CameraManager::getinstance();
  ASSERT_EQ(cameras.getcurrentid(), CAMERA_FREE);
  GameCamera* camera = cameras.getcurrentcamera();
  const D3DXVECTOR3 start = play.world().heroine->position;
  // She stands on the floor at the origin, where the level puts her.
  EXPECT_NEAR(start.x, 0, 1e-4f);
  EXPECT_NEAR(start.y, 0, 1e-4f);
  EXPECT_NEAR(start.z, 0, 1e-4f);

  // Left alone, the camera stands still behind her.
  const D3DXVECTOR3 resting = camera->eye;
  play.run(10);
  EXPECT_NEAR(turned(heading(resting), heading(camera->eye)), 0, 1e-3);

  // The mouse moved 60 pixels to the right of the centre on every frame.
  const int cx = gameparams.width / 2, cy = gameparams.height / 2;
  float swept = 0;
  for (int i = 0; i < 20; ++i) {
    const float before = heading(camera->eye);
    testing_setcursor(true, cx + 60, cy);
    play.run(1);
    swept += turned(before, heading(camera->eye));
    // It keeps its orbit around the point above her.
    D3DXVECTOR3 gap = camera->eye - (start + D3DXVECTOR3(0, 1.5f, 0));
    EXPECT_GT(D3DXVec3Length(&gap), 2.4f);
    EXPECT_LT(D3DXVec3Length(&gap), 5.1f);
  }
  EXPECT_LT(swept, -1.0f) << "a mouse to the right turns the view to the right";

  // Back at the centre, the turning stops within a frame or two.
  testing_setcursor(true, cx, cy);
  play.run(3);
  const float stopped = heading(camera->eye);
  play.run(10);
  EXPECT_NEAR(turned(stopped, heading(camera->eye)), 0, 0.02f);
}
