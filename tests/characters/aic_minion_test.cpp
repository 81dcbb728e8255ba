// The minion controller: its states and tuning, what a change of state does
// and in which order, the animations of the states with their variants, the
// separation of minions close by, the attack hub with its waiting and
// circling, and the states of a minion without a patrol path.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/testing/audio.h"
#include "tests/characters/minionfixture.h"
#include "tests/support/heardsounds.h"

namespace {

constexpr float pi = 3.14159265f;

const char* const allstates[] = {
    "statue", "wakeup", "idle", "wander", "rest", "faceplayer", "chaseplayer", "seekburiedplayer", "gotoattack",
    "gotowait", "orbitright", "orbitleft", "combatidle", "attitude", "prepareshorthit", "preparelighthit",
    "prepareheavyhit", "shorthit", "lighthit", "heavyhit", "groundhit", "processimpact", "processcounter",
    "recievehit", "recievesecondhit", "recieveknockdown", "recieveknockdownfallin", "recieveknockdownfallout",
    "recieveknockwallin", "recieveknockwallout", "recieveairhit", "recieveairfloatinghitin",
    "recieveairfloatinghitout", "recieveupwardhit", "recievecounterlongfront", "recievecounterlongback",
    "recievecountershortfront", "recievecountershortback", "counterflylongfront", "counterflylongback",
    "counterflyshortfront", "counterflyshortback", "counterfallforwards", "counterfallbackwards",
    "counterthrowforwards", "counterthrowbackwards", "countercrashforwards", "countercrashbackwards", "getup",
    "deathknockdown", "dead", "disappear", "celebratevictory", "clippingdecorator"};

// The minion controller with its frame time and move reachable from the test.
class aic_steppedminion : public aic_minion {
 public:
  // Sets the inherited dt, so that a test can call move() with a known step and no update before
  // it.
  void setdt(float seconds) { dt = seconds; }
};

class MinionController : public MinionTest {
 protected:
  void SetUp() override {
    MinionTest::SetUp();
    // Far away, so that no minion notices her unless a test brings her near.
    placeheroine(D3DXVECTOR3(60, 0, 60));
  }
  // The cast is not checked: it holds for minions made by spawnstepped, not for those from the
  // fixture's spawn.
  aic_steppedminion* stepped(Minion* minion) { return static_cast<aic_steppedminion*>(minion->getaicontroller()); }
  // As with any minion here, the controller is set before init. This helper adds the minion to the
  // list but does not ask for a physics body.
  Minion* spawnstepped(const D3DXVECTOR3& at, float yaw = 0) {
    auto* minion = new Minion(nextid++);
    minion->setaicontroller(new aic_steppedminion());
    minion->init();
    minion->setposition(at, yaw, false, false);
    world.minions.push_back(minion);
    return minion;
  }
  CCombatCensus& census = CCombatCensus::getinstance();
};

TEST_F(MinionController, RegistersItsFiftyFourStatesAndStartsByItsPath) {
  EXPECT_EQ(std::size(allstates), 54u);
  Minion* plain = spawn(D3DXVECTOR3(0, 0, 5));
  for (const char* state : allstates) EXPECT_TRUE(plain->getaicontroller()->hasstate(state)) << state;
  EXPECT_EQ(plain->getstate(), "idle");
  EXPECT_EQ(census.getrecords().at(plain->getid()).state, "idle") << "init's change is reported too";
  auto* round = new TTracker("round");
  round->addknot(D3DXVECTOR3(0, 0, 10));
  round->addknot(D3DXVECTOR3(5, 0, 10));
  Minion* patrol = spawn(D3DXVECTOR3(0, 0, 10), 0, round);
  EXPECT_EQ(patrol->getstate(), "wander");
  EXPECT_EQ(controllerof(patrol)->getpath()->getcurrentknot(), D3DXVECTOR3(0, 0, 10));
  // Every minion's two radii get the same whole offset of 0 to 3.
  std::set<float> offsets;
  // Forty draws make a missing offset very unlikely: if the four are equally likely, about 4 x
  // 0.75^40, or 4 in 100000.
  for (int i = 0; i < 40; ++i) {
    const aic_minion* c = controllerof(spawn(D3DXVECTOR3(0, 0, -5)));
    const float j = c->contactradius - combatparams.contact;
    EXPECT_FLOAT_EQ(c->scaperadius - combatparams.scape, j);
    // Equal to its own floor means a whole number.
    EXPECT_FLOAT_EQ(j, std::floor(j));
    offsets.insert(j);
  }
  EXPECT_EQ(offsets, (std::set<float>{0, 1, 2, 3}));
}

TEST_F(MinionController, AChangePlaysItsSoundAndAnimationThenReportsToTheCensusBeforeSwitching) {
  Minion* minion = spawn(D3DXVECTOR3(2, 0, 5), 1.0f);
  testing_recordaudio(true);
  // Throws away what was heard so far, so that the first entries below come from the change to
  // groundhit.
  heardsounds();
  minion->changestate("groundhit");
  const std::vector<std::string> heard = heardsounds();
  testing_recordaudio(false);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "play minion_hit_miss");
  EXPECT_EQ(heard[1], "play hit2");
  EXPECT_EQ(actions(minion), (std::vector<std::string>{"ground_hit"}));
  const TCensusEntry& entry = census.getrecords().at(minion->getid());
  EXPECT_EQ(entry.state, "groundhit");
  EXPECT_EQ(entry.position, minion->position);
  EXPECT_FLOAT_EQ(entry.yaw, minion->yaw);
  // The state just left goes to the back of the history.
  EXPECT_EQ(minion->getaicontroller()->getpreviousstates().back(), "idle");

