// The heroine's fighting, one update at a time: the chain's target choice and
// carried presses, the sweep of its third step, the counter's reach and its
// four outcomes, the air choice and the slam's cone, the upward attack's
// drain and reach, the hits she takes, the push-back, death and revival, and
// targets kept across frames that are gone by the time they are used.
#include <cmath>
#include <string>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "core/combatparams.h"
#include "render/device.h"
#include "render/particlesystem.h"
#include "tests/characters/heroinefixture.h"

namespace {

// Places minions around the heroine by angle and distance, puts her controller into a state, and
// steps it frame by frame to see which state follows and who was hit. update takes the pressed
// actions and the frame's length in milliseconds; playanimations runs between updates wherever a
// state waits for its animation to end. Results are read from the controller's state and targets
// and from each minion's life and lasthit. Minions stay in world.minions for the whole test, so a
// loop over cases has to move the last case's enemy away before it places the next.
constexpr float pi = 3.14159265f;
constexpr float degree = pi / 180;

class HeroineCombat : public HeroineTest {
 protected:
  // The base set-up has to come first, since the world and the heroine used here are its work. She
  // ends at the origin, untilted and with yaw 0, so the angles given to enemyat are also yaws in
  // the world.
  void SetUp() override {
    HeroineTest::SetUp();
    // The level's own minions far out of every reach.
    for (Minion* minion : world.minions) minion->setposition(D3DXVECTOR3(500, 0, 500), 0, false, false);
    heroine->cleartilt();
    heroine->syncbody(D3DXVECTOR3(0, 0, 0), 0, false, false);
    heroine->desiredyaw = 0;
  }
  // A minion at that angle (positive to her right) and distance from her,
  // facing her, in that state.
  Minion* enemyat(float angle, float distance, const std::string& state = "combatidle", bool boss = false) {
    // The id comes from the length of the list, so minions added one after another get different
    // ids: with 3 in the world the next is 103.
    auto* minion = new Minion(static_cast<int32_t>(world.minions.size()) + 100);
    // The controller and the boss flag are both set before init runs.
    minion->setaicontroller(new aic_minion());
    minion->boss = boss;
    minion->init();
    // Angle 0 is straight ahead, 90 degrees is fully along her right vector and 180 is behind her.
    const D3DXVECTOR3 at =
        heroine->position + distance * (std::sin(angle) * heroine->right + std::cos(angle) * heroine->front);
    const D3DXVECTOR3 toward = heroine->position - at;
    // Yaw 0 looks along +z, hence x before z in atan2. For an enemy 2 units ahead of her, toward
    // is (0, 0, -2), which gives half a turn: he looks back at her.
    minion->setposition(at, std::atan2(toward.x, toward.z), false, false);
    // The qualified name calls the base class's changestate directly, so an override in aic_minion
    // would not run and the minion is simply put in the state asked for.
    minion->getaicontroller()->aicontroller::changestate(state);
    world.minions.push_back(minion);
    return minion;
  }
};

// Each loser fails on one count: left has the larger angle (30 against 20), far is dead ahead but
// out of reach at 3.6, and behind is the closest but at 100 degrees.
TEST_F(HeroineCombat, TheFirstBlowHitsTheEnemyAtTheSmallestAngleAndTurnsHerToIt) {
  Minion* left = enemyat(-30 * degree, 2);
  Minion* right = enemyat(20 * degree, 2);
  Minion* far = enemyat(0, 3.6f);
  Minion* behind = enemyat(100 * degree, 1);
  enter("attackin");
  update();
  ASSERT_EQ(controller->getstate(), "attackmid");
  EXPECT_FLOAT_EQ(right->getlife(), 90);
  EXPECT_EQ(right->lasthit, "combo-0");
  EXPECT_EQ(right->getstate(), "processimpact");
  for (Minion* missed : {left, far, behind}) EXPECT_FLOAT_EQ(missed->getlife(), 100);
  EXPECT_NEAR(heroine->desiredyaw, heroine->yaw + 20 * degree, 1e-4);
  EXPECT_TRUE(controller->attackhit);
}

// A press carried over sends attackmid back to attackin with combostep one higher, 0 to 1 to 2.
// After the third blow the chain leaves through attackout, and combatidle finds the step at 0
// again.
TEST_F(HeroineCombat, APressDuringTheFirstBlowCarriesHerIntoTheSecondAndTheThirdSweepsAllInFront) {
  Minion* a = enemyat(-60 * degree, 2);
  Minion* b = enemyat(70 * degree, 2);
  Minion* boss = enemyat(0, 2, "chaseplayer", true);
  Minion* behind = enemyat(180 * degree, 2);
  enter("attackin");
  update({ACTION_ATTACK});  // the in animation still plays
  update();
  ASSERT_EQ(controller->getstate(), "attackmid");
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "attackin");
  EXPECT_EQ(controller->combostep, 1);
  playanimations();
  update();
  update({ACTION_ATTACK});
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "attackin");
  ASSERT_EQ(controller->combostep, 2);
  // The first two blows may have marked these three, so life and lasthit are reset to let the
  // checks below see the third blow alone. The one behind is not reset: his full life shows that
  // no blow of the chain reached him.
  for (Minion* m : {a, b, boss}) {
    m->setlife(100);
    m->lasthit.clear();
  }
  playanimations();
  update();
  EXPECT_EQ(a->lasthit, "combo-2");
  EXPECT_EQ(b->lasthit, "combo-2");
  // The sweep takes 25 from 100, where the first blow of the chain takes 10.
  EXPECT_FLOAT_EQ(a->getlife(), 75);
  EXPECT_FLOAT_EQ(behind->getlife(), 100);
  EXPECT_EQ(boss->lasthit, "") << "the boss shows its shield";
  EXPECT_FALSE(controller->attackhit) << "no shake with the boss among the targets";
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "attackout");
  playanimations();
  update();
  EXPECT_EQ(controller->getstate(), "combatidle");
  EXPECT_EQ(controller->combostep, 0);
}

