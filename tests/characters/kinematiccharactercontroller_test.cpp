// The heroine's kinematic character controller in a physics world of its own:
// the jump speeds by the owner's flags, the double jump, steps up a ledge and
// the slope limit.
#include "characters/kinematiccharactercontroller.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Drives the character controller through a Bullet world of static boxes and checks where its
// capsule ends up. The fixture lays a floor with its top at y = 0, place puts a ghost object and
// its controller into that world, and walk hands over a velocity and steps the simulation once a
// frame. The tests then read the capsule's centre or the controller's own getters. The fixture
// holds one character at a time, so a test with several cases takes the old one out before placing
// the next.
constexpr float step = 1.0f / 60;

class CharacterController : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any object is added: without this callback the ghost's own list of overlapping
    // objects stays empty, and the controller's sweeps would find neither floor nor ledge.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostpairs);
    world.setGravity(btVector3(0, -9.8f, 0));
    addbox(btVector3(0, -1, 0), btVector3(50, 1, 50));
  }

  // The world keeps plain pointers, so everything leaves it before it is freed. Two tests also
  // call this between their cases to clear the world, floor included; it works with no character
  // placed and may run more than once.
  void TearDown() override {
    removecharacter();
    for (auto& body : bodies) world.removeCollisionObject(body.get());
    bodies.clear();
  }
  void removecharacter() {
    if (controller) world.removeAction(controller.get());
    if (ghost) world.removeCollisionObject(ghost.get());
    controller.reset();
    ghost.reset();
  }

  // A static box centred there, rotated about z by tilt radians.
  btCollisionObject* addbox(const btVector3& centre, const btVector3& halfextents, float tilt = 0) {
    // The body only points at its shape. Shapes stay here until the fixture itself goes, so they
    // outlast the bodies that TearDown frees.
    shapes.push_back(std::make_unique<btBoxShape>(halfextents));
    auto body = std::make_unique<btCollisionObject>();
    body->setCollisionShape(shapes.back().get());
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(centre);
    pose.setRotation(btQuaternion(btVector3(0, 0, 1), tilt));
    body->setWorldTransform(pose);
    // Static boxes pair with characters only, and place gives the ghost a mask that includes the
    // static group. Both masks must agree or the character falls through.
    world.addCollisionObject(body.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::CharacterFilter);
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  // The heroine's capsule (radius 0.35, height 1.0) and step height 0.35, with
  // the capsule's centre at origin.
  void place(const btVector3& origin) {
    // Call removecharacter first if a character is already placed: this assignment frees the old
    // ghost while the world would still point to it.
    ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(&capsule);
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(origin);
    ghost->setWorldTransform(pose);
    controller = std::make_unique<mossvale::btKinematicCharacterController>(ghost.get(), &capsule, 0.35f, 1);
    world.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    world.addAction(controller.get());
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.stepSimulation(step, 7, step);
  }
  // Moves with velocity for the whole run, as the heroine's update hands it each frame.
  void walk(const btVector3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The velocity holds for one step's time only, so it is given again before each step. At 5.4
      // a second, 30 frames cover 5.4 * 0.5 = 2.7 units.
      controller->setVelocityForTimeInterval(velocity, step);
      world.stepSimulation(step, 7, step);
    }
  }
  btVector3 origin() const { return ghost->getWorldTransform().getOrigin(); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btAxisSweep3 broadphase{btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000)};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btGhostPairCallback ghostpairs;
  // Bullet's capsule height is the distance between the centres of its two caps, so the whole is
  // 1.0 + 2 * 0.35 = 1.7 tall and its centre rests 0.85 above the floor, the height the tests
  // expect.
  btCapsuleShape capsule{0.35f, 1.0f};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> bodies;
  std::unique_ptr<btPairCachingGhostObject> ghost;
  std::unique_ptr<mossvale::btKinematicCharacterController> controller;
};

}  // namespace

TEST_F(CharacterController, StartsWithTheGamesTuning) {
  place(btVector3(0, 0.86f, 0));
  EXPECT_FLOAT_EQ(controller->getJumpSpeed(), 12.0f);
  EXPECT_FLOAT_EQ(controller->getFallSpeed(), 55.0f);
  EXPECT_FLOAT_EQ(controller->getGravity(), 29.4f);
  // A quarter of pi, 45 degrees, which the slope test's 30 and 60 degrees lie on either side of.
  EXPECT_NEAR(controller->getMaxSlope(), 0.785398f, 1e-6f);
  EXPECT_TRUE(controller->m_canJump);
  EXPECT_TRUE(controller->isDoubleJumpAllowed());
}

TEST_F(CharacterController, StandingStillOnTheGroundIsOnGroundWhateverCanJumpSays) {
  place(btVector3(0, 0.9f, 0));
  controller->m_canJump = false;
  walk(btVector3(0, 0, 0), 30);
  EXPECT_TRUE(controller->onGround());
  EXPECT_FALSE(controller->canJump());
  EXPECT_NEAR(origin().y(), 0.85f, 0.03f);
}

