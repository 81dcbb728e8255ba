// The heroine's agent in a loaded level: her bodies and forms, her impacts
// with their 1500 ms window, the clamps of her gauges, the platform that
// carries her, her root motion, the teleport search and her revival.
#include "characters/player.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "characters/kinematiccharactercontroller.h"
#include "platform/testing/recording.h"
#include "render/particlesystem.h"
#include "scripting/console.h"
#include "scripting/luabinding.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"

namespace {

// Runs each test in a loaded level with its heroine. Bodies made through object() are noted in two
// lists: added, which TearDown uses to take them out of the physics world, and shapes, which owns
// the collision shapes and outlives that removal because members are destroyed after TearDown.
class Heroine : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    her = world.heroine;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it again.
    ASSERT_NE(her, nullptr);
  }
  void TearDown() override {
    // The bodies and the teleport list go first, while the world and the kept objects they point
    // to still exist. The script manager is a singleton, so a spot left in its list would be seen
    // by the next test.
    for (btCollisionObject* body : added) world.dynamicsworld->removeCollisionObject(body);
    CScriptManager::getinstance().teleports.clear();
    WorldTest::TearDown();
  }

  // Bullet clears this handle when a body leaves the world, so a null result is how the tests see
  // that a body is not in it.
  btBroadphaseProxy* proxy(btCollisionObject* body) const { return body->getBroadphaseHandle(); }

  // A level object with a box body of the half extents at centre, in the
  // physics world with the group; kept until the end of the test.
  TGameObj* object(const D3DXVECTOR3& centre, const btVector3& half, int group, int flags) {
    auto* o = keep(new TGameObj());
    o->moveandsetyaw(centre, 0);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(centre.x, centre.y, centre.z));
    // A Bullet body does not own its shape, so the shape is kept here for as long as the body may
    // use it.
    shapes.push_back(std::make_unique<btBoxShape>(half));
    btRigidBody* body = world.createrigidbody(0, pose, shapes.back().get());
    body->setCollisionFlags(body->getCollisionFlags() | flags);
    o->setbody(body);
    // The mask 32 is the group her own bodies are in, so these objects collide with her and not
    // with each other. The flags were joined to the body's existing ones before this, so they are
    // in force from the start.
    world.dynamicsworld->addCollisionObject(body, group, 32);
    added.push_back(body);
    return o;
  }

  Player* her = nullptr;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<btCollisionObject*> added;
};

}  // namespace

TEST_F(Heroine, InitMakesHerWalkingBodyControllerAndTuning) {
  auto* ghost = btGhostObject::upcast(her->body);
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->getCollisionFlags() & btCollisionObject::CF_CHARACTER_OBJECT);
  EXPECT_EQ(ghost->getUserPointer(), static_cast<GameAgent*>(her));
  EXPECT_EQ(proxy(ghost)->m_collisionFilterGroup, 32);
  // 39 is 32 + 4 + 2 + 1. Her buried body uses 35, which lacks the 4, and the walking body also
  // has 35 once she has been buried and come back.
  EXPECT_EQ(proxy(ghost)->m_collisionFilterMask, 39);
  EXPECT_FLOAT_EQ(her->bodycentreheight(), 0.85f);
  EXPECT_FLOAT_EQ(her->radius, 0.85f);
  EXPECT_FLOAT_EQ(her->teleportdistance, 1.25f);
  EXPECT_FLOAT_EQ(her->desiredyaw, 1.5707964f);
  EXPECT_TRUE(her->walking);
  EXPECT_TRUE(her->glowon);
  EXPECT_EQ(her->getstate(), "idle");
  EXPECT_EQ(her->currentmodel, her->primarymodel.get());
  EXPECT_EQ(her->currentcoremodel->getname(), "Ketrel");
  EXPECT_EQ(her->buriedcoremodel->getname(), "Ketrel_flower");
  // An assertion, because the lines below index the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(her->combos.size(), 3u);
  EXPECT_EQ(her->combos[1].mid, "combo2_mid");
  EXPECT_FLOAT_EQ(her->combos[1].damage, 15);
  EXPECT_FLOAT_EQ(her->combos[2].range, 5);
  EXPECT_FLOAT_EQ(her->combos[2].halfangle, 3.1415927f);
  // Her effects: the two shield rows are one system; the circles turn about y.
  EXPECT_EQ(her->effect(EFFECT_KICKSHIELDL), her->effect(EFFECT_KICKSHIELDR));
  EXPECT_EQ(her->footstepeffect, her->effect(EFFECT_FOOTSTEPS));
  EXPECT_EQ(her->geteffect("Ketrel_powerdown"), her->effect(EFFECT_POWERDOWN));
  EXPECT_EQ(her->effect(EFFECT_LANDING)->axis, D3DXVECTOR3(0, 1, 0));
  for (int e = 0; e < EFFECT_COUNT; ++e) {
    ASSERT_NE(her->effect(static_cast<TPlayerEffect>(e)), nullptr) << e;
    EXPECT_FALSE(her->effect(static_cast<TPlayerEffect>(e))->emitting) << e;
  }
}

