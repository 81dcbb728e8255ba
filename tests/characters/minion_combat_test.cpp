// The minion under fire and striking: the strike test with its reaches and
// cones, the impact and counter dispatch, the knock-down choice over the
// navigation kinds, the counter reactions, throws into a flying minion and
// their crash, and the mends of throws whose target is gone or out of reach,
// of several flights at once and of the boss at the end of its fight.
#include <cmath>
#include <string>

#include "render/particlesystem.h"
#include "tests/characters/minionfixture.h"

namespace {

// Puts minions and the heroine into chosen states and places, then checks the states, life,
// rewards and effects that follow. A blow or a counter first parks the minion in a processing
// state, and the next update of its controller picks the reaction; after that, an animation's end
// or the clock moves it on. The tests therefore alternate a trigger, a think and either
// finishanimation or advance. Her position and state have to be set before the trigger, since they
// are read when a state is entered or at the next think.
constexpr float pi = 3.14159265f;

// The helpers each move one thing on, so that a test can tell the controller's choice from the
// agent's movement, the end of an animation or the passing of time.
class MinionCombat : public MinionTest {
 protected:
  void SetUp() override {
    MinionTest::SetUp();
    placeheroine(D3DXVECTOR3(60, 0, 60));
    heroine->changestate("idle");
  }
  // One frame of the minion's controller alone: its agent does not move.
  static void think(Minion* minion) { minion->getaicontroller()->update(frametime); }
  // The one-shot animation it plays ends.
  static void finishanimation(Minion* minion) { minion->currentmodel->getmixer()->updateAnimation(30); }
  // The heroine's controller state, without the entry actions.
  void heroinein(const std::string& state) {
    // The qualified name calls the base class's version directly, past the player controller's
    // own, so only the state the minions look at changes.
    heroine->getplayercontroller()->aicontroller::changestate(state);
  }
  // This leaves the minion in processimpact with its life already reduced. The reaction shows only
  // after the next think.
  static void hit(Minion* minion, const std::string& name, float damage) {
    TAttackInfo info;
    info.attack = name;
    info.damage = damage;
    minion->receivehit(info);
  }
  CCombatCensus& census = CCombatCensus::getinstance();
};

TEST_F(MinionCombat, AStrikeLandsWithinItsReachAndConeOnlyAndShowsItsEffectsOnlyOnAHit) {
  struct Case {
    const char* state;
    float beyond;  // distance beyond the attack's radius
    float angle;   // of her from the minion's facing
    bool lands;
  };
  // The reach has a margin beyond the radius: 0.4 past it still lands, 0.6 does not. The light
  // blow's cone ends between 0.7 and 0.85 radians to a side, the heavy one's between 1.0 and 1.1,
  // and a short blow misses her when she stands behind.
  const Case cases[] = {
      {"shorthit", 0.4f, 0, true},      {"shorthit", 0.6f, 0, false},    {"shorthit", -1.0f, pi, false},
      {"lighthit", 0.4f, 0.7f, true},   {"lighthit", 0.0f, 0.85f, false}, {"heavyhit", 0.0f, 1.0f, true},
      {"heavyhit", 0.0f, -1.0f, true},  {"heavyhit", 0.0f, 1.1f, false},  {"heavyhit", 0.6f, 0, false},
  };
  const float damage[] = {6, 8, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.beyond) + " " + std::to_string(c.angle));
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));  // facing +z
    aic_minion* controller = controllerof(minion);
    // Drops the trailing "hit": "shorthit" has 8 letters, so the first 5 give "short", which is
    // also the name her lasthitname should then hold.
    const std::string kind(c.state, std::string(c.state).size() - 3);
    const float radius = kind == "short" ? controller->shortradius
                         : kind == "light" ? controller->lightradius
                                           : controller->heavyradius;
    const float d = radius + c.beyond;
    // The minion faces +z from the origin, so sine gives x and cosine gives z: angle 0 puts her at
    // (0, 0, d), and pi puts her straight behind.
    placeheroine(D3DXVECTOR3(d * std::sin(c.angle), 0, d * std::cos(c.angle)));
    heroine->changestate("idle");
    // A landed blow changes her life, her state and this name, so all three are put back before
    // each case.
    heroine->life = 100;
    heroine->lasthitname.clear();
    // Entering the state is what strikes, so her place and life must be ready by now.
    minion->changestate(c.state);
    const float expected = damage[kind == "short" ? 0 : kind == "light" ? 1 : 2];
    EXPECT_FLOAT_EQ(heroine->getlife(), c.lands ? 100 - expected : 100);
    EXPECT_EQ(heroine->lasthitname == kind, c.lands);
    const char* effect = kind == "short" ? "_hit_kick" : kind == "light" ? "_hit_punch" : "_hit_ground";
    EXPECT_EQ(minion->effect(effect)->emitting, c.lands);
    // The heavy blow's ground effects come whether it lands or not.
    if (kind == "heavy") EXPECT_TRUE(minion->effect("_hit_ground_wave")->emitting);
    // Once only, on entry: the frames of the strike do not strike again.
    heroine->changestate("idle");
    think(minion);
    EXPECT_FLOAT_EQ(heroine->getlife(), c.lands ? 100 - expected : 100);
    // The world's list holds plain pointers, so the minion leaves it before it is deleted. It is
    // the last entry because nothing was spawned after it.
    world.minions.pop_back();
    delete minion;
  }
}

