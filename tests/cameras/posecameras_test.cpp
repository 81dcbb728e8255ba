/*
 * Runs the cameras whose pose needs no player steering: one that stays where it is put, one that
 * looks down at her, and one that hangs along her own up axis. Each test poses her, runs frames
 * and compares eye and target.
 */
#include <gtest/gtest.h>

#include "tests/cameras/camerafixture.h"

namespace {

void expectnear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

using PoseCameras = CameraFixture;

TEST_F(PoseCameras, DeadCameraNeverMovesByItself) {
  GameCamera* dead = cameras().getcamera(CAMERA_DEAD);
  cameras().changecamera(CAMERA_DEAD, true);
  dead->setpos(1, 2, 3);
  dead->settarget(4, 0, 4);
  steer(200, 200);
  heroine().place(D3DXVECTOR3(30, 0, 30), 1);
  for (int i = 0; i < 50; ++i) frame(0.016f);
  EXPECT_EQ(dead->eye, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(dead->target, D3DXVECTOR3(4, 0, 4));
  EXPECT_EQ(dead->upaux, D3DXVECTOR3(0, 1, 0));
}

TEST_F(PoseCameras, ShadowMapCameraLooksDownAtHerWhicheverCameraIsCurrent) {
  cameras().changecamera(CAMERA_COMBAT, true);
  heroine().place(D3DXVECTOR3(5, 1, -2), 0.7f);
  frame(0.016f);
  GameCamera* light = cameras().getcamera(CAMERA_SHADOWMAP);
  EXPECT_EQ(light->target, D3DXVECTOR3(5, 1, -2));
  // The eye stands at her position plus (-0.2, 6, -0.2), nearly overhead.
  expectnear(light->eye, D3DXVECTOR3(4.8f, 7, -2.2f), 1e-5f);
  EXPECT_LT(light->front.y, -0.99f);
}

TEST_F(PoseCameras, SphericalCameraHangsAboveHerAlongHerUp) {
  GameCamera* sphere = cameras().getcamera(CAMERA_SPHERICAL);
  cameras().changecamera(CAMERA_SPHERICAL, true);
  // She stands on the side of a sphere: her up is +x, her front +z.
  D3DXMATRIX onside;
  // Turning by -90 degrees about z carries the up axis from +y to +x and leaves the front at +z.
  D3DXMatrixRotationZ(&onside, -D3DX_PI / 2);
  onside._41 = 10;
  heroine().entity.setfrommatrix(onside);
  sphere->setlookat(D3DXVECTOR3(30, 0, 0), D3DXVECTOR3(10, 0, 0), D3DXVECTOR3(0, 0, 1));
  for (int i = 0; i < 600; ++i) frame(0.016f);
  const D3DXVECTOR3 focus = D3DXVECTOR3(10, 0, 0) + heroine().entity.up * 1.5f;
  expectnear(sphere->target, focus, 1e-3f);
  // The focus is (11.5, 0, 0), so the eye ends at (25.5, 0, -1) after 9.6 s of frames.
  expectnear(sphere->eye, focus + heroine().entity.up * 14.0f - heroine().entity.front, 1e-2f);
  // Its angles are measured in her orientation.
  EXPECT_FALSE(D3DXQuaternionIsIdentity(&sphere->reference));
}
