/*
 * Checks level objects and their controllable copies against a real Bullet world: taking the body
 * in and out, keeping its pose equal to the object's, sharing mesh and body between a source and
 * its copy, and running a controller. The fixture publishes its world through the CGameWorld
 * singleton, which is where the objects find it. A body passed to setbody belongs to the objects
 * from then on, and the last one sharing it frees it. A controllable copy is built from a source
 * object, given a controller, started with initcontroller and then driven by update.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "scripting/console.h"
#include "world/aicontroller.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/physicsconversions.h"

namespace {

constexpr float pi = 3.1415927f;

// A rigid body that counts its destructions.
class CountedBody : public btRigidBody {
 public:
  CountedBody(float mass, btCollisionShape* shape, const btVector3& inertia, int* deaths)
      : btRigidBody(mass, nullptr, shape, inertia), deaths(deaths) {}
  ~CountedBody() override { ++*deaths; }
  // Points to a counter in the test, which must outlive the body.
  int* deaths;
};

// A real physics world set as the level's, with a box shape for the bodies.
class PhysicsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(btVector3(0, -9.8f, 0));
    CGameWorld::getinstance().dynamicsworld = world.get();
  }
  void TearDown() override {
    // Cleared so that the singleton holds no pointer to a world that dies with the fixture.
    CGameWorld::getinstance().dynamicsworld = nullptr;
    // Runs backwards because each removal shrinks the array being walked.
    for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
      world->removeCollisionObject(world->getCollisionObjectArray()[i]);
  }

  // A body at the origin; mass 0 makes a static one.
  btRigidBody* makebody(float mass, int* deaths = nullptr) {
    // A static body keeps zero inertia. For mass 1 the unit cube gets 1/12 * (1 + 1) = 1/6 about
    // each axis.
    btVector3 inertia(0, 0, 0);
    if (mass != 0) box.calculateLocalInertia(mass, inertia);
    if (deaths) return new CountedBody(mass, &box, inertia, deaths);
    // Without a motion state the body's world transform is its only pose, so the tests read and
    // compare that directly. The caller owns the body until an object takes it.
    return new btRigidBody(mass, nullptr, &box, inertia);
  }
  int count() const { return world->getNumCollisionObjects(); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  // Declared last so that it is destroyed first: the world keeps plain pointers to the dispatcher,
  // broadphase, solver and configuration and still uses them while it is torn down.
  std::unique_ptr<btDiscreteDynamicsWorld> world;
};

// Moves its object along +x by 2 units a second and turns it by 1 radian a second.
class aic_mover : public aicontroller {
 public:
  explicit aic_mover(bool* destroyed = nullptr) : destroyed(destroyed) {}
  ~aic_mover() override {
    if (destroyed) *destroyed = true;
  }
  // Both states are registered before the first one is entered by name.
  void init() override {
    aicontroller::init();
    registerstate("moving", &aic_mover::moving);
    registerstate("still", &aic_mover::still);
    changestate("moving");
  }
  void moving() {
    TGameObj* o = getowner<TGameObj>();
    // The second argument is a turn added to the present yaw, not a new yaw. A frame of 0.5 s
    // gives 1 unit along +x and 0.5 radian.
    o->setlocation(o->position + D3DXVECTOR3(2 * dt, 0, 0), 1 * dt);
  }
  void still() {}
  bool* destroyed;
};

// Compares the full pose, rotation and translation, of the body with the object's world matrix.
// The object must have a body.
void expectbodyat(const TGameObj& o) {
  D3DXMATRIX m;
  matrixfromtransform(m, o.getbody()->getWorldTransform());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], o.world.m[r][c], 1e-5f) << r << "," << c;
}

}  // namespace

TEST_F(PhysicsWorld, HideAndUnhideFollowTheBodysRealMembership) {
  TGameObj o;
  o.setbody(makebody(0));
  world->addRigidBody(o.getrigidbody(), 6, 32);  // as a level start adds controllable objects

  o.hide();
  EXPECT_FALSE(o.isvisible());
  EXPECT_FALSE(o.isbodyinworld());
  EXPECT_EQ(count(), 0);
  o.hide();  // a second hide does nothing further
  EXPECT_EQ(count(), 0);

  o.unhide();
  EXPECT_TRUE(o.isvisible());
  // An assertion that stops the test, because a body outside the world has no broadphase handle
  // and the next lines read through it.
  ASSERT_EQ(count(), 1);
  // Back with the group and mask it was added with, not the library's default.
  EXPECT_EQ(o.getbody()->getBroadphaseHandle()->m_collisionFilterGroup, 6);
  EXPECT_EQ(o.getbody()->getBroadphaseHandle()->m_collisionFilterMask, 32);
  o.unhide();  // never added twice
  EXPECT_EQ(count(), 1);

  // Visibility set without hide leaves the body in; unhide then adds nothing.
  o.setvisible(false);
  // Visibility and membership are separate: setvisible changes the flag alone, so unhide has to
  // look at the body itself to avoid a second add.
  EXPECT_EQ(count(), 1);
  o.unhide();
  EXPECT_EQ(count(), 1);
  // And hide after setvisible(false) still takes the body out.
  o.setvisible(false);
  o.hide();
  EXPECT_EQ(count(), 0);
}

TEST_F(PhysicsWorld, UnhideOfABodyNeverInTheWorldUsesTheDefaultFilterForItsKind) {
  struct Case {
    float mass;
    bool kinematic;
    int group, mask;
  };
  const Case cases[] = {
      {0, false, 2, ~2},  // static: group 2, every group but 2
      {1, true, 2, ~2},   // kinematic likewise
      {1, false, 1, -1},  // dynamic: group 1, all
  };
  for (const Case& c : cases) {
    TGameObj o;
    o.setbody(makebody(c.mass));
    // The flag must be set before unhide, since the filter is chosen from the body's kind at the
    // moment it is added.
    if (c.kinematic)
      o.getbody()->setCollisionFlags(o.getbody()->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Only the flag is cleared, so no earlier add has left a group and mask to restore.
    o.setvisible(false);
    o.unhide();
    ASSERT_TRUE(o.isbodyinworld());
    EXPECT_EQ(o.getbody()->getBroadphaseHandle()->m_collisionFilterGroup, c.group) << c.mass;
    EXPECT_EQ(o.getbody()->getBroadphaseHandle()->m_collisionFilterMask, c.mask) << c.mass;
    o.hide();
  }
}

TEST_F(PhysicsWorld, HideWithoutABodyOrWorldOnlyChangesVisibility) {
  TGameObj bare;
  bare.hide();
  EXPECT_FALSE(bare.isvisible());
  bare.unhide();
  EXPECT_TRUE(bare.isvisible());

  TGameObj o;
  o.setbody(makebody(0));
  CGameWorld::getinstance().dynamicsworld = nullptr;
  o.unhide();
  EXPECT_FALSE(o.isbodyinworld());
  // Put back before the object and its body are destroyed at the end of the test.
  CGameWorld::getinstance().dynamicsworld = world.get();
}

TEST_F(PhysicsWorld, SetLocationMovesTheBodyAndTurnsRelatively) {
  TGameObj o;
  o.setbody(makebody(0));
  o.setlocation(D3DXVECTOR3(1, 2, 3), 0);
  EXPECT_FLOAT_EQ(o.yaw, 0);
  EXPECT_EQ(o.position, D3DXVECTOR3(1, 2, 3));
  expectbodyat(o);
  for (int i = 1; i <= 3; ++i) {
    // The position stays the same while the turns add up: yaw goes 0.5, 1.0, 1.5.
    o.setlocation(D3DXVECTOR3(1, 2, 3), 0.5f);
    EXPECT_NEAR(o.yaw, 0.5f * i, 1e-5f);
    expectbodyat(o);
  }
  // The offset from the centre is (1, 2, 0). A quarter turn about y takes +x to -z, giving (0, 2,
  // -1), so the object ends at (0, 2, 2).
  o.rotatearound(pi / 2, D3DXVECTOR3(0, 0, 3), D3DXVECTOR3(0, 1, 0));
  EXPECT_NEAR(o.position.x, 0, 1e-5f);
  EXPECT_NEAR(o.position.z, 2, 1e-5f);
  expectbodyat(o);

  // The entity's own move leaves the body behind.
  btVector3 before = o.getbody()->getWorldTransform().getOrigin();
  o.moveandturn(D3DXVECTOR3(9, 9, 9), 0);
  EXPECT_EQ(o.getbody()->getWorldTransform().getOrigin(), before);
}

// A refused value leaves the starting response, 8, in place. Single bits from 1 to 16 are taken;
// zero, negatives, higher bits and combinations such as 3 = 1 | 2 are not.
TEST(TGameObj, ChangeResponseAcceptsExactlyTheScriptValues) {
  struct Case {
    int value;
    int expected;  // starting from RESPONSE_VAPOUR
  };
  const Case cases[] = {{1, 1},   {2, 2},   {4, 4},   {8, 8},    {16, 16}, {0, 8},
                        {3, 8},   {32, 8},  {64, 8},  {48, 8},   {-1, 8},  {1 << 30, 8}};
  for (const Case& c : cases) {
    TGameObj o;
    o.response = RESPONSE_VAPOUR;
    o.changeresponse(c.value);
    EXPECT_EQ(o.response, c.expected) << c.value;
  }
}

TEST_F(PhysicsWorld, CopySharesMeshAndBodyAndIsWhatContactsReport) {
  auto source = std::make_unique<TGameObj>();
  source->name = "lift";
  source->getmesh()->meshname = "lift_mesh";
  TMaterial m;
  m.mix = true;
  source->getmesh()->addmaterial(m);
  source->setbody(makebody(0));
  source->setlocation(D3DXVECTOR3(0, 0, 0), 0.3f);
  source->radius = 2.5f;
  source->response = RESPONSE_BLADE;
  source->teleportid = 4;
  source->glowy = true;
  source->glowkind = 3;
  source->baseglowlevel = 0.4f;
  source->glowon = true;
  source->mix = true;
  // Added before the copy is made, so the copy takes over a body that is already in the world.
  world->addRigidBody(source->getrigidbody(), 6, 32);

  ControllableObject copy(*source);
  EXPECT_EQ(copy.getmesh(), source->getmesh());
  EXPECT_EQ(copy.getmesh()->materials.size(), 1u);
  EXPECT_EQ(copy.getbody(), source->getbody());
  // The shared body has a single user pointer, and making the copy redirects it from the source to
  // the copy.
  EXPECT_EQ(copy.getbody()->getUserPointer(), &copy);
  EXPECT_EQ(copy.name, "lift");
  EXPECT_NEAR(copy.yaw, 0.3f, 1e-6f);
  EXPECT_EQ(copy.radius, 2.5f);
  EXPECT_EQ(copy.response, RESPONSE_BLADE);
  EXPECT_EQ(copy.teleportid, 4);
  EXPECT_TRUE(copy.glowy && copy.glowon && copy.mix);
  EXPECT_EQ(copy.glowkind, 3);
  EXPECT_EQ(copy.baseglowlevel, 0.4f);
  EXPECT_FALSE(copy.physicssync);
  EXPECT_EQ(copy.getcontroller(), nullptr);

  // A body overlapping it meets the copy's body, which names the copy.
  std::unique_ptr<btRigidBody> probe(makebody(1));
  world->addRigidBody(probe.get());
  struct Seen : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      // Either object of the pair may be the probe. The probe was never given to an object, so its
      // user pointer is null and the other one names the owner.
      owner = b->getCollisionObject()->getUserPointer();
      if (!owner) owner = a->getCollisionObject()->getUserPointer();
      return 0;
    }
    void* owner = nullptr;
  } seen;
  // Both directions of the filter must pass: 6 & -1 and 32 & 32 are nonzero, so the pair is
  // tested.
  seen.m_collisionFilterGroup = 32;  // a character meets the controllable group 6 / mask 32
  seen.m_collisionFilterMask = -1;
  world->contactTest(probe.get(), seen);
  EXPECT_EQ(seen.owner, &copy);
  // The world holds a plain pointer, so the probe leaves it before its unique_ptr frees it.
  world->removeRigidBody(probe.get());
}

// Neither the source nor the copy is the fixed owner: destroying one must leave body and mesh
// usable by the other, and only the second destruction raises the count to 1.
TEST_F(PhysicsWorld, SharedBodyAndMeshAreFreedExactlyOnceInEitherOrder) {
  for (bool copyfirst : {true, false}) {
    int deaths = 0;
    auto source = std::make_unique<TGameObj>();
    source->setbody(makebody(0, &deaths));
    world->addRigidBody(source->getrigidbody(), 2, 32);
    auto copy = std::make_unique<ControllableObject>(*source);
    TMeshInstance* mesh = source->getmesh();
    if (copyfirst) {
      copy.reset();
      EXPECT_EQ(deaths, 0);
      EXPECT_EQ(source->getmesh(), mesh);
      // The pointer is cleared when the copy dies, not handed back to the source.
      EXPECT_EQ(source->getbody()->getUserPointer(), nullptr);  // never a freed object
      source.reset();
    } else {
      source.reset();
      EXPECT_EQ(deaths, 0);
      EXPECT_EQ(copy->getbody()->getUserPointer(), copy.get());
      copy.reset();
    }
    EXPECT_EQ(deaths, 1) << (copyfirst ? "copy first" : "source first");
    // The last owner took the body out of the world before freeing it.
    EXPECT_EQ(count(), 0);
  }
}

TEST_F(PhysicsWorld, UpdateRecordsTheFramesMovementAndTurn) {
  TGameObj source;
  source.setlocation(D3DXVECTOR3(1, 0, 0), 0);
  // The source has no body, so this also shows that a controller can move an object without one.
  ControllableObject o(source);
  o.setcontroller(new aic_mover);
  EXPECT_EQ(o.getcontroller()->getowner<ControllableObject>(), &o);
  o.initcontroller();
  // From x = 1 the controller moves 2 * 0.5 = 1 unit to x = 2 and turns 1 * 0.5 radian.
  o.update(0.5f);
  EXPECT_NEAR(o.position.x, 2, 1e-5f);
  EXPECT_NEAR(o.lastdisplacement.x, 1, 1e-5f);
  EXPECT_NEAR(o.lastyawchange, 0.5f, 1e-5f);
  o.getcontroller()->changestate("still");
  // The records are per frame: an update without movement resets them to zero instead of keeping
  // the last values.
  o.update(0.5f);
  EXPECT_EQ(o.lastdisplacement, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(o.lastyawchange, 0);
}

TEST_F(PhysicsWorld, PhysicsSyncFollowsTheBodyTheStepMoved) {
  TGameObj source;
  source.setbody(makebody(1));
  source.setlocation(D3DXVECTOR3(0, 10, 0), 0);
  ControllableObject o(source);
  o.physicssync = true;
  world->addRigidBody(o.getrigidbody());
  // Without this first update the next displacement could include more than the fall.
  o.update(0);  // takes the starting pose
  btVector3 start = o.getbody()->getWorldTransform().getOrigin();
  // Exactly one fixed step: speed becomes 9.8 / 60, so the body drops about 9.8 / 3600 = 0.0027
  // units.
  world->stepSimulation(1.0f / 60, 7, 1.0f / 60);
  btVector3 end = o.getbody()->getWorldTransform().getOrigin();
  ASSERT_LT(end.y(), start.y());  // it fell
  o.update(1.0f / 60);
  EXPECT_NEAR(o.lastdisplacement.y, end.y() - start.y(), 1e-6f);
  EXPECT_NEAR(o.position.y, end.y(), 1e-6f);
}

TEST(ControllableObject, StateByScriptReportsAndControllerGoesWithTheObject) {
  CConsole& console = CConsole::getinstance();
  console.open = true;
  console.lines.clear();
  bool destroyed = false;
  TGameObj source;
  source.name = "door1";
  // Held through the base type so that the delete below also checks that destruction reaches the
  // derived object and its controller.
  TGameObj* o = new ControllableObject(source);
  ControllableObject* c = static_cast<ControllableObject*>(o);
  EXPECT_EQ(c->getstate(), "");
  c->changestate("open");  // no controller yet
  c->setcontroller(new aic_mover(&destroyed));
  c->initcontroller();
  EXPECT_EQ(c->getstate(), "moving");
  c->changestate("still");
  EXPECT_EQ(c->getstate(), "still");
  // One line for the refused change and one for the later change to "still"; the controller
  // entering "moving" during its own init reports nothing.
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[0].text, "<FAILED> Object 'door1' has no controller");
  EXPECT_EQ(console.lines[0].r, 255);
  EXPECT_EQ(console.lines[1].text, "<OK> Changed 'door1' controller's state to 'still'");
  EXPECT_EQ(console.lines[1].g, 255);
  delete o;  // through the base
  EXPECT_TRUE(destroyed);
  // The console is a singleton, so it is left closed and empty for other tests.
  console.open = false;
  console.lines.clear();
}