TEST_F(Heroine, HerFormsSwapBodiesAndModels) {
  btCollisionObject* ghost = her->body;
  her->syncbody(D3DXVECTOR3(3, 1, 2), 0, false, false);
  her->toburiedform();
  btCollisionObject* buried = her->body;
  EXPECT_NE(buried, ghost);
  // The walking body has left the world and the buried one has taken its place, so one of the two
  // is present at a time. The pose is handed over in the change: the new body starts at the (3, 1,
  // 2) given to the old one.
  EXPECT_EQ(proxy(ghost), nullptr);
  ASSERT_NE(proxy(buried), nullptr);
  EXPECT_EQ(proxy(buried)->m_collisionFilterGroup, 32);
  EXPECT_EQ(proxy(buried)->m_collisionFilterMask, 35);
  EXPECT_EQ(buried->getWorldTransform().getOrigin(), btVector3(3, 1, 2));
  EXPECT_FLOAT_EQ(her->bodycentreheight(), 0.3f);
  EXPECT_EQ(her->currentmodel, her->buriedmodel.get());
  // Underground the character controller is out of the world: nothing moves the body.
  her->getcharactercontroller()->setVelocityForTimeInterval(btVector3(10, 0, 0), 1);
  // Runs one fixed step of 1/60 with a velocity pending in the controller, which would show if the
  // controller were still being stepped.
  world.dynamicsworld->stepSimulation(1.0f / 60, 7, 1.0f / 60);
  EXPECT_EQ(buried->getWorldTransform().getOrigin(), btVector3(3, 1, 2));

  // Moves the buried body alone, so that the two bodies disagree: the walking one was left at x =
  // 3. Finding it at x = 4 afterwards shows that the way back also takes the pose from the body
  // she is leaving.
  buried->getWorldTransform().setOrigin(btVector3(4, 1, 2));
  her->towalkingform();
  EXPECT_EQ(her->body, ghost);
  EXPECT_EQ(proxy(buried), nullptr);
  EXPECT_EQ(proxy(ghost)->m_collisionFilterMask, 35);
  EXPECT_EQ(ghost->getWorldTransform().getOrigin(), btVector3(4, 1, 2));
  EXPECT_EQ(her->currentmodel, her->primarymodel.get());
}