TEST_F(MinionCombat, NoStrikeLandsWhileSheEvadesJumpsOrIsBuried) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  placeheroine(D3DXVECTOR3(0, 0, 1));
  for (const char* state : {"evasion_in", "jumpingv", "idleburied"}) {
    // Only the name of her state changes here, so it is that name which makes the blow miss, not
    // any movement of hers.
    heroinein(state);
    minion->changestate("shorthit");
    EXPECT_FLOAT_EQ(heroine->getlife(), 100) << state;
  }
}

TEST_F(MinionCombat, TheImpactDispatchReactsByTheNameOfTheHit) {
  struct Case {
    const char* hit;
    const char* reaction;
  };
  // The last row stands for a name the dispatch does not know: the minion stays in processimpact,
  // though the blow still costs it life, 100 - 10 = 90.
  const Case cases[] = {{"combo-0", "recievehit"},       {"combo-1", "recievesecondhit"},
                        {"combo-2", "recieveknockdown"}, {"air", "recieveairhit"},
                        {"air_floating", "recieveairfloatinghitin"}, {"upward", "recieveupwardhit"},
                        {"kick", "processimpact"}};
  placeheroine(D3DXVECTOR3(0, 0, 8));
  for (const Case& c : cases) {
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
    hit(minion, c.hit, 10);
    EXPECT_EQ(minion->getstate(), "processimpact");
    think(minion);
    EXPECT_EQ(minion->getstate(), c.reaction) << c.hit;
    EXPECT_FLOAT_EQ(minion->getlife(), 90);
    // An unknown name waits for the next impact.
    think(minion);
    EXPECT_EQ(minion->getstate(), c.reaction) << c.hit;
  }
}