// The enemy's wind-up chooses between the long and the short counter, and the side of the room
// centre chooses front or back. The two kinds pair up the opposite way: a centre in front of the
// enemy gives longfront but shortback.
TEST_F(HeroineCombat, ACounterFindsAnEnemyWindingUpWithinReachAndTheRoomCentreChoosesTheOutcome) {
  struct Case {
    const char* enemystate;
    float distance;
    bool centreinfront;  // of the enemy
    const char* outcome;
  };
  // Half a unit beyond the enemy's own attack range is the reach expected of the counter. The
  // cases stand 0.3 inside it and, for the light attack, 0.3 outside; a heavy wind-up is not
  // countered even at 1.0.
  const float light = combatparams.lightattack + 0.5f, shortreach = combatparams.shortattack + 0.5f;
  const Case cases[] = {
      {"preparelighthit", light - 0.3f, true, "countersuccesslongfront"},
      {"preparelighthit", light - 0.3f, false, "countersuccesslongback"},
      {"prepareshorthit", shortreach - 0.3f, true, "countersuccessshortback"},
      {"prepareshorthit", shortreach - 0.3f, false, "countersuccessshortfront"},
      {"preparelighthit", light + 0.3f, true, nullptr},
      {"prepareheavyhit", 1.0f, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enemystate) + " " + std::to_string(c.distance));
    Minion* enemy = enemyat(10 * degree, c.distance, c.enemystate);
    // The room centre beyond her, or behind the enemy.
    world.roomcenter = enemy->position + (c.centreinfront ? 5.0f : -5.0f) * enemy->front;
    controller->changestate("counter");
    update();
    if (!c.outcome) {
      EXPECT_EQ(controller->getstate(), "counter");
      // With no one to counter, the state lasts until its animation ends and then falls back to
      // combatidle.
      playanimations();
      update();
      EXPECT_EQ(controller->getstate(), "combatidle");
    } else {
      ASSERT_EQ(controller->getstate(), "preparecountersuccess");
      EXPECT_EQ(controller->counterenemy, enemy);
      // A successful counter takes three updates: the first finds the enemy and keeps him in
      // counterenemy, the second picks the outcome and turns her, the third puts him in
      // processcounter.
      update();
      EXPECT_EQ(controller->getstate(), c.outcome);
      EXPECT_NEAR(heroine->desiredyaw, heroine->yaw + 10 * degree, 1e-3);
      update();
      EXPECT_EQ(enemy->getstate(), "processcounter");
      EXPECT_TRUE(controller->counterdone);
    }
    // He is still in the list, and left here he could be found by the next case.
    enemy->setposition(D3DXVECTOR3(500, 0, 500), 0, false, false);
  }
}

TEST_F(HeroineCombat, TargetsKeptAcrossFramesAreDroppedOnceTheyAreGoneOrDead) {
  Minion* enemy = enemyat(0, 1, "prepareshorthit");
  controller->changestate("counter");
  update();
  ASSERT_EQ(controller->getstate(), "preparecountersuccess");
  // enemyat appended him last, so pop_back removes exactly him. After the delete, counterenemy
  // still holds his old address, and the next update must drop it without reading through it.
  world.minions.pop_back();
  delete enemy;
  update();
  EXPECT_EQ(controller->getstate(), "idle");
  EXPECT_EQ(controller->counterenemy, nullptr);

  Minion* flyer = enemyat(0, 1, "counterflylongfront");
  controller->airtarget = flyer;
  // The other way to lose a target: this one is still in the list but dead when the strike begins,
  // so he is forgotten and takes no damage.
  flyer->getaicontroller()->aicontroller::changestate("dead");
  enter("airpunishout");
  EXPECT_EQ(controller->airtarget, nullptr);
  EXPECT_FLOAT_EQ(flyer->getlife(), 100);
}

