// The heroine underground on a floor that meets a wall: the slide along an
// open edge, the crossing from the floor onto the wall, the trail and
// backtracking, burying and leaving the ground form with her capsule placed on
// the floor, revival from underground, and the teleport flight and what ends it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cameras/cameramanager.h"
#include "render/particlesystem.h"
#include "scripting/scriptmanager.h"
#include "tests/characters/heroinefixture.h"
#include "world/collisiongroups.h"
#include "world/gameobj.h"
#include "world/logickinds.h"
#include "world/logictriangle.h"

namespace {

constexpr float pi = 3.14159265f;

bool finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectnear(const D3DXVECTOR3& got, const D3DXVECTOR3& wanted, float within = 1e-4f) {
  EXPECT_NEAR(got.x, wanted.x, within);
  EXPECT_NEAR(got.y, wanted.y, within);
  EXPECT_NEAR(got.z, wanted.z, within);
}

class HeroineBuried : public HeroineTest {
 protected:
  // A floor of 4 x 4 at y = 0 with open edges at x = -2, x = 2 and z = -2,
  // and a wall 4 high rising from its edge at z = 2, facing the floor.
  void SetUp() override {
    HeroineTest::SetUp();
    const D3DXVECTOR3 up(0, 1, 0), towardfloor(0, 0, -1);
    usegeometry({
        {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, up, floorkind},
        {{-2, 0, -2}, {2, 0, 2}, {2, 0, -2}, up, floorkind},
        {{-2, 0, 2}, {2, 4, 2}, {2, 0, 2}, towardfloor, LOGICKIND_GROUND},
        {{-2, 0, 2}, {-2, 4, 2}, {2, 4, 2}, towardfloor, LOGICKIND_GROUND},
    });
    floor = triangle(0);
    wall = triangle(2);
  }
  // The current camera looks along the direction, so that forward is that way.
  void lookalong(const D3DXVECTOR3& along) {
    CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, 2, 0) - along * 5,
                                                               D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 1, 0));
  }
  // A teleport pad 2 x 0.1 x 2 centred there, with its body in the physics
  // world as the scene loader makes it.
  TGameObj* spot(const D3DXVECTOR3& where, int32_t id, bool enabled) {
    TGameObj* object = keep(new TGameObj());
    object->setlocation(where, 0);
    object->response = RESPONSE_TELEPORT;
    object->teleportid = id;
    object->teleportenabled = enabled;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(where.x, where.y, where.z));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.05f, 1)));
    btRigidBody* body = world.createrigidbody(0, pose, shapes.back().get());
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    object->setbody(body);
    world.dynamicsworld->addRigidBody(body, GROUP_STATIC, STATIC_MASK);
    CScriptManager::getinstance().teleports.push_back(object);
    return object;
  }
  // Standing on foot there, her body above her feet.
  void standat(const D3DXVECTOR3& feet) {
    heroine->cleartilt();
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), 0, false, false);
    heroine->placeonbody(0, false);
    standing();
  }
  // Updates until the state is reached, at most limit of them; false when it is not.
  bool rununtil(const std::string& state, int limit = 200) {
    for (int i = 0; i < limit && controller->getstate() != state; ++i) {
      playanimations();
      update();
    }
    return controller->getstate() == state;
  }

  uint32_t floorkind = LOGICKIND_GROUND;
  TLogicTriangle* floor = nullptr;
  TLogicTriangle* wall = nullptr;
  // The pads' shapes, which their bodies use until the level's unload.
  std::vector<std::unique_ptr<btBoxShape>> shapes;
};

TEST_F(HeroineBuried, MovingHeadOnAtAnOpenEdgeStopsHerAndDrainsNothing) {
  buryat(D3DXVECTOR3(-1.98f, 0, 0), -pi / 2, floor);
  lookalong(D3DXVECTOR3(-1, 0, 0));
  heroine->setspecial(60);
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "walkburied");
  update({ACTION_FORWARD});
  EXPECT_EQ(controller->getstate(), "walkburied");
  expectnear(heroine->position, D3DXVECTOR3(-1.98f, 0, 0));
  EXPECT_FLOAT_EQ(heroine->getspecial(), 60);
  EXPECT_FALSE(heroine->geteffect("Ketrel_walk_buried")->emitting);
  EXPECT_EQ(controller->ground, floor);
}