TEST_F(MinionCombat, AFirstBlowAtLifeZeroFlinchesButTheThirdKillsItAndItVanishesASecondLater) {
  addnavigation({{D3DXVECTOR3(-8, 0, -8), D3DXVECTOR3(-8, 0, 8), D3DXVECTOR3(8, 0, 8), 1},
                 {D3DXVECTOR3(-8, 0, -8), D3DXVECTOR3(8, 0, 8), D3DXVECTOR3(8, 0, -8), 1}});
  placeheroine(D3DXVECTOR3(0, 0, 2));
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  // More damage than it has life, yet a first blow of the combo still gives the ordinary flinch.
  // Death is decided at the knock-down, so life alone does not end the minion.
  hit(minion, "combo-0", 200);
  think(minion);
  EXPECT_EQ(minion->getstate(), "recievehit");
  finishanimation(minion);
  minion->update(frametime);
  EXPECT_NE(minion->getstate(), "dead") << "it fights on";
  minion->update(frametime);  // its probes meet the ground under it
  // The knock-down choice looks at the triangle under the minion, so the third blow must not come
  // before an update has found one.
  ASSERT_NE(minion->contacttriangle, nullptr);
  const int kills = world.kills;
  hit(minion, "combo-2", 25);
  think(minion);
  ASSERT_EQ(minion->getstate(), "deathknockdown");
  finishanimation(minion);
  think(minion);
  ASSERT_EQ(minion->getstate(), "dead");
  EXPECT_FALSE(minion->bodyinphysics());
  // The dead state lasts 1000 ms: at 999 it is still there, at 1000 it gives way to disappear.
  advance(999);
  think(minion);
  EXPECT_EQ(minion->getstate(), "dead");
  advance(1);
  think(minion);
  EXPECT_EQ(minion->getstate(), "disappear");
  // One think inside disappear has to run before the kill count and the removal queue are checked.
  think(minion);
  EXPECT_EQ(world.kills, kills + 1);
  EXPECT_EQ(world.removalqueue.back(), minion);
}

TEST_F(MinionCombat, TheThirdBlowKnocksItOverALedgeAgainstAWallOrDownOnTheSpot) {
  // A strip 2 deep along z in [0, 2] of each kind, nothing around it.
  struct Case {
    uint32_t kind;
    float herz;    // she stands at x 0 at this z, facing the minion at (0, 0, 1)
    float life;
    const char* reaction;
  };
  // The kind of triangle under the minion chooses the reaction: 3 is a ledge, 2 and 4 act as
  // walls, 1 is plain ground. Each strip ends 1 unit from the minion, yet kind 1 still gives a
  // plain knock-down, or the deadly one at life 0.
  const Case cases[] = {
      {3, 3, 50, "recieveknockdownfallin"}, {2, 3, 50, "recieveknockwallin"}, {4, 3, 50, "recieveknockwallin"},
      {1, 3, 50, "recieveknockdown"},       {1, 3, 0, "deathknockdown"},
      // Behind the minion, she does not knock it into the wall.
      {2, -1, 50, "recieveknockdown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reaction);
    // The strips of all cases lie in the same place and the first triangle crossed wins a probe,
    // so the previous one must go.
    world.navigationobjects.clear();
    addnavigation({{D3DXVECTOR3(-4, 0, 0), D3DXVECTOR3(-4, 0, 2), D3DXVECTOR3(4, 0, 2), c.kind},
                   {D3DXVECTOR3(-4, 0, 0), D3DXVECTOR3(4, 0, 2), D3DXVECTOR3(4, 0, 0), c.kind}});
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 1));
    placeheroine(D3DXVECTOR3(0, 0, c.herz), c.herz > 1 ? pi : 0);
    // No update has run yet, so this probe is what gives the minion its contact triangle.
    ASSERT_TRUE(minion->probesegment(D3DXVECTOR3(0, 5, 1), D3DXVECTOR3(0, -5, 1)));
    minion->life = c.life;
    // The blow is set by hand instead of through receivehit, so life stays exactly what the case
    // asks for.
    minion->lasthit = "combo-2";
    minion->getaicontroller()->aicontroller::changestate("processimpact");
    think(minion);
    EXPECT_EQ(minion->getstate(), c.reaction);
    // Sliding along walls is switched off only for the fall over a ledge, where it would hold the
    // minion back at the border.
    EXPECT_EQ(minion->wallsliding, std::string(c.reaction) != "recieveknockdownfallin");
    // Turned to face her at once.
    EXPECT_NEAR(minion->desiredyaw, minion->yaw + minion->angleto(heroine->position), 1e-5);
  }
  // Without a contact triangle it is knocked down on the spot.
  Minion* floating = spawn(D3DXVECTOR3(30, 0, 30));
  floating->contacttriangle = nullptr;
  floating->lasthit = "combo-2";
  floating->getaicontroller()->aicontroller::changestate("processimpact");
  think(floating);
  EXPECT_EQ(floating->getstate(), "recieveknockdown");
}

