// The heroine on foot: the off-ground delay before she falls, soft and hard
// landings, one double jump per jump, her jumps made whole on the ground
// whatever she landed in, her timers over a long run, the velocity and yaw
// she hands her character controller and the distance it makes at any frame
// rate, a ground slam's root motion, turning on the spot and the
// script-driven walk.
#include <cmath>
#include <memory>

#include "cameras/cameramanager.h"
#include "characters/combatcensus.h"
#include "tests/characters/heroinefixture.h"
#include "world/collisiongroups.h"
#include "world/tracker.h"

namespace {

constexpr float pi = 3.14159265f;

// An enemy's record in the census: one chasing her, or none at all.
void setfighting(bool fighting) {
  CCombatCensus& census = CCombatCensus::getinstance();
  census.clear();
  if (fighting) census.update(1, D3DXVECTOR3(0, 0, 3), 0, "chaseplayer");
}

class HeroineOnFoot : public HeroineTest {
 protected:
  void TearDown() override {
    setfighting(false);
    if (slab) world.dynamicsworld->removeCollisionObject(&floor);
    HeroineTest::TearDown();
  }
  // A floor of 200 x 200 of her own, its top at y = -50 far below the
  // level's, with nothing on it, for runs of the whole world frame.
  void floorbelow() {
    slab = std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100));
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(0, -50.5f, 0));
    floor.setCollisionShape(slab.get());
    floor.setWorldTransform(pose);
    world.dynamicsworld->addCollisionObject(&floor, GROUP_STATIC, STATIC_MASK);
  }
  // Standing there on foot, facing yaw, her capsule on the floor at her feet.
  void standat(const D3DXVECTOR3& feet, float yaw) {
    heroine->cleartilt();
    heroine->syncbody(feet, yaw, false, false);
    heroine->desiredyaw = yaw;
    heroine->placebody();
  }
  // Jump pressed from a stance on the ground, then the update that takes off.
  void jump() {
    hold();  // every key up first, so that the jump is a press
    standing();
    update({ACTION_JUMP});
    ASSERT_EQ(controller->getstate(), "jumpv");
    update();
    ASSERT_EQ(controller->getstate(), "jumpingv");
  }

  std::unique_ptr<btBoxShape> slab;
  btCollisionObject floor;
};

TEST_F(HeroineOnFoot, FallsExactlyFiveHundredMillisecondsAfterLeavingTheGround) {
  for (const char* stance : {"idle", "combatidle", "walk"}) {
    SCOPED_TRACE(stance);
    enter(stance);
    setfighting(std::string(stance) == "combatidle");
    const std::vector<int> keys = std::string(stance) == "walk" ? std::vector<int>{ACTION_FORWARD} : std::vector<int>{};
    standing();
    update(keys);  // the last update on the ground
    ASSERT_EQ(controller->getstate(), stance);
    airborne();
    update(keys, 499);
    EXPECT_EQ(controller->getstate(), stance);
    update(keys, 1);
    EXPECT_EQ(controller->getstate(), "falling");
  }
}

TEST_F(HeroineOnFoot, HerTimersKeepEveryMillisecondForTheWholeRun) {
  // Six hours into the run (an odd millisecond, which a float cannot hold),
  // and 200 ms before the 32-bit clock wraps after 49.7 days.
  for (int64_t ms : {int64_t{21600001}, (int64_t{1} << 32) - 200}) {
    SCOPED_TRACE(ms);
    ticks = ms * 10000;
    enter("idle");
    standing();
    update();
    airborne();
    update({}, 499);
    EXPECT_EQ(controller->getstate(), "idle");
    update({}, 1);
    EXPECT_EQ(controller->getstate(), "falling");

    // Two damages closer than 1500 ms are one.
    enter("idle");
    heroine->life = 100;
    heroine->lastdamagetime = clock() - 1501;
    heroine->processimpact(10, 1);
    EXPECT_FLOAT_EQ(heroine->life, 90);
    advance(1500);
    heroine->processimpact(10, 1);
    EXPECT_FLOAT_EQ(heroine->life, 90);
    advance(1);
    heroine->processimpact(10, 1);
    EXPECT_FLOAT_EQ(heroine->life, 80);
  }
}

TEST_F(HeroineOnFoot, ALandingFromEighteenHundredMillisecondsIsHard) {
  const std::pair<uint32_t, const char*> cases[] = {{1799, "landingv"}, {1800, "landinghard"}};
  for (const auto& [after, landing] : cases) {
    SCOPED_TRACE(after);
    enter("falling");
    controller->groundtime = clock();
    airborne();
    update({}, after - 1);
    ASSERT_EQ(controller->getstate(), "falling");
    standing();
    update({}, 1);
    EXPECT_EQ(controller->getstate(), landing);
  }
}

