// The minion agent: its names and effects, life, hits and impacts, dying, the
// body through init, the world and a fall, the script methods whose states no
// controller has, and how the update applies the controller's displacement.
#include <cmath>

#include "platform/testing/audio.h"
#include "render/particlemanager.h"
#include "render/particlesystem.h"
#include "tests/characters/minionfixture.h"
#include "tests/support/heardsounds.h"
#include "world/collisiongroups.h"

namespace {

// A controller whose only states push its agent by one unit along x a frame.
class aic_pusher : public aicontroller {
 public:
  // All four names are bound to the same method, so whichever of them the minion is put in, its
  // velocity is set in the same way. The differences the last test measures then come from how the
  // minion treats the state's name. The base init runs before anything is registered.
  void init() override {
    aicontroller::init();
    for (const char* state : {"push", "statue", "processimpact", "dead"}) registerstate(state, &aic_pusher::push);
    changestate("push");
  }
  // The vector is assigned, not added, so repeated frames do not build up speed. No frame time
  // enters it: a minion that keeps the displacement moves a whole unit in one update, not a
  // sixtieth.
  void push() { static_cast<Minion*>(getowner<CEntidad3D>())->velocity = D3DXVECTOR3(1, 0, 0); }
};

using Minions = MinionTest;

TEST_F(Minions, AreNamedByTheirIdAndCarryTheTwentyFourEffectsOfTheTable) {
  // Must be set before spawn, which passes nextid++ to the constructor; the id ends up in the
  // agent's name and in the name of each effect.
  nextid = 7;
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  EXPECT_EQ(minion->name, "minion7");
  // Compares the systems with the suffix table index by index, so both must keep the same order.
  // The assertion on null ends the test before the name is read through the pointer.
  for (size_t i = 0; i < Minion::effectcount; ++i) {
    const TParticleSystem* system = minion->effects[i];
    ASSERT_NE(system, nullptr) << i;
    EXPECT_EQ(system->name, std::string("minion7") + Minion::effectsuffixes()[i]);
    EXPECT_FALSE(system->emitting) << system->name;
  }
  // Literal names at fixed indices pin the order itself. The loop above would still pass if the
  // table and the systems were reordered together, while code that uses a number would then reach
  // another effect.
  EXPECT_EQ(minion->effects[9]->name, "minion7crash_spark");
  ASSERT_NE(minion->effects[0]->model, nullptr);
  EXPECT_EQ(minion->effects[0]->model->type, "m_vapor");
  ASSERT_NE(minion->effects[23]->model, nullptr);
  EXPECT_EQ(minion->effects[23]->model->type, "m_shield2");
  EXPECT_TRUE(minion->glowon);
}

TEST_F(Minions, PlaceTheirEffectsOnTheirBonesEveryFrame) {
  // Before init there are no systems: effect operations skip them.
  Minion bare(3);
  bare.restarteffect("_vapor");
  bare.stopeffect("_death1");
  EXPECT_EQ(bare.effect("_vapor"), nullptr);

  Minion* minion = spawn(D3DXVECTOR3(2, 0, 5), 3.14159265f / 2);  // facing +x
  TParticleSystem* wave = minion->effect("_float_wave");
  // Wipes out any earlier placement, so that the match with the bone further down is evidence of
  // what this update did.
  wave->origin = D3DXVECTOR3(0, 0, 0);
  minion->currentmodel->update(frametime);
  minion->update(frametime);
  // The offsets in the table are along the agent's own axes. With the minion still at (2, 0, 5)
  // and its front along +x, "_hit_ground" is expected 2 units ahead and a quarter up, at (4, 0.25,
  // 5). The bones are read after the update, from the pose it left.
  const D3DXVECTOR3 P = minion->position, F = minion->front, U = minion->up;
  struct Case {
    const char* suffix;
    D3DXVECTOR3 origin;
  };
  const Case cases[] = {
      {"_vapor", minion->getboneposition("Bip03 Neck")},
      {"_hit_punch", minion->getboneposition("Bip03 Spine1") + 1.5f * F},
      {"_hit_ground", P + 2 * F + 0.25f * U},
      {"_hit_ground2", P + 2 * F + 0.15f * U},
      {"_float_magic", minion->getboneposition("minion") - U},
      {"_death1", minion->getboneposition("Bip03 Spine")},
      {"_death5", minion->getboneposition("Bip03 Spine") + 2 * U},
      {"_float_wave", minion->getboneposition("minion")},
  };
  for (const Case& c : cases) {
    const D3DXVECTOR3 at = minion->effect(c.suffix)->origin;
    EXPECT_NEAR(at.x, c.origin.x, 1e-4) << c.suffix;
    EXPECT_NEAR(at.y, c.origin.y, 1e-4) << c.suffix;
    EXPECT_NEAR(at.z, c.origin.z, 1e-4) << c.suffix;
  }
  // The quarter turn makes the front +x, so a unit vector along it shows as x = 1 and a single
  // component is enough to check. The same holds for the up vector and y.
  EXPECT_NEAR(minion->effect("_hit_kick")->direction.x, 1, 1e-4);
  EXPECT_NEAR(minion->effect("_float_magic")->direction.y, 1, 1e-4);
  EXPECT_NEAR(minion->effect("_damage_wall")->axis.x, 1, 1e-4);
  EXPECT_NE(minion->getboneposition("Bip03 Neck"), P) << "the skeleton has the bone";
}

TEST_F(Minions, TakeHitsAndImpactsByTheTableAndTheBossGivesWayToNoneOfThem) {
  testing_recordaudio(true);
  struct Case {
    bool boss;
    float life;
    const char* attack;  // a hit of that name, or null for an impact
    float damage;
    int flags;
    float lifeafter;
    const char* state;
    bool immune;
  };
  // A hit of 30 on a life of 20 ends at 0, not -10, and leaves the minion in "processimpact"
  // rather than "dead". The same impact of 50 takes life with flags 2 but changes nothing with 4
  // or 1. The boss keeps its 100 in both rows, and the immune sound belongs to its hit, not to its
  // impact.
  const Case cases[] = {
      {false, 20, "combo-0", 30, 0, 0, "processimpact", false},
      {false, 40, nullptr, 50, 2, 0, "processimpact", false},
      {false, 40, nullptr, 50, 4, 40, "idle", false},
      {false, 40, nullptr, 50, 1, 40, "idle", false},
      {true, 100, "combo-2", 30, 0, 100, "idle", true},
      {true, 100, nullptr, 50, 2, 100, "idle", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attack ? c.attack : "impact") + " flags " + std::to_string(c.flags));
    Minion* minion = spawn(D3DXVECTOR3(0, 0, 5), 0, nullptr, c.boss);
    minion->setlife(c.life);
    // The sounds heard so far are read and dropped so that the count below covers this case alone.
    // The last row expects no immune sound right after a row that plays one.
    heardsounds();
    if (c.attack) {
      TAttackInfo hit;
      hit.attacker = heroine;
      hit.attack = c.attack;
      hit.damage = c.damage;
      minion->receivehit(hit);
      EXPECT_EQ(minion->lasthit, c.attack);
    } else {
      minion->processimpact(c.damage, c.flags);
    }
    EXPECT_FLOAT_EQ(minion->getlife(), c.lifeafter);
    EXPECT_EQ(minion->getstate(), c.state);
    const std::vector<std::string> heard = heardsounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "play hit_inmune_boss"), c.immune ? 1 : 0);
  }
  testing_recordaudio(false);
  Minion* minion = world.minions[0];
  // Life is clamped from below but not at 100: -5 becomes 0, while 250 is kept. The heroine's
  // setlife differs, as it also cuts 250 down to 100.
  minion->setlife(-5);
  EXPECT_FLOAT_EQ(minion->getlife(), 0);
  minion->setlife(250);
  EXPECT_FLOAT_EQ(minion->getlife(), 250);
}