TEST_F(MinionCombat, ACounterLandsByHerCounterStateAndWaitsItsDelayBeforeFlyingOrBeingThrown) {
  struct Case {
    const char* counter;
    const char* reaction;
    uint32_t delay;
    const char* flies;
    const char* thrown;
  };
  const Case cases[] = {
      {"countersuccesslongfront", "recievecounterlongfront", 930, "counterflylongfront", "counterthrowforwards"},
      {"countersuccesslongback", "recievecounterlongback", 1430, "counterflylongback", "counterthrowbackwards"},
      {"countersuccessshortfront", "recievecountershortfront", 1466, "counterflyshortfront", "counterthrowforwards"},
      {"countersuccessshortback", "recievecountershortback", 1433, "counterflyshortback", "counterthrowbackwards"},
  };
  placeheroine(D3DXVECTOR3(0, 0, 2));
  // Each counter is played twice: with nobody in the air the minion flies off by itself, and with
  // a minion in flight it is thrown at that one.
  for (bool flyer : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.reaction) + (flyer ? " with a flyer" : ""));
      Minion* other = nullptr;
      if (flyer) {
        other = spawn(D3DXVECTOR3(0, 0, 10));
        other->changestate("counterflylongback");
      }
      Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
      heroinein(c.counter);
      minion->receivecounter("");
      think(minion);
      ASSERT_EQ(minion->getstate(), c.reaction);
      EXPECT_FALSE(minion->bodyinphysics());
      advance(c.delay - 1);
      think(minion);
      EXPECT_EQ(minion->getstate(), c.reaction);
      // Read before the think that begins the throw, because that think moves the target's state
      // start 10000 later to keep it in the air until the thrown one arrives.
      const float stays = other ? controllerof(other)->statestart : 0;
      advance(1);
      think(minion);
      EXPECT_EQ(minion->getstate(), flyer ? c.thrown : c.flies);
      if (other) {
        EXPECT_EQ(controllerof(minion)->throwtargetid, other->getid());
        EXPECT_FLOAT_EQ(controllerof(other)->statestart, stays + 10000) << "the flying target stays up";
        // Out of its flight, it can no longer be picked as the target in the next case.
        other->changestate("idle");
      }
      minion->changestate("idle");
    }
  }
  // Any other state of hers: it engages her again.
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  heroinein("idle");
  minion->receivecounter("");
  think(minion);
  EXPECT_NE(minion->getstate(), "processcounter");
  // Searching backwards from position 0 can only match at the start, so this says the state does
  // not begin with "recievecounter".
  EXPECT_EQ(minion->getstate().rfind("recievecounter", 0), std::string::npos);
}

TEST_F(MinionCombat, AMinionThrownIntoAFlyingOneCrashesWithItAndBothRewardHer) {
  addnavigation({{D3DXVECTOR3(-8, 0, -8), D3DXVECTOR3(-8, 0, 8), D3DXVECTOR3(8, 0, 8), 1},
                 {D3DXVECTOR3(-8, 0, -8), D3DXVECTOR3(8, 0, 8), D3DXVECTOR3(8, 0, -8), 1}});
  placeheroine(D3DXVECTOR3(-5, 0, 0));
  Minion* flyer = spawn(D3DXVECTOR3(0, 0, 4));
  flyer->changestate("counterflylongfront");
  Minion* thrown = spawn(D3DXVECTOR3(0, 0, 0), pi);
  // The target's id has to be set before the state is entered, since the entry already turns the
  // minion towards it: spawned facing -z, it ends up facing +z.
  controllerof(thrown)->throwtargetid = flyer->getid();
  thrown->changestate("counterthrowforwards");
  EXPECT_NEAR(thrown->front.z, 1, 1e-4) << "turned to its target";
  heroine->special = 0;
  // The distance of 4 takes about 4 / 15 = 0.27 seconds. The limit of 60 frames ends the loop even
  // if the two never meet.
  for (int i = 0; i < 60 && thrown->getstate() == "counterthrowforwards"; ++i) thrown->update(frametime);
  EXPECT_EQ(thrown->getstate(), "countercrashforwards");
  EXPECT_EQ(flyer->getstate(), "countercrashbackwards");
  // Each of the two crashes is worth 25, so the pair gives 50. The target takes the opposite crash
  // state to the thrown one.
  EXPECT_FLOAT_EQ(heroine->special, 50);
  // About 4 units at 15 a second.
  EXPECT_NEAR(thrown->position.z, 4, 0.3f);
  finishanimation(thrown);
  think(thrown);
  EXPECT_EQ(thrown->getstate(), "dead");
}

