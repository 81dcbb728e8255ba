// The heroine on foot: the off-ground delay before she falls, soft and hard
// landings, one double jump per jump, her jumps made whole on the ground
// whatever she landed in, the velocity and yaw she hands her character
// controller, turning on the spot and the script-driven walk.
#include <cmath>

#include "cameras/cameramanager.h"
#include "characters/combatcensus.h"
#include "tests/characters/heroinefixture.h"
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
    HeroineTest::TearDown();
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