TEST_F(Heroine, ImpactsWithin1500msTakeLifeOnceUnlessTheyKill) {
  // Brings the clock beyond the 1500 ms before the first impact, which has to count.
  advance(2000);
  her->processimpact(10, 1);
  EXPECT_FLOAT_EQ(her->life, 90);
  EXPECT_FLOAT_EQ(her->damageflash, 1);
  advance(1000);
  her->processimpact(10, 1);
  EXPECT_FLOAT_EQ(her->life, 90);
  // 1000 + 501 makes 1501 ms since the impact that took life. The ignored one in between must not
  // restart the window, or only 501 ms would have passed and this impact would be ignored as well.
  advance(501);
  her->processimpact(10, 4);
  EXPECT_FLOAT_EQ(her->life, 80);
  // Flags 2 (death) ignore the window.
  her->processimpact(15, 2);
  EXPECT_FLOAT_EQ(her->life, 65);
  her->die();
  EXPECT_FLOAT_EQ(her->life, 0);
  EXPECT_EQ(her->getstate(), "dead");
  // A dead heroine takes nothing more.
  her->life = 0;
  advance(5000);
  // Used as a marker. The clock is far outside the window and flags 2 would pass it anyway, so if
  // the time is still 0 after the impact, she refused it because she is dead, before the time was
  // noted.
  her->lastdamagetime = 0;
  her->processimpact(10, 2);
  EXPECT_EQ(her->lastdamagetime, 0u);
}

TEST_F(Heroine, LifeAndSpecialStayWithinTheirGauges) {
  TAttackInfo hit;
  hit.attack = "heavy";
  hit.damage = 150;
  // 150 taken from a full life of 100 stops at 0. The hit has no attacker set, which receivehit
  // has to accept.
  her->receivehit(hit);
  EXPECT_FLOAT_EQ(her->life, 0);
  EXPECT_EQ(her->lasthitname, "heavy");
  struct Case {
    float set, life;
  };
  // Both setters clamp to the range 0 to 100, so one expected value serves for the two gauges: 250
  // becomes 100, -5 becomes 0 and 42 is kept.
  for (const Case& c : {Case{250, 100}, Case{-5, 0}, Case{42, 42}}) {
    her->setlife(c.set);
    EXPECT_FLOAT_EQ(her->life, c.life) << c.set;
    her->setspecial(c.set);
    EXPECT_FLOAT_EQ(her->special, c.life) << c.set;
  }
}

TEST_F(Heroine, AGroundHitDigsHerOutWhateverHerState) {
  TGameObj attacker;
  attacker.moveandsetyaw(D3DXVECTOR3(1, 0, 4), 0);
  // A walking state, a buried one, an attack and a teleport in progress: the attack's name alone
  // decides the outcome, and none of these states holds it back.
  for (const char* state : {"idle", "walkburied", "attackmid", "teleporting"}) {
    her->changestate(state);
    TAttackInfo hit;
    hit.attacker = &attacker;
    hit.attack = "ground";
    hit.damage = 1;
    her->receivehit(hit);
    EXPECT_EQ(her->getstate(), "unbury") << state;
    EXPECT_EQ(her->lastattackerposition, D3DXVECTOR3(1, 0, 4));
  }
  TAttackInfo light;
  light.attack = "light";
  // The counterpart to the loop: she is still in "unbury" from the last hit, and a hit with
  // another name sends her to "processimpact" instead.
  her->receivehit(light);
  EXPECT_EQ(her->getstate(), "processimpact");
}

TEST_F(Heroine, DyingBuriedInAnyBuriedStateBringsHerUpFirst) {
  for (const char* state :
       {"idleburied", "walkburied", "backtrack", "nosy", "buryteleport", "teleporting", "unburyteleport", "unbury"}) {
    // Form, walking flag, state and life are all set by hand in each round, since the round before
    // ended with her dying. The state is changed after the form so that it is the one in force
    // when the impact comes.
    her->toburiedform();
    her->walking = false;
    her->changestate(state);
    her->getplayercontroller()->damagedout = 0;
    her->life = 5;
    // Flags 2 are needed here because the clock stands still between the rounds: any impact held
    // to the 1500 ms window would be ignored from the second round on. 10 against a life of 5 is
    // deadly, yet the state becomes "unbury", with damagedout recording that damage forced her
    // out.
    her->processimpact(10, 2);
    EXPECT_FLOAT_EQ(her->life, 0) << state;
    EXPECT_EQ(her->getplayercontroller()->damagedout, 1) << state;
    EXPECT_EQ(her->getstate(), "unbury") << state;
    // Puts the walking body back so that the next round starts its change of form from there.
    her->towalkingform();
    her->walking = true;
  }
}