TEST_F(HeroineCombat, FromAJumpSheAlwaysPunishesAFlyingEnemyElseSlams) {
  // He is both closer and nearer to her facing than the flyer, so only the flying state can
  // explain the choice below.
  Minion* near = enemyat(-5 * degree, 1.5f);
  Minion* flyer = enemyat(50 * degree, 2.8f, "counterflylongfront");
  enter("jumpingv");
  update({ACTION_ATTACK});
  EXPECT_EQ(controller->getstate(), "airpunishin");
  EXPECT_EQ(controller->airtarget, flyer);
  EXPECT_TRUE(controller->airhit);
  EXPECT_NEAR(heroine->desiredyaw, heroine->yaw + 50 * degree, 1e-3);
  EXPECT_EQ(cc->getFallSpeed(), 2.0f);
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "airpunishout");
  EXPECT_EQ(flyer->lasthit, "air_floating");
  // The punish takes half of a full life, 100 to 50.
  EXPECT_FLOAT_EQ(flyer->getlife(), 50);
  playanimations();
  update();
  EXPECT_EQ(controller->getstate(), "falling");
  EXPECT_EQ(cc->getFallSpeed(), 55.0f);

  // With no one flying she slams at the nearest angle.
  flyer->setposition(D3DXVECTOR3(500, 0, 500), 0, false, false);
  enter("jumpingv");
  update({ACTION_ATTACK});
  EXPECT_EQ(controller->getstate(), "airattackin");
  EXPECT_EQ(controller->airtarget, near);
  hold();
  update();
  EXPECT_EQ(cc->getGravity(), 784.0f);
  EXPECT_FALSE(heroine->walking) << "she hangs in the air";
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "airattackmid");
  EXPECT_TRUE(heroine->walking);
  airborne();
  update();
  EXPECT_EQ(cc->getGravity(), 29.4f);
}

// The enemy at 80 degrees is as close as the one at 30, so only the angle decides: the first keeps
// 100, the second drops to 80.
TEST_F(HeroineCombat, TheSlamStrikesOnLandingOnlyWithinSixtyDegreesOfHerFacing) {
  for (float angle : {80.0f, 30.0f}) {
    SCOPED_TRACE(angle);
    Minion* enemy = enemyat(angle * degree, 1.5f);
    enter("airattackmid");
    standing();
    update();
    EXPECT_EQ(controller->getstate(), "airattackout");
    EXPECT_FLOAT_EQ(enemy->getlife(), angle < 60 ? 80 : 100);
    playanimations();
    update();
    EXPECT_EQ(controller->getstate(), "combatidle");
    // Landing from the slam gives back both the jump and the double jump.
    EXPECT_TRUE(cc->m_canJump && cc->m_doubleJumpAllowed);
    enemy->setposition(D3DXVECTOR3(500, 0, 500), 0, false, false);
  }
}

TEST_F(HeroineCombat, TheUpwardAttackDrainsTheGaugeWithinFiveUpdatesAndLiftsTheEnemiesWithinReach) {
  // He stands almost behind her while the other is dead ahead, which shows that distance alone
  // counts for this attack.
  Minion* within = enemyat(150 * degree, combatparams.upwardattack - 0.2f);
  Minion* beyond = enemyat(0, combatparams.upwardattack + 0.2f);
  // A full and a partly filled gauge must both end at exactly 0 after five updates, so the drain
  // may not overshoot below it.
  for (float start : {100.0f, 37.0f}) {
    heroine->special = start;
    controller->changestate("upwardattackmid");
    for (int i = 0; i < 5; ++i) update();
    EXPECT_FLOAT_EQ(heroine->special, 0) << start;
  }
  playanimations();
  update();
  EXPECT_EQ(controller->getstate(), "upwardattackout");
  EXPECT_EQ(within->lasthit, "upward");
  EXPECT_FLOAT_EQ(within->getlife(), 70);
  EXPECT_TRUE(within->effect("_float_wave")->emitting);
  EXPECT_FLOAT_EQ(beyond->getlife(), 100);
}