TEST_F(Minions, DieOnceAndRefuseASecondDeathWithARedLine) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  minion->die();
  EXPECT_FLOAT_EQ(minion->getlife(), 0);
  EXPECT_EQ(minion->getstate(), "dead");
  // Gives the dead minion some life again so that a second death would show: had die run its
  // course once more, the 30 would be back at 0. The exact list of lines below also proves that
  // the refused call brings no second reward.
  minion->setlife(30);
  minion->die();
  EXPECT_FLOAT_EQ(minion->getlife(), 30);
  EXPECT_EQ(minion->getstate(), "dead");
  // Dying rewards the heroine, whose gauge is read through its script getter.
  EXPECT_EQ(consolelines(), (std::vector<std::string>{"<OK> Player special level is now 100.000000/100.000000",
                                                      "<OK> State of this minion has changed to 'dead'",
                                                      "<FAILED> Current minion's state is already 'dead'"}));
  EXPECT_EQ(CConsole::getinstance().lines.back().r, 255);
}

TEST_F(Minions, HaveAStaticSleepingCapsuleThatTheWorldAddsAndAFallThrows) {
  // Built by hand because the fixture's spawn adds the body to the physics world at once, and the
  // checks below need it while it is still outside.
  Minion* minion = new Minion(nextid++);
  minion->setaicontroller(new aic_minion());
  minion->init();
  btRigidBody* body = btRigidBody::upcast(minion->body);
  ASSERT_NE(body, nullptr);
  // 0x11 is Bullet's static flag (1) together with its character flag (16). The fall later leaves
  // the character flag alone, which turns the body into one that the simulation can move.
  EXPECT_EQ(body->getCollisionFlags(), 0x11);
  EXPECT_EQ(body->getActivationState(), ISLAND_SLEEPING);
  EXPECT_FALSE(minion->bodyinphysics());
  EXPECT_FLOAT_EQ(minion->radius, 1.0f);
  // The user pointer is a void pointer, so it has to be read back as the very type it was stored
  // as, here GameAgent. Casting it straight to Minion could give a wrong address if the base does
  // not lie at the start of the object.
  EXPECT_EQ(body->getUserPointer(), static_cast<GameAgent*>(minion));
  minion->setposition(D3DXVECTOR3(2, 0, 3), 0, false, false);
  world.minions.push_back(minion);
  // The argument is an index into world.minions, so the minion has to be in the list before this
  // call.
  world.addminionbody(0);
  ASSERT_TRUE(minion->bodyinphysics());
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, GROUP_CHARACTER);
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, GROUP_CHARACTER);

  placeheroine(D3DXVECTOR3(2, 0, 0));
  // Counted while the body is already in the world, so an equal count after two falls means that
  // each removal was matched by one addition.
  const int bodies = world.dynamicsworld->getNumCollisionObjects();
  minion->startfall();
  minion->startfall();  // a second fall neither adds the body twice nor loses it
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), bodies);
  ASSERT_TRUE(minion->bodyinphysics());
  EXPECT_EQ(body->getCollisionFlags(), btCollisionObject::CF_CHARACTER_OBJECT);
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, GROUP_CHARACTER);
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, GROUP_STATIC | GROUP_KINEMATIC);
  EXPECT_FLOAT_EQ(body->getRestitution(), 2.0f);
  // Away from her (along +z) at 6, lifted by 2.5.
  EXPECT_NEAR(body->getLinearVelocity().x(), 0, 1e-5);
  // She stands at (2, 0, 0) and the minion at (2, 0, 3), so the direction away from her is (0, 0,
  // 1). Scaled by 6 and raised by 2.5, it gives (0, 2.5, 6).
  EXPECT_NEAR(body->getLinearVelocity().y(), 2.5f, 1e-5);
  EXPECT_NEAR(body->getLinearVelocity().z(), 6, 1e-5);
  EXPECT_FLOAT_EQ(body->getCcdMotionThreshold(), 1.0f);
  EXPECT_FLOAT_EQ(body->getCcdSweptSphereRadius(), 0.2f);
  // Thrown, the agent follows its body.
  minion->fallmode = true;
  // The pose is written by hand, with no simulation step, so the new position can come from
  // nothing but the copy made by update. It takes the body's origin as it is: y becomes 5, without
  // taking off the height of the capsule's centre.
  btTransform pose = body->getWorldTransform();
  pose.setOrigin(btVector3(4, 5, 6));
  body->setWorldTransform(pose);
  minion->update(frametime);
  EXPECT_NEAR(minion->position.x, 4, 1e-5);
  EXPECT_NEAR(minion->position.y, 5, 1e-5);
}