TEST_F(HeroineBuried, TheSlideFactorFallsFromAlongTheEdgeToHeadOn) {
  buryat(D3DXVECTOR3(-1.98f, 0, 0), -pi / 2, floor);
  update();  // the frame time
  const D3DXVECTOR3 p = heroine->position;
  const float step = 3.5f / 60;
  struct Case {
    D3DXVECTOR3 move;
    float factor;
    D3DXVECTOR3 displacement;
  };
  const Case cases[] = {
      {{-0.06f, 0, 0}, 0, {0, 0, 0}},                                  // head-on
      {{-0.06f, 0, 0.06f}, 0.5f, {0, 0, step * 0.5f}},                 // 45 degrees: half speed along it
      {{-0.06f, 0, -0.06f}, 0.5f, {0, 0, -step * 0.5f}},               // the other way along it
      {{-0.06f, 0, 0.06f * std::sqrt(3.0f)}, 2.0f / 3, {0, 0, step * 2 / 3}},  // 30 degrees to the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    controller->ground = floor;
    EXPECT_NEAR(controller->slidealongedge(p, p + c.move), c.factor, 1e-4);
    expectnear(controller->burieddisplacement, c.displacement);
    EXPECT_EQ(controller->ground, floor);
  }
  // No move at all: nothing to slide along.
  EXPECT_EQ(controller->slidealongedge(p, p), 0);
  EXPECT_EQ(controller->burieddisplacement, D3DXVECTOR3(0, 0, 0));
}

// A move straight along z past a corner of her ground (no wall crossed on the
// way): the corner's two walls are still tried, whatever the axis of the move.
TEST_F(HeroineBuried, AMoveAlongAnyAxisPastACornerSlidesAlongTheWallItRunsAgainst) {
  usegeometry({{{1, 0, 0}, {-3, 0, -3}, {-3, 0, 3}, {0, 1, 0}, LOGICKIND_GROUND}});
  buryat(D3DXVECTOR3(0, 0, 0.5f), pi, triangle(0));
  update();  // the frame time
  controller->ground = triangle(0);
  // The wall from (1, 0) to (-3, -3) faces into the triangle along (-0.6, 0, 0.8):
  // the move meets it at acos(-0.8).
  const float factor = (pi - std::acos(-0.8f)) * 2 / pi;
  EXPECT_NEAR(controller->slidealongedge(D3DXVECTOR3(0, 0, 0.5f), D3DXVECTOR3(0, 0, -0.5f)), factor, 1e-4);
  expectnear(controller->burieddisplacement, D3DXVECTOR3(-0.8f, 0, -0.6f) * (3.5f / 60 * factor));
}

TEST_F(HeroineBuried, CrossesFromTheFloorOntoTheWallAndClimbsIt) {
  buryat(D3DXVECTOR3(0, 0, 1.95f), 0, floor);
  lookalong(D3DXVECTOR3(0, 0, 1));
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "walkburied");
  update({ACTION_FORWARD});
  // On the wall's hit point, her up vector on its normal, a crumb on the floor left.
  ASSERT_EQ(controller->ground, wall);
  expectnear(heroine->position, wall->hit);
  EXPECT_NEAR(heroine->position.z, 2, 1e-4);
  expectnear(heroine->up, D3DXVECTOR3(0, 0, -1));
  ASSERT_EQ(controller->trail.size(), 1u);
  EXPECT_EQ(controller->trail.back().ground, floor);
  expectnear(controller->trail.back().position, D3DXVECTOR3(0, 0, 1.95f));

  // Forward is now up the wall.
  const float height = heroine->position.y;
  update({ACTION_FORWARD});
  update({ACTION_FORWARD});
  EXPECT_GT(heroine->position.y, height + 0.1f);
  EXPECT_NEAR(heroine->position.z, 2, 1e-3);
  EXPECT_LT(heroine->getspecial(), 100);
}