  // The wind-ups glow; any other state is "standard".
  minion->currentmodel->setSkin("statue");
  minion->changestate("prepareshorthit");
  EXPECT_EQ(minion->currentmodel->getskin(), "green_glow");
  minion->changestate("prepareheavyhit");
  EXPECT_EQ(minion->currentmodel->getskin(), "red_glow");
  minion->changestate("chaseplayer");
  EXPECT_EQ(minion->currentmodel->getskin(), "standard");
}

TEST_F(MinionController, PlaysTheStatesAnimationsWithTheirVariants) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));  // facing +z
  aic_minion* c = controllerof(minion);
  // The minion stands at z = 5 facing +z, so at z = 8 she is in front of it and at z = 2 behind
  // it, which picks the damage animation.
  placeheroine(D3DXVECTOR3(0, 0, 8));
  minion->changestate("recievehit");
  EXPECT_EQ(c->currentanim, "damage_front");
  placeheroine(D3DXVECTOR3(0, 0, 2));
  minion->changestate("recievesecondhit");
  EXPECT_EQ(c->currentanim, "damage_back");
  std::set<std::string> knockdowns;
  // With two variants, forty rounds leave almost no chance of missing one. Each round clears the
  // flag and goes back to idle, so the flag read below comes from this round's knock-down.
  for (int i = 0; i < 40; ++i) {
    c->spinpending = false;
    minion->changestate("idle");
    minion->changestate("recieveknockdown");
    knockdowns.insert(c->currentanim);
    // The flag has to be set for the spin variant and stay clear for the plain one.
    EXPECT_EQ(c->spinpending, c->currentanim == "knock_down_spin");
  }
  EXPECT_EQ(knockdowns, (std::set<std::string>{"knock_down", "knock_down_spin"}));

  // Two states of one loop do not restart it.
  minion->changestate("chaseplayer");
  const std::vector<std::string> running = cycles(minion);
  minion->changestate("gotoattack");
  EXPECT_EQ(c->currentanim, "run");
  EXPECT_EQ(cycles(minion), running);
  // A one-shot is stopped when a loop follows it; "dead" stops nothing.
  minion->changestate("attitude");
  EXPECT_EQ(actions(minion).front(), "attitude");
  minion->changestate("combatidle");
  EXPECT_TRUE(std::find(actions(minion).begin(), actions(minion).end(), "attitude") == actions(minion).end());
  minion->changestate("getup");
  // Entering dead leaves the one-shot of getup running, unlike the change to combatidle above.
  minion->changestate("dead");
  EXPECT_EQ(actions(minion).front(), "get_up");
  // A state the map lacks plays nothing and adds nothing to the shared map.
  const size_t mapped = combatparams.animations.size();
  ASSERT_EQ(combatparams.animations.count("clippingdecorator"), 0u);
  minion->changestate("clippingdecorator");
  EXPECT_EQ(c->currentanim, "");
  // Reading a missing key with operator[] would insert an empty entry, so an unchanged size shows
  // that the look-up did not add one.
  EXPECT_EQ(combatparams.animations.size(), mapped);
}

