#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "cameras/gamecamera.h"
#include "scripting/console.h"
#include "world/gameworld.h"

namespace {

class StillCamera : public GameCamera {
 public:
  void update(float) override {}
};

// The planes that a point lies behind.
std::set<int> behind(const GameCamera& c, const D3DXVECTOR3& p) {
  std::set<int> out;
  for (int i = 0; i < PLANE_COUNT; ++i) {
    const D3DXPLANE& q = c.planes[i];
    if (q.a * p.x + q.b * p.y + q.c * p.z + q.d < 0) out.insert(i);
  }
  return out;
}

// At the origin looking down -z with a 90 degree square view from 1 to 100:
// at depth 10 the view spans -10 to 10 across and up.
void lookdownminusz(GameCamera& c) {
  c.setprojection(D3DX_PI / 2, 1, 1, 100);
  c.setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 1, 0));
}

}  // namespace

TEST(GameCamera, ConstructionGivesTheDefaultProjectionAndIdentityReference) {
  StillCamera c;
  EXPECT_FLOAT_EQ(c.fov, D3DX_PI / 3);
  EXPECT_FLOAT_EQ(c.aspect, 1);
  EXPECT_FLOAT_EQ(c.nearplane, 1);
  EXPECT_FLOAT_EQ(c.farplane, 100);
  EXPECT_TRUE(c.collision);
  EXPECT_EQ(c.reference, D3DXQUATERNION(0, 0, 0, 1));
  EXPECT_TRUE(D3DXMatrixIsIdentity(&c.view));
}

TEST(GameCamera, LookAtDerivesAxesAndAnglesAgainstTheReference) {
  StillCamera c;
  // Looking along +x, and up a little: yaw +90 degrees, pitch 45.
  c.setlookat(D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(3, 3, 1), D3DXVECTOR3(0, 1, 0));
  EXPECT_NEAR(c.yaw, D3DX_PI / 2, 1e-5);
  EXPECT_NEAR(c.pitch, D3DX_PI / 4, 1e-5);
  EXPECT_NEAR(c.front.x, 0.7071068f, 1e-5);
  EXPECT_NEAR(c.left.z, -1, 1e-5);  // up x front, with front along +x
  EXPECT_NEAR(c.forward.x, 1, 1e-5);
  EXPECT_NEAR(c.forward.y, 0, 1e-5);
  EXPECT_NEAR(D3DXVec3Dot(&c.up, &c.front), 0, 1e-5);

  // The same view measured against a reference turned 90 degrees about y reads yaw 0.
  D3DXVECTOR3 y(0, 1, 0);
  D3DXQuaternionRotationAxis(&c.reference, &y, D3DX_PI / 2);
  c.setlookat(D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(3, 1, 1), D3DXVECTOR3(0, 1, 0));
  EXPECT_NEAR(c.yaw, 0, 1e-5);
  EXPECT_NEAR(c.pitch, 0, 1e-5);
}

TEST(GameCamera, EachPlaneRejectsWhatLiesJustBeyondIt) {
  StillCamera c;
  lookdownminusz(c);
  const struct {
    D3DXVECTOR3 point;
    int plane;
  } cases[] = {
      {{-10.1f, 0, -10}, PLANE_LEFT},   {{10.1f, 0, -10}, PLANE_RIGHT}, {{0, 10.1f, -10}, PLANE_TOP},
      {{0, -10.1f, -10}, PLANE_BOTTOM}, {{0, 0, -0.9f}, PLANE_NEAR},    {{0, 0, -100.1f}, PLANE_FAR},
  };
  for (const auto& k : cases) {
    const D3DXVECTOR3& p = k.point;
    EXPECT_EQ(behind(c, p), std::set<int>{k.plane}) << "plane " << k.plane;
    EXPECT_FALSE(c.issphereinfrustum(p.x, p.y, p.z, 0)) << "plane " << k.plane;
    // A sphere that reaches back over the plane straddles it and counts as inside.
    EXPECT_TRUE(c.issphereinfrustum(p.x, p.y, p.z, 0.2f)) << "plane " << k.plane;
  }
  EXPECT_TRUE(c.issphereinfrustum(0, 0, -10, 0));
  EXPECT_TRUE(c.issphereinfrustum(9.9f, -9.9f, -10, 0));
  // Centred exactly on the near plane with radius 0.
  EXPECT_TRUE(c.issphereinfrustum(0, 0, -1, 0));
  EXPECT_FALSE(c.issphereinfrustum(0, 0, 10, 0));  // behind the eye
}

TEST(GameCamera, ScreenLeftIsTheCamerasLeftSide) {
  // Looking along +z the camera's left is +x: a point far out on +x lies
  // beyond the left plane, one on -x beyond the right plane.
  StillCamera c;
  c.setprojection(D3DX_PI / 2, 2, 0.3f, 125);
  c.setlookat(D3DXVECTOR3(5, 2, 5), D3DXVECTOR3(5, 2, 15), D3DXVECTOR3(0, 1, 0));
  EXPECT_NEAR(c.left.x, 1, 1e-6);
  EXPECT_EQ(behind(c, D3DXVECTOR3(5 + 100, 2, 15)), std::set<int>{PLANE_LEFT});
  EXPECT_EQ(behind(c, D3DXVECTOR3(5 - 100, 2, 15)), std::set<int>{PLANE_RIGHT});
  // The wider aspect takes in twice as much across as up.
  EXPECT_TRUE(c.issphereinfrustum(5 + 19, 2, 15, 0));
  EXPECT_FALSE(c.issphereinfrustum(5, 2 + 11, 15, 0));
}