// Along the edge two floor triangles share, each update's look ahead finds the
// other one; that is a step on the floor, not a crossing, and it costs the gauge.
TEST_F(HeroineBuried, MovingAlongTheEdgeOfTwoFloorTrianglesDrainsTheGauge) {
  buryat(D3DXVECTOR3(-1, 0, -1), pi / 4, floor);
  lookalong(D3DXVECTOR3(1, 0, 1) / std::sqrt(2.0f));
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "walkburied");
  for (int i = 0; i < 10; ++i) update({ACTION_FORWARD});
  EXPECT_NEAR(heroine->getspecial(), 100 - 10 * 40.0f / 60, 1e-3);
  const float along = 10 * 3.5f / 60 / std::sqrt(2.0f);
  expectnear(heroine->position, D3DXVECTOR3(-1 + along, 0, -1 + along), 1e-3f);
}

TEST_F(HeroineBuried, BacktrackingOffTheWallStandsHerOnTheFloorAgain) {
  buryat(D3DXVECTOR3(0, 0, 1.95f), 0, floor);
  lookalong(D3DXVECTOR3(0, 0, 1));
  for (int i = 0; i < 12; ++i) update({ACTION_FORWARD});
  ASSERT_EQ(controller->ground, wall);
  ASSERT_GT(heroine->position.y, 0.2f);
  for (int i = 0; i < 40 && !controller->trail.empty(); ++i) update({ACTION_BACKTRACK});
  EXPECT_TRUE(controller->trail.empty());
  EXPECT_EQ(controller->ground, floor);
  expectnear(heroine->up, D3DXVECTOR3(0, 1, 0));
  expectnear(heroine->position, D3DXVECTOR3(0, 0, 1.95f), 1e-3f);
}

TEST_F(HeroineBuried, BacktrackingReachesANearCrumbInOneUpdateAndThenRests) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  heroine->setspecial(80);
  heroine->syncbody(D3DXVECTOR3(0.3f, 0, 0), 0, false, false);
  controller->pushcrumb();
  heroine->syncbody(D3DXVECTOR3(0, 0, 0), 0, false, false);
  heroine->setspecial(50);
  controller->buriedspeed = 20;  // 20 / 60 >= 0.3
  update({ACTION_BACKTRACK});
  ASSERT_EQ(controller->getstate(), "backtrack");
  update({ACTION_BACKTRACK});
  expectnear(heroine->position, D3DXVECTOR3(0.3f, 0, 0));
  EXPECT_FLOAT_EQ(heroine->getspecial(), 80);
  EXPECT_TRUE(controller->trail.empty());
  update({ACTION_BACKTRACK});
  EXPECT_EQ(controller->getstate(), "idleburied");
}

TEST_F(HeroineBuried, BacktrackingGivesTheGaugeBackByTheShareOfTheWayMade) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  heroine->setspecial(80);
  heroine->syncbody(D3DXVECTOR3(1, 0, 0), 0.5f, false, false);
  controller->pushcrumb();
  heroine->syncbody(D3DXVECTOR3(0, 0, 0), 0, false, false);
  heroine->setspecial(50);
  update({ACTION_BACKTRACK});
  update({ACTION_BACKTRACK});
  const float share = (3.5f / 60) / 1.0f;
  EXPECT_NEAR(heroine->getspecial(), 50 + 30 * share, 1e-3);
  expectnear(heroine->position, D3DXVECTOR3(3.5f / 60, 0, 0));
  // She turns toward the yaw she had at the crumb, at half the buried rate.
  EXPECT_NEAR(heroine->yaw, 20.0f / 60, 1e-5);
  EXPECT_EQ(controller->trail.size(), 1u);
}