TEST_F(CharacterController, TheJumpSpeedFollowsTheOwnersFlags) {
  struct Case {
    bool canjump, doublejump;
    float speed;
  };
  // m_canJump decides first and gives the full 12 whatever the other flag says. With it off, the
  // double jump flag gives 9.6, and with both off the jump does nothing.
  const Case cases[] = {{true, true, 12.0f}, {true, false, 12.0f}, {false, true, 9.6f}, {false, false, 0.0f}};
  for (const Case& c : cases) {
    removecharacter();
    place(btVector3(0, 0.9f, 0));
    walk(btVector3(0, 0, 0), 10);
    ASSERT_TRUE(controller->onGround());
    controller->m_canJump = c.canjump;
    controller->m_doubleJumpAllowed = c.doublejump;
    controller->jump();
    EXPECT_FLOAT_EQ(controller->getVerticalVelocity(), c.speed) << c.canjump << c.doublejump;
    // The jump clears neither flag: the owner keeps them.
    EXPECT_EQ(controller->m_canJump, c.canjump);
    EXPECT_EQ(controller->isDoubleJumpAllowed(), c.doublejump);
    walk(btVector3(0, 0, 0), 10);
    if (c.speed > 0)
      EXPECT_GT(origin().y(), 1.5f);
    else
      EXPECT_NEAR(origin().y(), 0.85f, 0.03f);
  }
}

TEST_F(CharacterController, TwoJumpsInTheAirBothSucceedWhileTheDoubleJumpFlagStays) {
  place(btVector3(0, 0.9f, 0));
  walk(btVector3(0, 0, 0), 10);
  controller->jump();
  // The test plays the owner here. Left true, this flag would give the second jump the full 12
  // instead of 9.6.
  controller->m_canJump = false;
  walk(btVector3(0, 0, 0), 20);
  float before = origin().y();
  ASSERT_GT(before, 1.5f);
  controller->jump();
  EXPECT_FLOAT_EQ(controller->getVerticalVelocity(), 9.6f);
  walk(btVector3(0, 0, 0), 10);
  // A third jump works too, because nothing in the controller uses the double jump up; limiting
  // the count is left to the owner.
  controller->jump();
  EXPECT_FLOAT_EQ(controller->getVerticalVelocity(), 9.6f);
  walk(btVector3(0, 0, 0), 5);
  EXPECT_GT(origin().y(), before + 1.0f);
}

TEST_F(CharacterController, StepsUpASmallLedgeButNotATallOne) {
  struct Case {
    float height;
    bool climbs;
  };
  const Case cases[] = {{0.2f, true}, {0.6f, false}};
  for (const Case& c : cases) {
    TearDown();
    // TearDown took away the floor that SetUp laid, so each case lays its own.
    addbox(btVector3(0, -1, 0), btVector3(50, 1, 50));
    // The ledge's near face at x = 1.
    addbox(btVector3(3, c.height / 2, 0), btVector3(2, c.height / 2, 2));
    place(btVector3(0, 0.86f, 0));
    walk(btVector3(0, 0, 0), 5);
    // At the heroine's running speed.
    walk(btVector3(5.4f, 0, 0), 30);
    if (c.climbs) {
      EXPECT_GT(origin().x(), 2.0f) << c.height;
      EXPECT_NEAR(origin().y(), 0.85f + c.height, 0.05f) << c.height;
    } else {
      // The capsule's side meets the ledge when its centre is at 1 - 0.35 = 0.65. The 0.6 ledge is
      // above the step height of 0.35, the 0.2 one below it.
      EXPECT_LT(origin().x(), 0.8f) << c.height;
      EXPECT_NEAR(origin().y(), 0.85f, 0.05f) << c.height;
    }
  }
}

TEST_F(CharacterController, StandsOnAGentleSlopeAndSlidesDownASteepOne) {
  struct Case {
    float degrees;
    bool holds;
  };
  const Case cases[] = {{30, true}, {60, false}};
  for (const Case& c : cases) {
    TearDown();
    float tilt = c.degrees * 3.14159265f / 180;
    // A slab through the origin, rising toward -x.
    addbox(btVector3(0, 0, 0), btVector3(20, 0.5f, 5), -tilt);
    // Height of the tilted top face straight above the slab's centre: 0.5 / cos 30 = 0.58, and 0.5
    // / cos 60 = 1.
    float surface = 0.5f / std::cos(tilt);
    place(btVector3(0, surface + 0.85f + 0.3f, 0));
    walk(btVector3(0, 0, 0), 30);
    float settled = origin().y();
    walk(btVector3(0, 0, 0), 60);
    if (c.holds)
      EXPECT_NEAR(origin().y(), settled, 0.02f) << c.degrees;
    else
      EXPECT_LT(origin().y(), settled - 0.2f) << c.degrees;
  }
}

TEST_F(CharacterController, AnObjectWithoutContactResponseNeitherBlocksNorPushes) {
  btCollisionObject* trigger = addbox(btVector3(1.5f, 1, 0), btVector3(0.5f, 1, 2));
  // The flag is added to those already set, so the box stays static. It spans x from 1 to 2,
  // across her path, and would otherwise stop her near 0.65.
  trigger->setCollisionFlags(trigger->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  place(btVector3(0, 0.86f, 0));
  walk(btVector3(0, 0, 0), 5);
  walk(btVector3(5.4f, 0, 0), 30);
  EXPECT_GT(origin().x(), 2.6f);
  EXPECT_NEAR(origin().z(), 0, 0.01f);
  EXPECT_NEAR(origin().y(), 0.85f, 0.05f);
}