TEST_F(MinionController, PushesMinionsOneApartAwayFromEachOtherButNotInFlight) {
  Minion* a = spawnstepped(D3DXVECTOR3(0, 0, 5));
  Minion* b = spawnstepped(D3DXVECTOR3(1, 0, 5));
  // With dt at 0.5 the push of 1.5 units a second becomes 0.75 for the step.
  stepped(a)->setdt(0.5f);
  stepped(b)->setdt(0.5f);
  stepped(a)->move(D3DXVECTOR3(0, 0, 0), 0.25f);
  // The move passed in is added as it stands and not scaled by dt: z stays 1 while the push goes
  // into x. The turn given to the first minion is likewise added whole to its yaw.
  stepped(b)->move(D3DXVECTOR3(0, 0, 1), 0);
  EXPECT_NEAR(a->velocity.x, -0.75f, 1e-5);
  EXPECT_NEAR(a->desiredyaw, a->yaw + 0.25f, 1e-5);
  EXPECT_NEAR(b->velocity.x, 0.75f, 1e-5);
  EXPECT_NEAR(b->velocity.z, 1, 1e-5);
  // Changes the state through the base class alone, without the other effects of entering a
  // flight. One minion in flight is enough to stop the push on both.
  b->getaicontroller()->aicontroller::changestate("counterflylongfront");
  stepped(a)->move(D3DXVECTOR3(0, 0, 0), 0);
  stepped(b)->move(D3DXVECTOR3(0, 0, 0), 0);
  EXPECT_EQ(a->velocity, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(b->velocity, D3DXVECTOR3(0, 0, 0));
}

TEST_F(MinionController, WaitsAndCirclesWhileTheAttackSlotIsTakenAndAttacksOnceItIsFree) {
  combatparams.maxattackants = 1;
  placeheroine(D3DXVECTOR3(0, 0, 0));
  Minion* first = spawn(D3DXVECTOR3(-20, 0, -20));
  // Takes the single attack slot; the change reports to the census, which is how the other minion
  // learns that it is taken.
  first->changestate("gotoattack");
  Minion* second = spawnstepped(D3DXVECTOR3(-9, 0, 0), pi / 2);  // facing her from 9 away
  aic_steppedminion* c = stepped(second);
  c->attackhub();
  EXPECT_EQ(second->getstate(), "gotowait");
  // The wait state lasts one update and then picks a side to circle on; either side is accepted.
  second->update(frametime);
  const std::string orbit = second->getstate();
  ASSERT_TRUE(orbit == "orbitleft" || orbit == "orbitright") << orbit;
  EXPECT_FLOAT_EQ(c->orbittravelled, 0);
  EXPECT_NEAR(c->orbittarget, census.orbitangle(second->getid()), 1e-6);
  // Alone in front of her, its own place in the cone does not lengthen the orbit.
  second->setposition(D3DXVECTOR3(-3, 0, 0), pi / 2, false, false);
  first->setposition(D3DXVECTOR3(-20, 0, -20), 0, false, false);
  // Kept to show that the next update travels along the orbit without moving its end.
  const float target = c->orbittarget;
  second->getaicontroller()->update(frametime);
  EXPECT_FLOAT_EQ(c->orbittarget, target);
  EXPECT_GT(c->orbittravelled, 0);
  EXPECT_FALSE(std::isnan(second->velocity.x));
  EXPECT_EQ(second->getstate(), orbit) << "the slot is still taken";
  // Gives the slot back by leaving gotoattack, and the other minion takes it in its next update.
  first->changestate("combatidle");
  second->getaicontroller()->update(frametime);
  EXPECT_EQ(second->getstate(), "gotoattack");
}

TEST_F(MinionController, TheMinionThatTakesTheSlotAmongTwoEngagedWaitsNext) {
  combatparams.maxattackants = 1;
  placeheroine(D3DXVECTOR3(0, 0, 0));
  Minion* other = spawn(D3DXVECTOR3(-20, 0, -20));
  // The base class's change sets up the engaged state without running the attack decisions of the
  // minion's own override.
  other->getaicontroller()->aicontroller::changestate("chaseplayer");
  Minion* taker = spawnstepped(D3DXVECTOR3(0, 0, 3), pi);
  taker->getaicontroller()->aicontroller::changestate("combatidle");
  stepped(taker)->attackhub();
  EXPECT_EQ(taker->getstate(), "gotoattack");
  // Taking the slot while another minion is engaged leaves a mark that makes this one give way the
  // next time.
  EXPECT_TRUE(stepped(taker)->waitnext);
  taker->getaicontroller()->aicontroller::changestate("combatidle");
  // The qualified call above skips the minion's own change and its report, so the census is told
  // by hand that the slot is free.
  census.update(taker->getid(), taker->position, taker->yaw, "combatidle");
  stepped(taker)->attackhub();
  // The slot is free, yet the minion waits because of the mark. The mark is used up by this, so it
  // gives way once.
  EXPECT_EQ(taker->getstate(), "gotowait");
  EXPECT_FALSE(stepped(taker)->waitnext);
}

TEST_F(MinionController, AMinionWithoutAPathIdlesInsteadOfWanderingAndSearchesOnAPathOfItsOwn) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  aic_minion* c = controllerof(minion);
  for (const char* roam : {"wander", "rest"}) {
    minion->changestate(roam);
    minion->currentmodel->getmixer()->updateAnimation(30);  // the rest has ended
    minion->update(frametime);
    EXPECT_EQ(minion->getstate(), "idle") << roam;
  }
  // Wandering and resting must not have made a path, or the check after the search would prove
  // nothing.
  ASSERT_EQ(c->getpath(), nullptr);
  placeheroine(D3DXVECTOR3(10, 0, 10));
  minion->changestate("seekburiedplayer");
  ASSERT_NE(c->getpath(), nullptr);
  const D3DXVECTOR3 point = c->getpath()->getcurrentknot();
  // The search point lies around her and not around the minion: with her at 10 on both axes, 5 to
  // 14 is an offset of -5 to +4.
  EXPECT_GE(point.x, 5);
  EXPECT_LE(point.x, 14);
  EXPECT_GE(point.z, 5);
  EXPECT_LE(point.z, 14);
  EXPECT_FLOAT_EQ(point.y, 0);
  // The length of the search is in milliseconds, from 4000 up to but not including 8000.
  EXPECT_GE(c->searchduration, 4000);
  EXPECT_LT(c->searchduration, 8000);
}