TEST_F(HeroineBuried, BuryingOnSpecialGroundFillsTheGaugeAndLeavesNoTrail) {
  for (uint32_t kind : {LOGICKIND_SPECIAL, LOGICKIND_GROUND}) {
    SCOPED_TRACE(kind);
    floor->kind = kind;
    enter("idle");
    heroine->walking = true;
    heroine->towalkingform();
    heroine->cleartilt();
    heroine->syncbody(D3DXVECTOR3(-1, 0, 0.5f), 0, false, false);
    heroine->setspecial(30);
    controller->cleartrail();
    hold();
    standing();
    update({ACTION_BURY});
    ASSERT_EQ(controller->getstate(), "burying");
    heroine->setspecial(30);
    ASSERT_TRUE(rununtil("idleburied"));
    EXPECT_FALSE(heroine->walking);
    EXPECT_EQ(CameraManager::getinstance().getcurrentid(), CAMERA_BURIED);
    EXPECT_EQ(controller->ground, floor);
    if (kind == LOGICKIND_SPECIAL) {
      EXPECT_FLOAT_EQ(heroine->getspecial(), 100);
      EXPECT_TRUE(controller->trail.empty());
    } else {
      EXPECT_FLOAT_EQ(heroine->getspecial(), 30);
      EXPECT_EQ(controller->trail.size(), 1u);
    }
  }
}

TEST_F(HeroineBuried, LeavingTheGroundOnAWallFacesAwayAndKeepsTheOldGroundTime) {
  buryat(D3DXVECTOR3(0, 1, 2), 0, wall);
  ASSERT_NEAR(heroine->up.z, -1, 1e-4);
  controller->groundtime = 1234;
  update({ACTION_JUMP});
  ASSERT_EQ(controller->getstate(), "unbury");
  update();
  ASSERT_EQ(controller->getstate(), "unburying");
  EXPECT_NEAR(controller->unburytilt, 90, 1e-3);
  EXPECT_NEAR(std::fabs(heroine->yaw), pi, 1e-4);  // facing -z, away from the wall
  expectnear(heroine->up, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera()->collision, false);
  ASSERT_TRUE(rununtil("idle"));
  EXPECT_TRUE(heroine->walking);
  EXPECT_EQ(controller->groundtime, 1234u);
  EXPECT_TRUE(CameraManager::getinstance().getcurrentcamera()->collision);
}

TEST_F(HeroineBuried, LeavingTheGroundAtLifeZeroEndsInDeathWhateverBroughtHerUp) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  heroine->life = 0;
  controller->damagedout = false;  // brought up without the damage flag
  update({ACTION_JUMP});
  update();
  ASSERT_EQ(controller->getstate(), "unburying");
  ASSERT_TRUE(rununtil("dead", 3));
  EXPECT_EQ(heroine->lastdamagetime, clock());
}

TEST_F(HeroineBuried, HerWalkingCapsuleStandsOnTheFloorAtHerFeet) {
  // Her body's centre from her feet.
  auto centre = [&] {
    const btVector3& o = heroine->body->getWorldTransform().getOrigin();
    return D3DXVECTOR3(o.x(), o.y(), o.z()) - heroine->position;
  };
  const D3DXVECTOR3 standing(0, 0.85f, 0);
  SCOPED_TRACE("at the level's start");
  expectnear(centre(), standing);
  {
    SCOPED_TRACE("at the end of unburying");
    buryat(D3DXVECTOR3(0.5f, 0, 0), 0, floor);
    expectnear(centre(), D3DXVECTOR3(0, 0, 0));  // the buried sphere at her feet
    update({ACTION_JUMP});
    ASSERT_TRUE(rununtil("idle"));
    expectnear(centre(), standing);
  }
  {
    SCOPED_TRACE("dug out on foot by a ground slam");
    standat(D3DXVECTOR3(-1, 0, 1));
    TAttackInfo slam;
    slam.attack = "ground";
    heroine->receivehit(slam);
    update();
    ASSERT_EQ(controller->getstate(), "unburying");
    expectnear(centre(), standing);
  }
  {
    SCOPED_TRACE("revived");
    world.savegame.save(D3DXVECTOR3(1, 0, -1), 0, 100, 100, 0);
    heroine->revive();
    expectnear(centre(), standing);
  }
}