TEST_F(Minions, TheBossIsLargerAndHitsHarder) {
  Minion* boss = spawn(D3DXVECTOR3(0, 0, 5), 0, nullptr, true);
  EXPECT_FLOAT_EQ(boss->radius, 1.45f);
  EXPECT_FLOAT_EQ(boss->scale, 1.45f);
  EXPECT_FLOAT_EQ(boss->shortdamage, 15);
  EXPECT_FLOAT_EQ(boss->lightdamage, 15);
  EXPECT_FLOAT_EQ(boss->heavydamage, 25);
  const auto* capsule = static_cast<const btCapsuleShape*>(boss->body->getCollisionShape());
  // The capsule grows with the scale: the ordinary radius of 0.5 times 1.45 is 0.725.
  EXPECT_FLOAT_EQ(capsule->getRadius(), 0.725f);
  // Spawned while the boss is in the same world, to show that the boss's damages belong to it and
  // do not change the values of the others.
  Minion* minion = spawn(D3DXVECTOR3(0, 0, -5));
  EXPECT_FLOAT_EQ(minion->shortdamage, 6);
  EXPECT_FLOAT_EQ(minion->lightdamage, 8);
  EXPECT_FLOAT_EQ(minion->heavydamage, 10);
}

TEST_F(Minions, StandWithTheirCapsuleOnTheFloor) {
  Minion* minion = spawn(D3DXVECTOR3(3, 0, 5));
  // Placed at once, before any update: no body waits at the origin.
  btVector3 centre = minion->body->getWorldTransform().getOrigin();
  EXPECT_NEAR(centre.x(), 3, 1e-4);
  EXPECT_NEAR(centre.y(), 1.0f, 1e-3);  // radius 0.5 plus half of 1.0
  EXPECT_NEAR(centre.z(), 5, 1e-4);
  minion->currentmodel->update(frametime);
  minion->update(frametime);
  centre = minion->body->getWorldTransform().getOrigin();
  // The tolerance is wider than before the update, leaving room for the first animated frame to
  // shift the centre by up to 0.1.
  EXPECT_NEAR(centre.y(), 1.0f, 0.1f);
}