TEST(GameCamera, ScriptMethodsMoveTheViewAndReport) {
  CConsole& console = CConsole::getinstance();
  console.clear();
  if (!console.isopen()) console.toggle();
  StillCamera c;
  c.setlookat(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
  c.setpos(1, 2, 3);
  c.settarget(1, 2, 10);
  c.setupaux(0, 1, 0.5f);
  EXPECT_EQ(c.eye, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(c.target, D3DXVECTOR3(1, 2, 10));
  EXPECT_EQ(c.upaux, D3DXVECTOR3(0, 1, 0.5f));
  ASSERT_EQ(console.lines.size(), 3u);
  EXPECT_EQ(console.lines[0].text, "<OK> Cam moved to (1.000000, 2.000000, 3.000000)");
  EXPECT_EQ(console.lines[1].text, "<OK> Cam looking to (1.000000, 2.000000, 10.000000)");
  EXPECT_EQ(console.lines[2].text, "<OK> Cam up_aux axis is now (0.000000, 1.000000, 0.500000)");
  EXPECT_EQ(console.lines[0].g, 255);
  c.disablecollision();
  EXPECT_FALSE(c.collision);
  c.enablecollision();
  EXPECT_TRUE(c.collision);
  console.toggle();
  console.clear();
}

// A real physics world with boxes placed as the level places its geometry.
class CameraSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    CGameWorld::getinstance().dynamicsworld = world.get();
    camera.setlookat(D3DXVECTOR3(0, 0, 10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  }
  void TearDown() override {
    CGameWorld::getinstance().dynamicsworld = nullptr;
    removeboxes();
  }
  void removeboxes() {
    for (auto& body : bodies) world->removeCollisionObject(body.get());
    bodies.clear();
  }
  // A cube of half size 1 centred at z, in the static group against characters.
  void addbox(float z, int flags = 0, int group = 2) {
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionShape(&cube);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, z)));
    body->setCollisionFlags(body->getCollisionFlags() | flags);
    world->addCollisionObject(body.get(), group, 32);
    bodies.push_back(std::move(body));
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape cube{btVector3(1, 1, 1)};
  std::vector<std::unique_ptr<btCollisionObject>> bodies;
  StillCamera camera;
};

TEST_F(CameraSweep, NothingInTheWayKeepsTheWantedEye) {
  addbox(-5);  // behind the target, away from the sweep
  EXPECT_EQ(camera.collide(D3DXVECTOR3(0, 0, 10)), D3DXVECTOR3(0, 0, 10));
}

TEST_F(CameraSweep, AWallStopsTheEyeAtTheHitFraction) {
  // The 0.2 sphere from z 0 toward z 10 touches the face at z 4 with its
  // centre at 3.8: fraction 0.38.
  addbox(5);
  D3DXVECTOR3 eye = camera.collide(D3DXVECTOR3(0, 0, 10));
  EXPECT_NEAR(eye.z, 3.8f, 0.02f);
  EXPECT_NEAR(eye.x, 0, 1e-4);
}

TEST_F(CameraSweep, ATargetAlreadyTouchingAWallKeepsTheEyeAtTheTarget) {
  addbox(1.1f);  // its face at z 0.1 lies inside the sphere around the target
  D3DXVECTOR3 eye = camera.collide(D3DXVECTOR3(0, 0, 10));
  EXPECT_NEAR(eye.z, 0, 1e-3);
}

TEST_F(CameraSweep, ObjectsWithoutResponseOrCharactersDoNotStopTheEye) {
  const struct {
    int flags;
    const char* what;
  } cases[] = {
      {btCollisionObject::CF_NO_CONTACT_RESPONSE, "no contact response"},
      {btCollisionObject::CF_CHARACTER_OBJECT, "character"},
  };
  for (const auto& k : cases) {
    addbox(3, k.flags);
    addbox(7);  // a solid wall behind it: the flagged object is the closest hit
    EXPECT_EQ(camera.collide(D3DXVECTOR3(0, 0, 10)), D3DXVECTOR3(0, 0, 10)) << k.what;
    removeboxes();
  }
}

TEST_F(CameraSweep, OnlyTheStaticGroupIsSweptAgainst) {
  addbox(5, 0, 4);  // a kinematic object
  EXPECT_EQ(camera.collide(D3DXVECTOR3(0, 0, 10)), D3DXVECTOR3(0, 0, 10));
}

TEST(GameCamera, WithoutAPhysicsWorldTheWantedEyeStands) {
  CGameWorld::getinstance().dynamicsworld = nullptr;
  StillCamera c;
  c.setlookat(D3DXVECTOR3(0, 0, 10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(c.collide(D3DXVECTOR3(1, 2, 3)), D3DXVECTOR3(1, 2, 3));
}
