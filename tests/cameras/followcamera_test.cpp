#include <gtest/gtest.h>

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "cameras/followcamera.h"
#include "world/gameworld.h"
#include "tests/cameras/camerafixture.h"

namespace {

constexpr float dt = 0.016f;

D3DXVECTOR3 focusof(const D3DXVECTOR3& position) { return position + D3DXVECTOR3(0, 1.5f, 0); }

float distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 d = a - b;
  return D3DXVec3Length(&d);
}

}  // namespace

class FollowCameras : public CameraFixture {
 protected:
  // The camera placed behind the heroine at the origin, looking at her focus.
  GameCamera* placed(int id) {
    GameCamera* c = cameras().getcamera(id);
    c->setlookat(D3DXVECTOR3(0, 3, -5), focusof(D3DXVECTOR3(0, 0, 0)), D3DXVECTOR3(0, 1, 0));
    return c;
  }
  // Updates with the mouse moving the same way every frame until the view settles.
  void turnfor(GameCamera* c, int32_t dx, int32_t dy, int frames = 200) {
    for (int i = 0; i < frames; ++i) {
      steer(dx, dy);
      frameof(c, dt);
    }
  }
};

TEST_F(FollowCameras, PitchStopsAtEachCamerasLimits) {
  const struct {
    int id;
    float lowest, highest;
  } cases[] = {
      // The free camera's upward limit falls back to 14.9 degrees, not 15.
      {CAMERA_FREE, -0.69813174f, 0.26005408f},
      {CAMERA_COMBAT, -1.0471976f, -0.34906587f},
      {CAMERA_NOTSOFREE, -0.69813174f, -0.2617994f},
      {CAMERA_BURIED, -1.2217305f, -0.69813174f},
  };
  for (const auto& k : cases) {
    GameCamera* c = placed(k.id);
    turnfor(c, 0, 1000);  // mouse down: pitch falls
    EXPECT_NEAR(c->pitch, k.lowest, 1e-3) << "camera " << k.id;
    turnfor(c, 0, -1000);
    EXPECT_NEAR(c->pitch, k.highest, 1e-3) << "camera " << k.id;
  }
}

TEST_F(FollowCameras, FreeCameraPitchJustUnderItsUpperLimitStays) {
  GameCamera* c = placed(CAMERA_FREE);
  // Settle at 14.95 degrees with the mouse still but recent.
  const D3DXVECTOR3 L = focusof(D3DXVECTOR3(0, 0, 0));
  const float p = D3DXToRadian(14.95f);
  for (int i = 0; i < 300; ++i) {
    c->setlookat(L - D3DXVECTOR3(0, std::sin(p), std::cos(p)) * 5, L, D3DXVECTOR3(0, 1, 0));
    steer(0, 0);
    frameof(c, dt);
  }
  EXPECT_NEAR(c->pitch, p, 1e-3);
}

TEST_F(FollowCameras, NotSoFreeCameraTurnsNoMoreThanThirtyDegreesAside) {
  GameCamera* c = placed(CAMERA_NOTSOFREE);
  turnfor(c, 1000, 0);
  EXPECT_NEAR(c->yaw, -0.5235988f, 1e-3);
  turnfor(c, -1000, 0);
  EXPECT_NEAR(c->yaw, 0.5235988f, 1e-3);
  // The free camera has no such limit.
  GameCamera* free = placed(CAMERA_FREE);
  turnfor(free, -1000, 0, 3);
  EXPECT_GT(std::fabs(free->yaw), 0.6f);
}

TEST_F(FollowCameras, CombatCameraKeepsSevenUnitsFromItsFocus) {
  GameCamera* c = placed(CAMERA_COMBAT);
  turnfor(c, 0, 0);
  EXPECT_NEAR(distance(c->eye, c->target), 7, 1e-2);
}

TEST_F(FollowCameras, RollerTakesNoInputAndHoldsItsPitch) {
  GameCamera* c = placed(CAMERA_ROLLER);
  turnfor(c, 800, -800);
  // Its eye hangs 6 units back and up from the point above her; its focus
  // blends toward that point, so the look is close to the fixed pitch.
  EXPECT_NEAR(c->pitch, -0.5f, 0.1f);
  const float yaw = c->yaw;
  turnfor(c, -800, 800, 20);
  EXPECT_NEAR(c->yaw, yaw, 1e-3);
}