TEST_F(Heroine, APlatformCarriesHerByItsMoveAndTheArcOfItsTurn) {
  TGameObj platform;
  platform.moveandsetyaw(D3DXVECTOR3(5, 0, 5), 0.7f);
  // Places her 2 m out along the platform's right axis. At the centre the turn would not move her,
  // and the arc would go untested.
  her->setpose(D3DXVECTOR3(5, 0, 5) + 2.0f * platform.right, 0.3f, false, false);
  her->carrymotion(platform, D3DXVECTOR3(0.1f, 0, 0), 0.2f);
  // 2 m from the centre along the platform's right axis, turned by 0.2.
  D3DXVECTOR3 arm = 2.0f * platform.right, turned;
  // Works out the expected move independently of carrymotion: the arm from the centre to her is
  // rotated by the turn, and the difference between the two arms is added to the platform's own
  // move.
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, 0.2f);
  D3DXVec3TransformNormal(&turned, &arm, &turn);
  D3DXVECTOR3 expected = D3DXVECTOR3(0.1f, 0, 0) + turned - arm;
  EXPECT_NEAR(her->carrieddisplacement.x, expected.x, 1e-5f);
  EXPECT_NEAR(her->carrieddisplacement.y, 0, 1e-5f);
  EXPECT_NEAR(her->carrieddisplacement.z, expected.z, 1e-5f);
  EXPECT_FLOAT_EQ(her->carriedyaw, 0.2f);
  D3DXVECTOR3 chord = turned - arm;
  float arc = D3DXVec3Length(&chord);
  // Checks the expectation itself by geometry: the chord of a turn by 0.2 at radius 2 is 2 * 2 *
  // sin(0.1), about 0.399.
  EXPECT_NEAR(arc, 2 * 2 * std::sin(0.1f), 1e-5f);

  D3DXVECTOR3 before = her->position;
  // The two true flags make position and yaw relative, where the other calls with false set them
  // outright. The carried turn is therefore added to her own yaw: 0.3 + 0.2 = 0.5.
  her->syncbody(her->carrieddisplacement, her->carriedyaw, true, true);
  EXPECT_NEAR(her->yaw, 0.5f, 1e-5f);
  D3DXVECTOR3 moved = her->position - before;
  EXPECT_NEAR(moved.x, expected.x, 1e-5f);
  EXPECT_NEAR(moved.z, expected.z, 1e-5f);
}