TEST_F(HeroineCombat, AHeavyHitTurnsHerToTheAttackerAndKnocksHerDownOtherHitsMakeHerFlinch) {
  Minion* attacker = enemyat(90 * degree, 1.5f);
  for (const char* kind : {"heavy", "light"}) {
    SCOPED_TRACE(kind);
    enter("combatidle");
    TAttackInfo hit;
    hit.attacker = attacker;
    hit.attack = kind;
    hit.damage = 8;
    heroine->receivehit(hit);
    // receivehit only moves her to processimpact; the update after it reads the kind of attack and
    // chooses between knockdown and flinch.
    ASSERT_EQ(controller->getstate(), "processimpact");
    update();
    const bool heavy = std::string(kind) == "heavy";
    EXPECT_EQ(controller->getstate(), heavy ? "receiveknockdown" : "receivehit");
    EXPECT_NEAR(heroine->desiredyaw, heavy ? heroine->yaw + 90 * degree : heroine->yaw, 1e-3);
    playanimations();
    update();
    EXPECT_EQ(controller->getstate(), "combatidle");
  }
  // Both hits cost their full damage: 100 - 2 x 8 = 84.
  EXPECT_FLOAT_EQ(heroine->getlife(), 84);
}

TEST_F(HeroineCombat, TheScriptsPushBackLastsHalfASecondAndAtMostOneUnit) {
  enter("receivedamage");
  EXPECT_FLOAT_EQ(controller->pushdistance, 0);
  update();
  EXPECT_NEAR(heroine->velocity.z, -25 * frametime, 1e-4);
  for (int i = 0; i < 20; ++i) update({}, 10);
  EXPECT_GT(controller->pushdistance, 1.0f);
  // The limit is tested between steps, so the step that crosses one unit still counts in full.
  // With a first frame of 1/60 s and then 10 ms frames the sum runs 0.417, 0.667, 0.917, 1.167 and
  // stops.
  EXPECT_LT(controller->pushdistance, 1.0f + 25 * frametime + 1e-4);
  EXPECT_EQ(heroine->velocity, D3DXVECTOR3(0, 0, 0));
  // Distance ends the movement, but only time ends the state: about 217 ms have passed here, and
  // the next 300 carry it over the half second.
  EXPECT_EQ(controller->getstate(), "receivedamage");
  update({}, 300);
  EXPECT_EQ(controller->getstate(), "idle");
}

TEST_F(HeroineCombat, TheFaceCounterTurnsHerToTheNearestEnemyWindingUpThenCounters) {
  enemyat(90 * degree, 3, "preparelighthit");
  enemyat(-90 * degree, 6, "preparelighthit");
  enter("facecounter");
  update();
  EXPECT_NEAR(heroine->desiredyaw, heroine->yaw + 40 * frametime, 1e-4) << "toward the nearer, on her right";
  // Turning there step by step would take several updates, so she is set to face the nearer enemy
  // at once; the next update then finds the turn done.
  heroine->syncbody(heroine->position, 90 * degree, false, false);
  update();
  EXPECT_EQ(controller->getstate(), "counter");
}

TEST_F(HeroineCombat, DeathFadesToBlackAfterTwoSecondsAndRevivesHerAfterThreeEvenWithoutAnAnimation) {
  heroine->life = 0;
  heroine->lastdamagetime = clock();
  enter("dead");
  // With the death action removed and the mixer empty, only elapsed time can drive the fade and
  // the revival.
  heroine->stopaction("death");
  playanimations();
  ASSERT_TRUE(mixer()->getAnimationActionList().empty());
  settargetluminosity(0);
  // The frames add up to 1999, 2000 and 3000 ms, which puts the checks right on both limits.
  update({}, 1999);
  EXPECT_EQ(screenluminositytarget, 0);
  update({}, 1);
  EXPECT_EQ(screenluminositytarget, -1);
  EXPECT_EQ(controller->getstate(), "dead");
  update({}, 1000);
  EXPECT_EQ(controller->getstate(), "idle");
  EXPECT_EQ(screenluminositytarget, 0);
  EXPECT_GT(heroine->getlife(), 0);
}

TEST_F(HeroineCombat, EvadeBreaksIntoTheChainAtOnceButIntoTheCounterOnlyAfterASecond) {
  controller->changestate("attackin");
  playanimations();
  update();
  ASSERT_EQ(controller->getstate(), "attackmid");
  update({ACTION_EVADE});
  EXPECT_EQ(controller->getstate(), "evasion_in");
  EXPECT_EQ(controller->combostep, 0);
  playanimations();
  update();
  EXPECT_EQ(controller->getstate(), "evasion_out");
  playanimations();
  update();
  EXPECT_EQ(controller->getstate(), "combatidle");

  controller->changestate("counter");
  update();  // the window finds no one
  // The same press is refused at 999 ms and accepted one millisecond later, while the chain above
  // gave way on the first update.
  update({ACTION_EVADE}, 999);
  EXPECT_EQ(controller->getstate(), "counter");
  update({ACTION_EVADE}, 1);
  EXPECT_EQ(controller->getstate(), "evasion_in");
}

}  // namespace