TEST_F(HeroineBuried, RevivalWhileBuriedBringsHerUpOnFoot) {
  buryat(D3DXVECTOR3(0, 1, 2), 0, wall);
  ASSERT_NEAR(heroine->up.z, -1, 1e-4);
  enter("walkburied");
  ASSERT_TRUE(heroine->geteffect("Ketrel_walk_buried")->emitting);
  world.savegame.save(D3DXVECTOR3(1, 0, -1), 0.5f, 100, 100, 0);
  heroine->revive();
  EXPECT_EQ(controller->getstate(), "idle");
  EXPECT_TRUE(heroine->walking);
  ASSERT_NE(btGhostObject::upcast(heroine->body), nullptr);
  ASSERT_NE(heroine->body->getBroadphaseHandle(), nullptr);
  EXPECT_EQ(heroine->currentmodel, heroine->primarymodel.get());
  expectnear(heroine->up, D3DXVECTOR3(0, 1, 0));
  expectnear(heroine->position, D3DXVECTOR3(1, 0, -1));
  EXPECT_FALSE(heroine->geteffect("Ketrel_walk_buried")->emitting);
  EXPECT_FALSE(heroine->geteffect("Ketrel_buried_polen")->emitting);
  // The character controller moves her again.
  standing();
  update({ACTION_FORWARD});
  update({ACTION_FORWARD});
  EXPECT_EQ(controller->getstate(), "walk");
}

TEST_F(HeroineBuried, AnUpwardAttackNeedsSpecialAndLowTilt) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  heroine->setspecial(5);
  update({ACTION_ATTACK});
  EXPECT_EQ(controller->getstate(), "idleburied");
  EXPECT_FALSE(controller->upwardrequest);
  heroine->setspecial(50);
  update();
  update({ACTION_ATTACK});
  ASSERT_EQ(controller->getstate(), "unbury");
  EXPECT_TRUE(controller->upwardrequest);
  update();
  EXPECT_EQ(controller->getstate(), "upwardattackin");
  EXPECT_FALSE(controller->upwardrequest);
  buryat(D3DXVECTOR3(0, 1, 2), 0, wall);  // tilt 90
  update();
  update({ACTION_ATTACK});
  EXPECT_EQ(controller->getstate(), "idleburied");
}

TEST_F(HeroineBuried, AGroundBoostKeepsHerMovingWithoutInput) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  controller->powerupbonus = 3;
  update();
  ASSERT_EQ(controller->getstate(), "walkburied");
  update();
  EXPECT_EQ(controller->getstate(), "walkburied");
  EXPECT_NEAR(heroine->position.z, (3.5f + 3) / 60, 1e-4);
  controller->powerupbonus = 0;
  update();
  EXPECT_EQ(controller->getstate(), "idleburied");
}

TEST_F(HeroineBuried, AGroundFacingAwayTurnsHerOverWithoutANaN) {
  buryat(D3DXVECTOR3(0, 0, 0), 0, floor);
  controller->ground = floor;
  floor->normal = D3DXVECTOR3(0, -1, 0);
  controller->aligntoground();
  heroine->syncbody(D3DXVECTOR3(0, 0, 0), 0, true, true);
  EXPECT_TRUE(finite(heroine->up));
  expectnear(heroine->up, D3DXVECTOR3(0, -1, 0));
}