TEST_F(MinionController, AFlightTakesTheBodyOutAndTheRoomCentreAlongAndLeavingItGivesBothBack) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  // Counted with the minion's body in place; the checks below compare against this number.
  const int bodies = world.dynamicsworld->getNumCollisionObjects();
  world.roomcenter = D3DXVECTOR3(7, 7, 7);
  minion->changestate("counterflylongfront");
  EXPECT_EQ(world.roomcenter, minion->position);
  // The old centre is kept in the world, so that leaving the flight can put it back.
  EXPECT_EQ(world.savedroomcenter, D3DXVECTOR3(7, 7, 7));
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), bodies - 1);
  minion->changestate("idle");
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), bodies);
  EXPECT_EQ(world.roomcenter, D3DXVECTOR3(7, 7, 7));
  // Put back once, as a collision object of group 2 meeting every group but 2.
  minion->changestate("counterflyshortback");
  // The flight has already taken the body out, so this second removal must change nothing: the
  // count is one lower, not two.
  minion->removebodyfromphysics();
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), bodies - 1);
  minion->changestate("getup");
  // Leaving the flight for getup has put the body back, so this call must not add it a second
  // time. ~2 sets each bit except the one worth 2, so minions do not meet one another.
  minion->addbodytophysics(2, ~2, false);
  ASSERT_TRUE(minion->bodyinphysics());
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), bodies);
  EXPECT_EQ(minion->body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
  EXPECT_EQ(minion->body->getBroadphaseHandle()->m_collisionFilterMask, ~2);
}

}  // namespace
