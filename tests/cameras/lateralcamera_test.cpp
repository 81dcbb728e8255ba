/*
 * Places the lateral camera beside a heroine who stands still, feeds it mouse steps and frames,
 * and compares its eye, target and angles with hand-worked values. SetUp makes the camera current
 * and puts her at a fixed point, so each test only sets the camera's own tuning before it runs
 * frames.
 */
#include <gtest/gtest.h>

#include "cameras/lateralcamera.h"
#include "tests/cameras/camerafixture.h"

namespace {

constexpr float dt = 0.016f;

}  // namespace

class LateralCamera : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    lateral = cameras().getlateralcamera(CAMERA_LATERAL);
    cameras().changecamera(CAMERA_LATERAL, true);
    heroine().place(her, 0);
  }
  // Repeats one mouse step per frame; the default 120 frames of 0.016 s are about 1.9 s.
  void settle(int32_t dx, int32_t dy, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
      steer(dx, dy);
      frame(dt);
    }
  }
  void expectnear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }

  CameraLateral* lateral = nullptr;
  const D3DXVECTOR3 her{2, 0, 3};
};

TEST_F(LateralCamera, WithEveryAngleAtZeroItLooksAlongZFromTenUnits) {
  settle(300, -200);
  expectnear(lateral->eye, her - D3DXVECTOR3(0, 0, 10), 1e-3f);
  EXPECT_EQ(lateral->target, her);
  EXPECT_NEAR(lateral->yaw, 0, 1e-4);
  EXPECT_NEAR(lateral->pitch, 0, 1e-4);
}

TEST_F(LateralCamera, NoFreedomPinsTheHeadingWhateverTheMouseDoes) {
  lateral->baseyaw = 90;
  lateral->yawfreedom = 0;
  for (int32_t dx : {500, -500, 40}) {
    settle(dx, 0);
    EXPECT_NEAR(lateral->yaw, D3DX_PI / 2, 1e-3) << dx;
    // A yaw of 90 degrees looks along +x, so the eye sits ten units toward -x: (-8, 0, 3).
    expectnear(lateral->eye, her - D3DXVECTOR3(10, 0, 0), 1e-2f);
  }
}

TEST_F(LateralCamera, FreedomLetsTheMouseTurnWithinItsRange) {
  lateral->baseyaw = 90;
  lateral->yawfreedom = 20;
  lateral->basepitch = -10;
  lateral->pitchfreedom = 5;
  lateral->distance = 6;
  settle(2000, 2000);
  // Positive steps lower both angles to their limits: 90 - 20 = 70 and -10 - 5 = -15.
  EXPECT_NEAR(lateral->yaw, D3DXToRadian(70), 1e-3);
  EXPECT_NEAR(lateral->pitch, D3DXToRadian(-15), 1e-3);
  settle(-2000, -2000);
  EXPECT_NEAR(lateral->yaw, D3DXToRadian(110), 1e-3);
  EXPECT_NEAR(lateral->pitch, D3DXToRadian(-5), 1e-3);
  D3DXVECTOR3 gap = lateral->target - lateral->eye;
  EXPECT_NEAR(D3DXVec3Length(&gap), 6, 1e-2);
}

TEST_F(LateralCamera, InterpolationLooksSeventyPercentOfTheWayToItsPoint) {
  lateral->interptarget = D3DXVECTOR3(12, 10, 3);
  lateral->interpolate = true;
  frame(dt);
  expectnear(lateral->target, D3DXVECTOR3(9, 7, 3), 1e-5f);
}