TEST_F(Heroine, TheGroundProbeFindsAMovingPlatformUnderHer) {
  // The platform's centre is at -0.1 with a half height of 0.1, so its top lies at y = 0, and 0.85
  // puts her body's centre at its standing height above it.
  her->syncbody(D3DXVECTOR3(20, 0.85f, 20), 0, false, false);
  TGameObj* source = object(D3DXVECTOR3(20, -0.1f, 20), btVector3(2, 0.1f, 2), 6,
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  auto* lift = keep(new ControllableObject(*source));
  lift->lastdisplacement = D3DXVECTOR3(0, 0.05f, 0);
  // Without a turn there is no arc to add, so what she is given is the plain 0.05 upwards.
  lift->lastyawchange = 0;
  her->probeground();
  EXPECT_NEAR(her->carrieddisplacement.y, 0.05f, 1e-6f);
  // A still floor carries nothing.
  lift->getbody()->setCollisionFlags(lift->getbody()->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  // The lift still holds its last displacement of 0.05, so the zero comes from the missing
  // kinematic flag. It also shows that each probe replaces the carried displacement instead of
  // keeping the old one.
  her->probeground();
  EXPECT_EQ(her->carrieddisplacement, D3DXVECTOR3(0, 0, 0));
}

TEST_F(Heroine, HerRootMotionTurnsWithHerAndNeverDividesByZero) {
  her->setpose(her->position, 1.5707964f, false, false);
  her->executeaction("idle_run", true);
  her->currentmodel->update(0);
  her->currentmodel->update(0.25f);
  her->velocity = D3DXVECTOR3(0, 0, 0);
  // Root motion is turned into a velocity by dividing by the frame time, which must be the same
  // 0.25 the model was advanced by: 0.15 / 0.25 = 0.6.
  her->applyrootmotion(0.25f);
  // 0.15 forward in 0.25 s, turned to face +x.
  EXPECT_NEAR(her->velocity.x, 0.6f, 0.03f);
  EXPECT_NEAR(her->velocity.z, 0, 0.01f);
  D3DXVECTOR3 kept = her->velocity;
  // With a time of 0 the division has no result, so the velocity is left as it was.
  her->applyrootmotion(0);
  EXPECT_EQ(her->velocity, kept);
}

TEST_F(Heroine, ATeleportSpotCountsOnlyWithinReachWithAPartnerAndEnabled) {
  her->syncbody(D3DXVECTOR3(30, 0.85f, 30), 0, false, false);
  // Creates a spot with its own body, which marks it as a teleport, and enters it in the script
  // manager's list. TearDown empties that list again.
  auto spot = [&](const D3DXVECTOR3& at, int id) {
    TGameObj* s = object(at, btVector3(0.5f, 0.02f, 0.5f), 2, btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    s->response = RESPONSE_TELEPORT;
    s->teleportid = id;
    CScriptManager::getinstance().teleports.push_back(s);
    return s;
  };
  TGameObj* here = spot(D3DXVECTOR3(30, 0.0f, 30), 7);
  TGameObj* lonely = spot(D3DXVECTOR3(40, 0.0f, 40), 8);
  TGameObj* partner = spot(D3DXVECTOR3(60, 0.0f, 60), 7);
  // Spots are paired by an equal teleportid: the two with 7 find each other in either direction,
  // while the one with 8 finds neither them nor itself.
  EXPECT_EQ(her->pairedteleport(here), partner);
  EXPECT_EQ(her->pairedteleport(partner), here);
  EXPECT_EQ(her->pairedteleport(lonely), nullptr);

  struct Case {
    float away;
    bool found;
  };
  // The point lies this far along x from the first spot. The reach of 1.25 is inclusive, so 1.25
  // still counts and 1.3 does not.
  for (const Case& c : {Case{1.0f, true}, Case{1.25f, true}, Case{1.3f, false}}) {
    // Cleared in every round, because a failed search is expected to leave null here and the
    // target of the round before would hide that.
    her->teleporttarget = nullptr;
    EXPECT_EQ(her->findteleport(D3DXVECTOR3(30 + c.away, 0, 30)), c.found) << c.away;
    EXPECT_EQ(her->teleporttarget, c.found ? partner : nullptr) << c.away;
  }
  here->disableteleport();
  // Disabling the spot she is near is enough, although its partner is still enabled and the
  // distance is 0.
  EXPECT_FALSE(her->findteleport(here->position));
  // A spot without a partner is no find.
  her->syncbody(D3DXVECTOR3(40, 0.85f, 40), 0, false, false);
  her->teleporttarget = nullptr;
  EXPECT_FALSE(her->findteleport(lonely->position));
  EXPECT_EQ(her->teleporttarget, nullptr);
}

TEST_F(Heroine, FlashesAndPowerGaugesFadeAtTheirRates) {
  aic_player& c = *her->getplayercontroller();
  struct Case {
    float life, flash, dt, expected;
  };
  // With no life left the flash stays full, and at full life it goes out at once. In between it
  // fades by 2 a second: 1 - 2 * 0.25 = 0.5, and 0.1 - 0.5 is held at 0.
  const Case cases[] = {{0, 0, 0.1f, 1}, {100, 1, 0.1f, 0}, {50, 1, 0.25f, 0.5f}, {50, 0.1f, 0.25f, 0}};
  for (const Case& k : cases) {
    her->life = k.life;
    her->damageflash = k.flash;
    her->updateframe(k.dt);
    EXPECT_FLOAT_EQ(her->damageflash, k.expected) << k.life << " " << k.flash;
  }
  her->refillflash = 1;
  her->updateframe(0.2f);
  // This flash fades more slowly, by 1.75 a second: 1 - 1.75 * 0.2 = 0.65.
  EXPECT_NEAR(her->refillflash, 0.65f, 1e-5f);

  // The boost lasts 20 s, the penalty about 2.86 s; neither goes below 0.
  her->powerupactive = true;
  her->startburiedpowerup();
  her->startburiedpowerdown();
  c.powerupbonus = 7;
  // 600 frames are 10 s, half the life of the boost, so 3.5 of the 7 is left. The penalty has long
  // run out by then and must have stopped at 0.
  for (int i = 0; i < 600; ++i) her->updateframe(1.0f / 60);
  EXPECT_NEAR(c.powerupbonus, 3.5f, 0.01f);
  EXPECT_FLOAT_EQ(c.powerdownpenalty, 0);
  // Together 1210 frames, ten more than the 20 s need, so rounding in the summed steps cannot
  // leave a small rest.
  for (int i = 0; i < 610; ++i) her->updateframe(1.0f / 60);
  EXPECT_FLOAT_EQ(c.powerupbonus, 0);
}

TEST_F(Heroine, RevivalReturnsHerToTheCheckpoint) {
  world.savegame.save(D3DXVECTOR3(3, 0.85f, -2), 0.5f, 60, 100, 0);
  her->life = 0;
  her->changestate("dead");
  // The jump flags and the velocity are spoiled first, so that the checks after revive prove it
  // resets them and does not merely find them in order.
  her->getcharactercontroller()->m_canJump = false;
  her->getcharactercontroller()->m_doubleJumpAllowed = false;
  her->velocity = D3DXVECTOR3(1, 2, 3);
  her->revive();
  EXPECT_EQ(her->getstate(), "idle");
  EXPECT_FLOAT_EQ(her->life, 60);
  EXPECT_EQ(her->position, D3DXVECTOR3(3, 0.85f, -2));
  EXPECT_FLOAT_EQ(her->yaw, 0.5f);
  EXPECT_FLOAT_EQ(her->desiredyaw, 0.5f);
  EXPECT_EQ(her->velocity, D3DXVECTOR3(0, 0, 0));
  EXPECT_TRUE(her->getcharactercontroller()->m_canJump);
  EXPECT_TRUE(her->getcharactercontroller()->m_doubleJumpAllowed);
  EXPECT_FLOAT_EQ(her->damageflash, 1);
}

TEST_F(Heroine, ScriptMethodsReportTheirLines) {
  CConsole& console = CConsole::getinstance();
  // The report lines are kept only while the console is open, and they are cleared after opening
  // so that the indices below begin at this test's first call.
  if (!console.isopen()) console.toggle();
  her->life = 42.5f;
  console.lines.clear();
  EXPECT_FLOAT_EQ(her->getlife(), 42.5f);
  EXPECT_FLOAT_EQ(her->getmaxspecial(), 100);
  EXPECT_EQ(her->getenemieskilled(), 0);
  her->settracker("nowhere", 1);
  her->changetexture("standard");
  her->changetexture("boss_angry");
  // One line for each of the six calls, in call order. The getters report as well, so an extra
  // call to one of them here would shift every index after it.
  ASSERT_EQ(console.lines.size(), 6u);
  EXPECT_EQ(console.lines[0].text, "<OK> Player life level is now 42.500000/100.000000");
  EXPECT_EQ(console.lines[1].text, "<OK> Player max special level is 100.000000");
  EXPECT_EQ(console.lines[2].text, "<OK> Player has killed 0 enemies by now");
  EXPECT_EQ(console.lines[3].text, "<FAILED> Cannot find tracker 'nowhere'");
  EXPECT_FLOAT_EQ(console.lines[3].r, 255);
  EXPECT_EQ(console.lines[4].text, "<OK> This agent already have texture 'standard' assigned");
  EXPECT_EQ(console.lines[5].text, "<OK> Changed texture of this agent to 'boss_angry'");
  EXPECT_EQ(her->currentmodel->getskin(), "boss_angry");
  console.toggle();

  her->activatepowerup();
  EXPECT_FLOAT_EQ(her->getplayercontroller()->buriedspeed, 3.5f * 1.5f);
  her->deactivatepowerup();
  EXPECT_FLOAT_EQ(her->getplayercontroller()->buriedspeed, 3.5f);
  for (const char* state : {"idleburied", "walkburied", "unbury", "backtrack"}) {
    // Nothing here calls toburiedform: changing the state is enough to change the answer of
    // isburied.
    her->changestate(state);
    EXPECT_TRUE(her->isburied()) << state;
  }
  her->changestate("unburying");
  EXPECT_FALSE(her->isburied());
}

TEST_F(Heroine, BonesAreFoundInTheWorldAndUnknownNamesFallBackToHerPosition) {
  her->setpose(D3DXVECTOR3(2, 0, 1), 1.0f, false, false);
  // Poses the skeleton without letting any time pass, so that the bones can be read in the world.
  her->currentmodel->update(0);
  D3DXVECTOR3 head = her->getboneposition("Bip01 Head");
  EXPECT_NEAR(head.y, 1.57f, 0.05f);
  EXPECT_NEAR(head.x, 2, 0.01f);
  EXPECT_EQ(her->getboneposition("no such bone"), her->position);
  // Her right toe is on her right and ahead of her.
  D3DXVECTOR3 toe = her->getboneposition("Bip01 R Toe1") - her->position;
  // Measured along her own axes, so the check does not depend on her yaw of 1.0.
  EXPECT_GT(D3DXVec3Dot(&toe, &her->front), 0.05f);
  EXPECT_GT(D3DXVec3Dot(&toe, &her->right), 0.05f);
  // A name her list lacks plays nothing.
  size_t actions = her->currentmodel->getmixer()->getAnimationActionList().size();
  her->executeaction("no such animation", true);
  her->blendcycle("no such animation");
  EXPECT_EQ(her->currentmodel->getmixer()->getAnimationActionList().size(), actions);
}

TEST_F(Heroine, ScriptsReachEveryMethodOfHerClass) {
  CScriptManager& scripts = CScriptManager::getinstance();
  lua_State* L = scripts.getstate();
  ASSERT_NE(L, nullptr);
  luabind::globals(L)["her"] = her;
  const char* methods[] = {"getstate", "changestate", "changetexture", "getpos", "enableglow", "disableglow",
                           "getlife", "getmaxlife", "getspecial", "getmaxspecial", "setlife", "getenemieskilled",
                           "resetenemieskilled", "settracker", "revive", "activatepowerup", "deactivatepowerup",
                           "setburiedspeed", "setburiedrotspeed", "setpowerupspeed", "setteleportdistance",
                           "isburied"};
  for (const char* m : methods) {
    // Indexing with a dot fetches the method without calling it, so names such as revive can be
    // tested with no effect on her. executestring returns false on success, hence the
    // ASSERT_FALSE.
    std::string chunk = std::string("method = her.") + m;
    ASSERT_FALSE(scripts.executestring(chunk)) << chunk;
    lua_getglobal(L, "method");
    EXPECT_TRUE(lua_isfunction(L, -1)) << m;
    // Each value read from Lua is popped again to leave the stack as it was found.
    lua_pop(L, 1);
  }
  ASSERT_FALSE(scripts.executestring("her:setlife(250) her:setteleportdistance(2) her:setburiedspeed(2) "
                                     "her:changestate('walkburied') buried = her:isburied()"));
  EXPECT_FLOAT_EQ(her->life, 100);
  EXPECT_FLOAT_EQ(her->teleportdistance, 2);
  // The script passes a factor, not a speed: 2 times the base of 3.5 gives 7. Life goes through
  // the same clamp as in C++, so 250 arrives as 100.
  EXPECT_FLOAT_EQ(her->getplayercontroller()->buriedspeed, 7);
  lua_getglobal(L, "buried");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

TEST_F(Heroine, SheIsDrawnOnlyWhenVisibleAndInTheCamerasView) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 64);
  LPD3DXEFFECT effect = testing_createrecordingeffect(device, &log, {{"GBufferSkinTech", 1}});
  world.effect = effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  ASSERT_NE(camera, nullptr);
  // The camera stands at z = -6 and looks towards +z, so the origin is in view and z = -40 is
  // behind it.
  camera->setlookat(D3DXVECTOR3(0, 2, -6), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 1, 0));
  her->glowlevel = 0.4f;
  her->scale = 1.5f;
  struct Case {
    D3DXVECTOR3 at;
    bool visible;
    bool drawn;
  };
  const Case cases[] = {{D3DXVECTOR3(0, 0, 0), true, true},
                        {D3DXVECTOR3(0, 0, 0), false, false},
                        {D3DXVECTOR3(0, 0, -40), true, false}};
  for (const Case& c : cases) {
    her->setpose(c.at, 0, false, false);
    her->visible = c.visible;
    // Emptied after the pose is set, so that any call found afterwards was made by render.
    log.clear();
    her->render();
    EXPECT_EQ(log.count("effect.SetFloat") > 0, c.drawn) << c.at.z << " " << c.visible;
    // Without a draw there is no SetFloat in the log, and the checks below would have nothing to
    // read.
    if (!c.drawn) continue;
    EXPECT_EQ(log.last("effect.SetFloat")->text, "effect.SetFloat character_scale 1.5");
    EXPECT_EQ(log.texts({"effect.SetFloat"}).front(), "effect.SetFloat glow_level 0.4");
  }
  her->visible = true;
  // The world's pointer is cleared before the effect is released, so it never points to a freed
  // object. The effect goes before the device it was made from.
  world.effect = nullptr;
  effect->Release();
  device->Release();
}

TEST_F(Heroine, HerEffectsFollowHerBodyAndBones) {
  her->setpose(D3DXVECTOR3(3, 0, 4), 1.5707964f, false, false);
  // A place she is nowhere near, used as a marker: it stays unchanged if the update leaves the
  // system alone.
  her->effect(EFFECT_WALKBURIED)->origin = D3DXVECTOR3(9, 9, 9);
  her->updateframe(1.0f / 60);
  // Turned a quarter, the kick dust blows against her new front at once.
  D3DXVECTOR3 against = -her->front;
  EXPECT_NEAR(D3DXVec3Dot(&her->effect(EFFECT_KICKRDUST)->direction, &against), 1, 1e-4f);
  EXPECT_EQ(her->effect(EFFECT_KICKRDUST)->origin, her->getboneposition("Bip01 R Toe1"));
  // One system for both shield rows: it ends at the right toe.
  EXPECT_EQ(her->effect(EFFECT_KICKSHIELDL)->origin, her->getboneposition("Bip01 R Toe1"));
  D3DXVECTOR3 landing = her->position - 0.1f * her->up;
  EXPECT_EQ(her->effect(EFFECT_LANDING)->origin, landing);
  // The buried-only systems keep their last place while she walks.
  EXPECT_EQ(her->effect(EFFECT_WALKBURIED)->origin, D3DXVECTOR3(9, 9, 9));
  EXPECT_FALSE(her->effect(EFFECT_TRAIL)->emitting);

  her->toburiedform();
  her->walking = false;
  // The form and the walking flag are both changed by hand before this frame. Now the system
  // marked earlier is placed, 0.4 behind her, so the marker is overwritten.
  her->updateframe(1.0f / 60);
  D3DXVECTOR3 behind = her->position - 0.4f * her->front;
  EXPECT_EQ(her->effect(EFFECT_WALKBURIED)->origin, behind);
  EXPECT_EQ(her->effect(EFFECT_POWERDOWN)->origin, her->getboneposition("Bone02"));
  EXPECT_TRUE(her->effect(EFFECT_TRAIL)->emitting);
  her->activatepowerup();
  her->updateframe(1.0f / 60);
  // The trail belongs to being buried without the power-up: it was emitting a frame earlier, and
  // activating the power-up stops it at the next update.
  EXPECT_FALSE(her->effect(EFFECT_TRAIL)->emitting);
}
