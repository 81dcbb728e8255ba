// Level 6's minion dispensers on the sample data: holding the statue until the
// boss is awake, releasing it onto the hall floor, waiting, recharging from
// below while fewer than four agents are about, and the held minion that dies
// on the way down.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "characters/minion.h"
#include "mechanisms/aic_dispenser.h"
#include "render/particlesystem.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/spawnpoint.h"

namespace {

// The hall floor's top, where a released minion stands.
constexpr float hallfloor = 12;

class Dispenser : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(6);
    object = CScriptManager::getinstance().getcontroller("dispen00");
    ASSERT_NE(object, nullptr);
    dispenser = dynamic_cast<aic_dispenser*>(object->getcontroller());
    ASSERT_NE(dispenser, nullptr);
    boss = world.minions.front();
    ASSERT_TRUE(boss->boss);
    start = object->position.y;
  }
  // The boss awake in a state that only stands.
  void wakeboss() { boss->changestate("celebratevictory"); }
  // Frames of the dispenser alone, the clock moving along.
  void run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      advance(static_cast<uint32_t>(dt * 1000));
      object->update(dt);
    }
  }
  void rununtil(const std::string& state, int limit = 2000) {
    for (int i = 0; i < limit && object->getstate() != state; ++i) run(1, 0.02f);
    ASSERT_EQ(object->getstate(), state);
  }
  std::string gear(int i) const {
    return CScriptManager::getinstance().getcontroller(i ? "dispen00-gear01" : "dispen00-gear00")->getstate();
  }
  // The last minion made at the spawn point of that name.
  Minion* madeat(const std::string& name) const {
    for (TSpawnPoint* spawn : world.spawnpoints)
      if (spawn->name == name && !spawn->minions.empty()) return spawn->minions.back();
    return nullptr;
  }
  bool smoking() const {
    for (TParticleSystem* effect : dispenser->effects)
      if (effect && effect->emitting) return true;
    return false;
  }

  ControllableObject* object = nullptr;
  aic_dispenser* dispenser = nullptr;
  Minion* boss = nullptr;
  float start = 0;
};

}  // namespace

TEST_F(Dispenser, ItHoldsItsStatueStillUntilTheBossIsAwake) {
  Minion* statue = madeat("dispen00-spawntop");
  ASSERT_NE(statue, nullptr);
  const float statuey = statue->position.y;
  EXPECT_EQ(statue->getstate(), "statue");
  for (const char* asleep : {"disabled", "idle", "wander"}) {
    boss->changestate(asleep);
    run(50, 0.02f);
    EXPECT_EQ(object->getstate(), "holdminion") << asleep;
  }
  EXPECT_FLOAT_EQ(object->position.y, start);
  EXPECT_FLOAT_EQ(statue->position.y, statuey);
  // Nothing is bound before the first release.
  EXPECT_EQ(dispenser->topspawn, nullptr);
  EXPECT_EQ(gear(0), "stopped");
  EXPECT_FALSE(smoking());
  ASSERT_NE(dispenser->effects[2], nullptr);
}

TEST_F(Dispenser, AWokenBossStartsTheCycleOfReleaseWaitAndRecharge) {
  Minion* statue = madeat("dispen00-spawntop");
  ASSERT_NE(statue, nullptr);
  const float statuey = statue->position.y;
  wakeboss();
  run(1, 0.02f);
  ASSERT_EQ(object->getstate(), "liberateminion");
  EXPECT_EQ(dispenser->heldminion(), statue);
  EXPECT_EQ(gear(0), "spinningleft");
  EXPECT_EQ(gear(1), "spinningleft");
  EXPECT_TRUE(smoking());
  // One long frame sinks it exactly 3.7, never further, with the statue on it.
  run(1, 10);
  EXPECT_FLOAT_EQ(object->position.y, start - 3.7f);
  // Its body goes along, so that she can stand on it where it is seen.
  EXPECT_NEAR(object->getbody()->getWorldTransform().getOrigin().y(), start - 3.7f, 1e-4f);
  EXPECT_FLOAT_EQ(statue->position.y, statuey - 3.7f);
  EXPECT_NEAR(statue->position.y, hallfloor, 1e-4f);
  run(1, 0.02f);
  EXPECT_EQ(statue->getstate(), "wakeup");
  EXPECT_EQ(object->getstate(), "wait");
  EXPECT_FALSE(smoking());

  // Not before 2 s; then down to the bottom, where a new statue is made.
  run(90, 0.02f);
  EXPECT_EQ(object->getstate(), "wait");
  const size_t agents = world.minions.size();
  rununtil("rechargeminiondown");
  EXPECT_FALSE(dispenser->usetop);
  rununtil("rechargeminionup");
  EXPECT_NEAR(object->position.y, start - 7.4f, 1e-4f);
  ASSERT_EQ(world.minions.size(), agents + 1);
  Minion* next = dispenser->heldminion();
  ASSERT_EQ(next, world.minions.back());
  EXPECT_EQ(next->getstate(), "statue");
  EXPECT_EQ(next->currentmodel->getskin(), "statue");
  EXPECT_EQ(gear(0), "spinningright");
  // Up again with it to the starting height, then straight into the next release.
  const float madey = next->position.y;
  rununtil("holdminion");
  EXPECT_NEAR(object->position.y, start, 1e-4f);
  EXPECT_NEAR(next->position.y, madey + 7.4f, 1e-4f);
  EXPECT_EQ(gear(0), "stopped");
  run(1, 0.02f);
  EXPECT_EQ(object->getstate(), "liberateminion");
}