TEST_F(HeroineBuried, TeleportsOnToThePartnerOfADisabledSpot) {
  TGameObj* start = spot(D3DXVECTOR3(0, 0, 0), 7, true);
  TGameObj* disabled = spot(D3DXVECTOR3(5, 0, 0), 7, false);
  spot(D3DXVECTOR3(0, 0, 1), 8, true);  // another pair's spot nearby
  enter("idle");
  standat(D3DXVECTOR3(0.5f, 0, 0));
  hold();
  update({ACTION_BURY});
  ASSERT_EQ(controller->getstate(), "buryingteleport");
  EXPECT_EQ(heroine->teleporttarget, disabled);
  ASSERT_TRUE(rununtil("teleporting"));
  EXPECT_FALSE(heroine->visible);
  // She reaches the disabled spot and flies on to its partner, the start.
  ASSERT_TRUE(rununtil("unburyingteleport", 100));
  EXPECT_EQ(heroine->teleporttarget, start);
  EXPECT_TRUE(heroine->visible);
  EXPECT_TRUE(heroine->walking);
  expectnear(heroine->position, D3DXVECTOR3(0, 2, 0));
  ASSERT_TRUE(rununtil("idle", 5));
}

TEST_F(HeroineBuried, AHitInTheTeleportFlightShowsHerInTheBodyOfHerForm) {
  spot(D3DXVECTOR3(0, 0, 0), 7, true);
  spot(D3DXVECTOR3(8, 0, 0), 7, true);
  struct Case {
    float life;
    const char* after;
    bool walking;
  };
  // A hit that leaves her life stays underground; a lethal one brings her up
  // to die and revive on foot.
  for (const Case& c : {Case{100, "idleburied", false}, Case{5, "idle", true}}) {
    SCOPED_TRACE(c.after);
    heroine->life = c.life;
    if (!heroine->inwalkingbody()) heroine->towalkingform();
    heroine->walking = true;
    enter("idle");
    standat(D3DXVECTOR3(0, 0, 0));
    hold();
    update({ACTION_BURY});
    ASSERT_EQ(controller->getstate(), "buryingteleport");
    ASSERT_TRUE(rununtil("teleporting"));
    update();
    ASSERT_FALSE(heroine->visible);
    TAttackInfo hit;
    hit.attack = "heavy";
    hit.damage = 10;
    heroine->receivehit(hit);
    // The clock runs on, so that a death reaches its revival.
    for (int i = 0; i < 300 && controller->getstate() != c.after; ++i) {
      playanimations();
      update({}, 50);
    }
    ASSERT_EQ(controller->getstate(), c.after);
    EXPECT_TRUE(heroine->visible);
    EXPECT_EQ(heroine->walking, c.walking);
    EXPECT_EQ(heroine->inwalkingbody(), c.walking);
    EXPECT_EQ(heroine->currentmodel, c.walking ? heroine->primarymodel.get() : heroine->buriedmodel.get());
    ASSERT_NE(heroine->body->getBroadphaseHandle(), nullptr);
  }
}

TEST_F(HeroineBuried, TwoDisabledPartnersDoNotKeepHerFlying) {
  TGameObj* a = spot(D3DXVECTOR3(0, 0, 0), 7, true);
  TGameObj* b = spot(D3DXVECTOR3(5, 0, 0), 7, false);
  enter("idle");
  standat(D3DXVECTOR3(0, 0, 0));
  hold();
  update({ACTION_BURY});
  ASSERT_EQ(controller->getstate(), "buryingteleport");
  a->disableteleport();
  ASSERT_TRUE(rununtil("unburyingteleport", 400));
  // B, then A again, both disabled: she comes up at A, the last one reached.
  EXPECT_EQ(controller->teleportvisited, (std::vector<TGameObj*>{b, a}));
  expectnear(heroine->position, D3DXVECTOR3(0, 2, 0));
}

TEST_F(HeroineBuried, ASpotWithoutAPartnerIsNoTeleport) {
  spot(D3DXVECTOR3(0, 0, 0), 9, true);
  enter("idle");
  standat(D3DXVECTOR3(0, 0, 0));
  hold();
  update({ACTION_BURY});
  EXPECT_EQ(controller->getstate(), "burying");  // an ordinary bury
  EXPECT_EQ(heroine->teleporttarget, nullptr);
}

}  // namespace