TEST_F(HeroineOnFoot, AHardLandingHoldsHerStillUntilItEndsAndThenSheJumpsFromWalk) {
  enter("falling");
  controller->groundtime = clock();
  cc->m_canJump = cc->m_doubleJumpAllowed = false;
  standing();
  update({}, 2000);
  ASSERT_EQ(controller->getstate(), "landinghard");
  heroine->velocity = D3DXVECTOR3(3, 0, 0);
  update({ACTION_FORWARD});
  EXPECT_EQ(controller->getstate(), "landinghard");
  EXPECT_EQ(heroine->velocity, D3DXVECTOR3(0, 0, 0));
  playanimations();  // the landing animation ends
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "idle");
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "walk");
  update({ACTION_FORWARD, ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "jumpv");
}

TEST_F(HeroineOnFoot, OneDoubleJumpPerJump) {
  enter("idle");
  jump();
  EXPECT_FLOAT_EQ(cc->getVerticalVelocity(), 12);
  EXPECT_FALSE(cc->m_canJump);
  update({ACTION_JUMP});
  ASSERT_EQ(controller->getstate(), "jumpdoublev");
  update();
  ASSERT_EQ(controller->getstate(), "jumpingdoublev");
  EXPECT_FLOAT_EQ(cc->getVerticalVelocity(), 9.6f);
  EXPECT_FALSE(cc->m_doubleJumpAllowed);

  // A further press in the second jump does nothing, nor once she falls.
  airborne();
  const float falling = cc->getVerticalVelocity();
  update({ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "jumpingdoublev");
  update({}, 1000);
  ASSERT_EQ(controller->getstate(), "falling");
  update({ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "falling");
  EXPECT_FLOAT_EQ(cc->getVerticalVelocity(), falling);

  // Landing gives her the next jump, with its own double jump.
  standing();
  update();
  ASSERT_EQ(controller->getstate(), "landingv");
  update();
  jump();
  update({ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "jumpdoublev");
}

TEST_F(HeroineOnFoot, FallingGivesAFullJumpAfterAWalkOffALedgeAndTheDoubleJumpAfterAJump) {
  // Walked off a ledge: she may still jump.
  enter("walk");
  standing();
  update({ACTION_FORWARD});
  airborne();
  update({ACTION_FORWARD}, 500);
  ASSERT_EQ(controller->getstate(), "falling");
  update({ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "jumpv");

  // Fell at the end of a jump: the double jump, once.
  enter("idle");
  jump();
  update({}, 1000);
  ASSERT_EQ(controller->getstate(), "falling");
  update({ACTION_JUMP});
  ASSERT_EQ(controller->getstate(), "jumpdoublev");
  update();
  update({}, 1000);
  ASSERT_EQ(controller->getstate(), "falling");
  update({ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "falling");
}

// A hit in the air lands her in "combatidle", which is no landing: standing
// there makes her jumps whole again.
TEST_F(HeroineOnFoot, StandingOnTheGroundMakesHerJumpsWholeWhateverSheLandedIn) {
  enter("idle");
  jump();
  update({ACTION_JUMP});
  update();
  ASSERT_FALSE(cc->m_canJump || cc->m_doubleJumpAllowed);
  setfighting(true);
  controller->changestate("combatidle");
  standing();
  update();
  EXPECT_TRUE(cc->m_canJump && cc->m_doubleJumpAllowed);
  update({ACTION_FORWARD});
  ASSERT_EQ(controller->getstate(), "walk");
  update({ACTION_FORWARD, ACTION_JUMP});
  EXPECT_EQ(controller->getstate(), "jumpv");
  update({ACTION_FORWARD});
  EXPECT_FLOAT_EQ(cc->getVerticalVelocity(), 12);
}

TEST_F(HeroineOnFoot, RunsAtWalkSpeedAlongHerFrontTurningAtTheTurnRate) {
  enter("walk");
  heroine->setpose(heroine->position, 0, false, false);
  standing();
  // The camera looks along +z: the right key turns her toward -x.
  CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, 2, -5), D3DXVECTOR3(0, 2, 0),
                                                             D3DXVECTOR3(0, 1, 0));
  update({ACTION_RIGHT});
  EXPECT_EQ(controller->getstate(), "walk");
  EXPECT_NEAR(controller->targetyaw, -pi / 2, 1e-5);
  EXPECT_NEAR(heroine->desiredyaw, -40.0f / 60, 1e-5);
  EXPECT_NEAR(heroine->velocity.z, 5.4f, 1e-5);
  EXPECT_NEAR(heroine->velocity.x, 0, 1e-5);
}

TEST_F(HeroineOnFoot, RunsTheSameDistanceASecondAtAnyFrameRate) {
  floorbelow();
  for (int fps : {15, 30, 60, 144}) {
    SCOPED_TRACE(fps);
    const float dt = 1.0f / fps;
    standat(D3DXVECTOR3(0, -50, -60), 0);
    CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, -48, -65), D3DXVECTOR3(0, -48, -60),
                                                               D3DXVECTOR3(0, 1, 0));
    enter("walk");
    hold({ACTION_FORWARD});
    // Half a second to get going, then one second measured.
    for (int frame = 0; frame < fps / 2; ++frame) world.update(dt);
    const D3DXVECTOR3 start = heroine->position;
    for (int frame = 0; frame < fps; ++frame) world.update(dt);
    ASSERT_EQ(controller->getstate(), "walk");
    const D3DXVECTOR3 moved = heroine->position - start;
    EXPECT_NEAR(moved.z, controller->walkspeed, controller->walkspeed * 0.03f);
    EXPECT_NEAR(moved.x, 0, 0.05f);
    EXPECT_NEAR(heroine->position.y, -50, 0.05f);
    hold();
  }
}

TEST_F(HeroineOnFoot, AGroundSlamMovesHerByTheUnburyRootMotionOnce) {
  floorbelow();
  standat(D3DXVECTOR3(0, -50, -60), 0.7f);
  enter("idle");
  for (int frame = 0; frame < 10; ++frame) world.update(frametime);
  const D3DXVECTOR3 start = heroine->position;

  TAttackInfo slam;
  slam.attack = "ground";
  heroine->receivehit(slam);
  // The animation's root motion of every frame, turned by her yaw.
  D3DXVECTOR3 rooted(0, 0, 0);
  for (int frame = 0; frame < 300 && controller->getstate() != "idle"; ++frame) {
    world.update(frametime);
    const CalVector& delta = mixer()->getRootTranslationDelta();
    rooted += D3DXVECTOR3(delta.x * std::cos(heroine->yaw) + delta.z * std::sin(heroine->yaw), 0,
                          -delta.x * std::sin(heroine->yaw) + delta.z * std::cos(heroine->yaw));
  }
  ASSERT_EQ(controller->getstate(), "idle");
  for (int frame = 0; frame < 5; ++frame) world.update(frametime);
  const D3DXVECTOR3 moved = heroine->position - start;
  ASSERT_GT(D3DXVec3Length(&rooted), 0.1f);
  EXPECT_NEAR(moved.x, rooted.x, 0.1f * D3DXVec3Length(&rooted));
  EXPECT_NEAR(moved.z, rooted.z, 0.1f * D3DXVec3Length(&rooted));
}

TEST_F(HeroineOnFoot, StoppingGoesToTheCombatStanceWhileAnEnemyFights) {
  struct Case {
    bool fighting;
    uint32_t sincecombat;
    const char* stance;
  };
  const Case cases[] = {{true, 5000, "combatidle"}, {false, 1999, "combatidle"}, {false, 2000, "idle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sincecombat);
    enter("walk");
    setfighting(c.fighting);
    controller->combattime = clock();
    standing();
    update({}, c.sincecombat);
    EXPECT_EQ(controller->getstate(), c.stance);
  }
}

TEST_F(HeroineOnFoot, TurningKeepsTheLastTargetWithoutInputAndRunsWithinFortyFiveDegrees) {
  enter("turning");
  heroine->setpose(heroine->position, 0, false, false);
  controller->targetyaw = 2.0f;
  heroine->desiredyaw = 0;
  update();  // no input: the target stays
  EXPECT_FLOAT_EQ(controller->targetyaw, 2.0f);
  EXPECT_NEAR(heroine->desiredyaw, 40.0f / 60, 1e-5);
  EXPECT_EQ(controller->getstate(), "turning");
  heroine->setpose(heroine->position, 2.0f - 0.7f - 40.0f / 60, false, false);
  update();
  EXPECT_EQ(controller->getstate(), "walk");
}

TEST_F(HeroineOnFoot, LuaWalkFollowsTheTrackerAndStopsOnTheSecondUpdateAfterItsEnd) {
  TTracker path("path");
  path.addknot(heroine->position + D3DXVECTOR3(0, 0, 0.3f));
  controller->settracker(&path, 1);
  enter("luawalk");
  update();
  // The only knot is within reach: the next one is the end of the path.
  EXPECT_LT(path.getcurrentindex(), 0);
  EXPECT_EQ(controller->getstate(), "luawalk");
  update();
  EXPECT_EQ(controller->tracker, nullptr);
  EXPECT_EQ(controller->getstate(), "luawalk");
  update();
  EXPECT_EQ(controller->getstate(), "luaidle");
}

}  // namespace