TEST_F(Dispenser, WithFourAgentsInTheLevelItWaitsUntilOneIsGone) {
  wakeboss();
  rununtil("wait");
  // The boss, the two statues and one more.
  TSpawnPoint* spare = dispenser->bottomspawn;
  ASSERT_NE(spare, nullptr);
  world.spawnminionbyname(spare);
  ASSERT_EQ(world.minions.size(), 4u);
  run(200, 0.02f);
  EXPECT_EQ(object->getstate(), "wait");
  world.removeminion(world.minions.back(), false);
  world.deletequeuedminions();
  run(1, 0.02f);
  EXPECT_EQ(object->getstate(), "rechargeminiondown");
}

TEST_F(Dispenser, AHeldMinionKilledOnTheWayDownIsNotWokenAndOneRemovedIsNotMoved) {
  Minion* statue = madeat("dispen00-spawntop");
  ASSERT_NE(statue, nullptr);
  wakeboss();
  run(20, 0.02f);
  statue->changestate("dead");
  rununtil("wait");
  EXPECT_EQ(statue->getstate(), "dead");
  // The statue of the other dispenser, removed while its dispenser sinks:
  // the dispenser finds nothing to carry and still goes on.
  ControllableObject* other = CScriptManager::getinstance().getcontroller("dispen01");
  auto* second = static_cast<aic_dispenser*>(other->getcontroller());
  advance(20);
  other->update(0.02f);
  Minion* gone = second->heldminion();
  ASSERT_NE(gone, nullptr);
  world.removeminion(gone, false);
  world.deletequeuedminions();
  EXPECT_EQ(second->heldminion(), nullptr);
  for (int i = 0; i < 400 && other->getstate() != "wait"; ++i) {
    advance(20);
    other->update(0.02f);
  }
  EXPECT_EQ(other->getstate(), "wait");
}

TEST_F(Dispenser, JomboStopsTheSmokeAndEveryMovement) {
  wakeboss();
  run(10, 0.02f);
  ASSERT_TRUE(smoking());
  object->changestate("jombo");
  const float y = object->position.y;
  run(200, 0.02f);
  EXPECT_EQ(object->getstate(), "jombo");
  EXPECT_FALSE(smoking());
  EXPECT_FLOAT_EQ(object->position.y, y);
}

TEST_F(Dispenser, AReleasedMinionStaysOnTheHallFloorWhileTheDispenserSinksOnWithoutIt) {
  Minion* statue = madeat("dispen00-spawntop");
  ASSERT_NE(statue, nullptr);
  wakeboss();
  for (int i = 0; i < 400 && object->getstate() != "wait"; ++i) {
    advance(20);
    world.update(0.02f);
  }
  ASSERT_EQ(object->getstate(), "wait");
  EXPECT_NEAR(statue->position.y, hallfloor, 1e-3f);
  for (int i = 0; i < 200 && object->getstate() != "rechargeminionup"; ++i) {
    advance(20);
    world.update(0.02f);
  }
  EXPECT_EQ(object->getstate(), "rechargeminionup");
  EXPECT_NEAR(statue->position.y, hallfloor, 1e-3f);
  EXPECT_NE(statue->getstate(), "statue");
}