TEST_F(MinionCombat, AThrowWhoseTargetIsGoneOrOutOfReachEndsInAFlightOrALoneCrash) {
  placeheroine(D3DXVECTOR3(-5, 0, 0));
  // No minion has the id when the throw begins: it flies as the counter sent it.
  Minion* thrown = spawn(D3DXVECTOR3(0, 0, 0));
  // The counter state it comes from decides the fallback: out of recievecountershortback the
  // flight is counterflyshortback. The base call sets that state without its entry actions.
  thrown->getaicontroller()->aicontroller::changestate("recievecountershortback");
  controllerof(thrown)->throwtargetid = 99;
  thrown->changestate("counterthrowbackwards");
  think(thrown);
  EXPECT_EQ(thrown->getstate(), "counterflyshortback");
  thrown->changestate("idle");

  // Removed during the flight (a script's die, the boss's end): a lone crash.
  Minion* flyer = spawn(D3DXVECTOR3(0, 0, 10));
  flyer->changestate("counterflylongfront");
  controllerof(thrown)->throwtargetid = flyer->getid();
  thrown->changestate("counterthrowforwards");
  thrown->update(frametime);
  // The throw remembers its target by id, so after the removal the next update finds no such
  // minion and crashes alone.
  world.minions.erase(std::find(world.minions.begin(), world.minions.end(), flyer));
  delete flyer;
  thrown->update(frametime);
  EXPECT_EQ(thrown->getstate(), "countercrashforwards");

  // A frame that brings it no nearer (held by a wall): a lone crash there.
  Minion* target = spawn(D3DXVECTOR3(0, 0, 10));
  target->changestate("counterflylongfront");
  thrown->changestate("idle");
  controllerof(thrown)->throwtargetid = target->getid();
  thrown->changestate("counterthrowbackwards");
  // Think does not move the minion. The first one after the entry lets the throw go on; the second
  // finds it no nearer and ends it.
  think(thrown);
  EXPECT_EQ(thrown->getstate(), "counterthrowbackwards");
  think(thrown);  // its agent never moved it
  EXPECT_EQ(thrown->getstate(), "countercrashbackwards");
  EXPECT_EQ(target->getstate(), "counterflylongfront") << "the target flies on";
}

TEST_F(MinionCombat, SeveralFlightsKeepTheLevelsRoomCentreUntilTheLastLands) {
  const D3DXVECTOR3 centre(3, 0, 3);
  world.roomcenter = centre;
  Minion* a = spawn(D3DXVECTOR3(-4, 0, 0));
  Minion* b = spawn(D3DXVECTOR3(4, 0, 0));
  a->changestate("counterflylongfront");
  b->changestate("counterflyshortback");
  // Each flight that begins moves the room centre to its own minion, so the latest one wins. The
  // level's own centre has to be kept from before the first flight, or b's landing would bring
  // back a's position.
  EXPECT_EQ(world.roomcenter, b->position);
  a->changestate("counterfallforwards");
  EXPECT_NE(world.roomcenter, centre) << "one still flies";
  b->changestate("counterfallbackwards");
  EXPECT_EQ(world.roomcenter, centre);
}