TEST_F(FollowCameras, FreeCameraOpensWhileSheMovesAndClosesAfterStandingStill) {
  CameraFree* c = static_cast<CameraFree*>(placed(CAMERA_FREE));
  heroine().state = "walk";
  c->distance = 3;
  for (int i = 0; i < 200; ++i) frameof(c, dt);
  EXPECT_NEAR(c->distance, 5, 1e-3);

  // Standing still: the distance holds for 3.5 s, then closes toward 2.5.
  heroine().state = "idle";
  const uint64_t stood = now;
  while (now + 16 - stood <= 3500) {
    frameof(c, dt);
    EXPECT_NEAR(c->distance, 5, 1e-3) << now - stood << " ms";
  }
  frameof(c, dt);
  EXPECT_LT(c->distance, 5 - 0.02f) << now - stood << " ms";
  for (int i = 0; i < 1500; ++i) frameof(c, dt);
  EXPECT_NEAR(c->distance, 2.5f, 1e-2);
  EXPECT_NEAR(distance(c->eye, c->target), 2.5f, 0.1f);

  heroine().state = "walk";
  frameof(c, dt);
  EXPECT_GT(c->distance, 2.5f + 0.1f);
}

TEST_F(FollowCameras, FreeCameraSwingsBehindHerOnlyWhenTheMouseIsLeftAlone) {
  // She faces +z and walks; the camera starts at her side.
  heroine().state = "walk";
  auto side = [&] {
    GameCamera* c = cameras().getcamera(CAMERA_FREE);
    c->setlookat(D3DXVECTOR3(5, 2, 0), focusof(D3DXVECTOR3(0, 0, 0)), D3DXVECTOR3(0, 1, 0));
    return c;
  };
  GameCamera* c = side();
  for (int i = 0; i < 600; ++i) {
    steer(0, 0);
    frameof(c, dt);
  }
  EXPECT_GT(c->eye.x, 4) << "the player is steering: no swing";
  EXPECT_NEAR(c->eye.z, 0, 0.5f) << "the player is steering: no swing";

  c = side();
  input->dx = input->dy = 0;
  now += 5000;  // the mouse has been still for more than 4 s
  for (int i = 0; i < 600; ++i) frameof(c, dt);
  EXPECT_LT(c->eye.z, -3) << "swung behind her";
  EXPECT_NEAR(c->eye.x, 0, 0.5f) << "swung behind her";
}

TEST_F(FollowCameras, CameraLeftGoesToHerWithInputOrAlwaysForTheBuriedCamera) {
  GameCamera* free = placed(CAMERA_FREE);
  heroine().cameraleft = D3DXVECTOR3(9, 9, 9);
  frameof(free, dt);  // no recent input
  EXPECT_EQ(heroine().cameraleft, D3DXVECTOR3(9, 9, 9));
  // The free camera hands over the current camera's left, not its own.
  cameras().changecamera(CAMERA_DEAD, true);
  GameCamera* dead = cameras().getcurrentcamera();
  dead->setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0));
  steer(0, 0);
  frameof(free, dt);
  EXPECT_EQ(heroine().cameraleft, dead->left);

  GameCamera* buried = placed(CAMERA_BURIED);
  heroine().cameraleft = D3DXVECTOR3(9, 9, 9);
  input->lastactivity = clock() - 1000000;
  const D3DXVECTOR3 before = buried->left;
  frameof(buried, dt);
  EXPECT_EQ(heroine().cameraleft, before);
}

TEST_F(FollowCameras, BuriedCameraUpLeansTowardTheGroundNormal) {
  GameCamera* c = placed(CAMERA_BURIED);
  heroine().groundnormal = D3DXVECTOR3(1, 0, 0);
  frameof(c, dt);
  EXPECT_NEAR(c->upaux.x, 0.2f, 1e-5);
  EXPECT_NEAR(c->upaux.y, 0.8f, 1e-5);
  frameof(c, dt);
  EXPECT_NEAR(c->upaux.x, 0.36f, 1e-5);
}

TEST_F(FollowCameras, NotSoFreeCameraSweepsEvenWithCollisionOff) {
  // A wall between her and the eyes, in a real physics world.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  btBoxShape slab(btVector3(5, 5, 0.1f));
  btCollisionObject wall;
  wall.setCollisionShape(&slab);
  wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.5f, -3)));
  world.addCollisionObject(&wall, 2, 32);
  CGameWorld::getinstance().dynamicsworld = &world;
  heroine().state = "walk";  // the free camera keeps its full distance

  const struct {
    int id;
    bool stopped;
  } cases[] = {{CAMERA_NOTSOFREE, true}, {CAMERA_FREE, false}, {CAMERA_COMBAT, false}};
  for (const auto& k : cases) {
    GameCamera* c = placed(k.id);
    c->disablecollision();
    turnfor(c, 0, 0, 100);
    EXPECT_EQ(c->eye.z > -3, k.stopped) << "camera " << k.id << " eye z " << c->eye.z;
    c->enablecollision();
    turnfor(c, 0, 0, 100);
    EXPECT_GT(c->eye.z, -3) << "camera " << k.id << " with collision on";
  }
  CGameWorld::getinstance().dynamicsworld = nullptr;
  world.removeCollisionObject(&wall);
}