TEST_F(Minions, RefuseScriptStatesThatTheirControllerLacksWithARedLine) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 5));
  minion->wander();
  minion->gotoposition(D3DXVECTOR3(1, 2, 3));
  minion->stareatplayer();
  EXPECT_EQ(minion->getstate(), "idle");
  const std::vector<std::string> lines = consolelines();
  ASSERT_EQ(lines.size(), 3u);
  for (const TConsoleLine& line : CConsole::getinstance().lines) {
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for the prefix. Together with the count of three it means one refusal for each call and no
    // other line.
    EXPECT_EQ(line.text.rfind("<FAILED> ", 0), 0u) << line.text;
    EXPECT_EQ(line.r, 255);
  }
}

TEST_F(Minions, KeepTheControllersDisplacementOnTheNavigationMeshButInAStatue) {
  struct Case {
    const char* state;
    bool wallsliding;
    float moved;
  };
  // The level has no navigation at all: every probe misses.
  const Case cases[] = {{"push", true, 0}, {"statue", true, 1}, {"push", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.wallsliding ? " sliding" : ""));
    auto* minion = new Minion(nextid++);
    minion->setaicontroller(new aic_pusher());
    minion->init();
    minion->setposition(D3DXVECTOR3(0, 0, 5), 0, false, false);
    world.minions.push_back(minion);
    // Comes after init, where the controller registers its states and enters "push" by itself;
    // before that there would be no "statue" to change to.
    minion->changestate(c.state);
    minion->wallsliding = c.wallsliding;
    minion->update(frametime);
    EXPECT_NEAR(minion->position.x, c.moved, 1e-4);
  }
}

}  // namespace