TEST_F(MinionCombat, ACounteredMinionFliesInsteadOfBeingThrownAtABossAtTheEndOfItsFight) {
  Minion* boss = spawn(D3DXVECTOR3(0, 0, 20), 0, nullptr, true);
  boss->getaicontroller()->aicontroller::changestate("chaseplayer");
  ASSERT_EQ(census.activebossid(), boss->getid());
  for (const char* ending : {"", "deathknockdown", "predead"}) {
    SCOPED_TRACE(ending);
    // The census is told the boss's state directly, and the throw goes by that: a boss reported in
    // chaseplayer is a target even with no minion in flight, one reported in either ending state
    // is not.
    census.update(boss->getid(), boss->position, boss->yaw, *ending ? ending : "chaseplayer");
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
    minion->changestate("recievecounterlongfront");
    // The delay of the long front counter, after which it flies or is thrown.
    advance(930);
    think(minion);
    EXPECT_EQ(minion->getstate(), *ending ? "counterflylongfront" : "counterthrowforwards");
    minion->changestate("idle");
  }
  // A kill while the boss is awake is not counted.
  const int kills = world.kills;
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  minion->changestate("disappear");
  think(minion);
  EXPECT_EQ(world.kills, kills);
}

TEST_F(MinionCombat, EnteringAReactionRewardsHerByItsRow) {
  struct Case {
    const char* state;
    float reward;
    bool bodyout;
  };
  const Case cases[] = {{"recievehit", 0, false},       {"recievesecondhit", 2, false},
                        {"recieveknockdown", 12, false}, {"recieveknockdownfallout", 12, false},
                        {"recieveknockwallout", 12, false}, {"recieveairhit", 7, false},
                        {"recieveairfloatinghitin", 18, false}, {"recievecounterlongback", 8, true},
                        {"countercrashbackwards", 25, false}, {"dead", 5, true},
                        {"getup", 0, false}};
  for (const Case& c : cases) {
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
    // Starting in the middle of the gauge leaves room for each reward, the largest being 25, so no
    // case runs into the upper bound.
    heroine->special = 50;
    minion->changestate(c.state);
    EXPECT_FLOAT_EQ(heroine->special, 50 + c.reward) << c.state;
    EXPECT_EQ(minion->bodyinphysics(), !c.bodyout) << c.state;
  }
  // Within the gauge's bounds.
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  heroine->special = 95;
  minion->changestate("countercrashforwards");
  // 95 + 25 would be 120, so the gauge stops at its top of 100.
  EXPECT_FLOAT_EQ(heroine->special, 100);
}

TEST_F(MinionCombat, KnockedOverALedgeItFallsAndDiesKnockedAgainstAWallItGetsUp) {
  addnavigation({{D3DXVECTOR3(-4, 0, 0), D3DXVECTOR3(-4, 0, 2), D3DXVECTOR3(4, 0, 2), 3},
                 {D3DXVECTOR3(-4, 0, 0), D3DXVECTOR3(4, 0, 2), D3DXVECTOR3(4, 0, 0), 3}});
  placeheroine(D3DXVECTOR3(0, 0, 3), pi);
  Minion* faller = spawn(D3DXVECTOR3(0, 0, 1));
  faller->changestate("recieveknockdownfallin");
  finishanimation(faller);
  think(faller);
  EXPECT_EQ(faller->getstate(), "recieveknockdownfallout");
  EXPECT_TRUE(faller->fallmode);
  // The fall is ended by the clock, not by an animation or by reaching ground: 5000 ms after it
  // began the minion is dead.
  advance(4999);
  think(faller);
  EXPECT_EQ(faller->getstate(), "recieveknockdownfallout");
  advance(1);
  think(faller);
  EXPECT_EQ(faller->getstate(), "dead");

  Minion* knocked = spawn(D3DXVECTOR3(0, 0, 1));
  // Entered directly, so the ledge strip under the minion plays no part in this chain: into the
  // wall, off it with its effect, then up again, each step taken at an animation's end.
  knocked->changestate("recieveknockwallin");
  finishanimation(knocked);
  think(knocked);
  EXPECT_EQ(knocked->getstate(), "recieveknockwallout");
  EXPECT_TRUE(knocked->effect("_damage_wall")->emitting);
  finishanimation(knocked);
  think(knocked);
  EXPECT_EQ(knocked->getstate(), "getup");
  finishanimation(knocked);
  think(knocked);
  EXPECT_NE(knocked->getstate(), "getup") << "it fights on";
}

}  // namespace
