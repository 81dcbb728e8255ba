// The world's frame: its fixed order, what stands still while the game is
// paused, the fog, corner and glow animation, kill milestones and the removal
// of minions.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <lua.hpp>

#include "core/crand.h"
#include "app/inputmanager.h"
#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "render/hudmanager.h"
#include "render/particlemanager.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"

namespace {

// Fixture that puts minions and glowing objects straight into the lists the frame walks, and keeps
// the names of the traced steps in the order they ran.
class WorldFrame : public WorldTest {
 protected:
  // Call it after the setup, so that what loading traced is dropped and the list holds the
  // following frames alone. Calling it again starts a fresh list.
  void record() {
    calls.clear();
    world.ontrace = [this](const char* call) { calls.push_back(call); };
  }
  // The minion must be in the list before its body is added, because addminionbody is given its
  // index there, the last one. Its number is the count of minions before it.
  Minion* addminion() {
    auto* minion = new Minion(static_cast<int32_t>(world.minions.size()));
    minion->setaicontroller(new aic_minion());
    minion->init();
    world.minions.push_back(minion);
    world.addminionbody(static_cast<int>(world.minions.size()) - 1);
    return minion;
  }
  // The name is built from the current number of scene objects, which keeps names apart as long as
  // none is removed in between. With a base of 0.5 and a jitter of 0.2 a flickering object stays
  // between 0.4 and 0.6.
  TGameObj* glowing(int kind, D3DXVECTOR3 at) {
    auto* object = keep(new TGameObj());
    object->name = "glow" + std::to_string(CSceneManager::getinstance().objects.size());
    object->glowy = true;
    object->glowkind = kind;
    object->baseglowlevel = 0.5f;
    object->glowjitter = 0.2f;
    object->moveandsetyaw(at, 0);
    CSceneManager::getinstance().objects[object->name] = object;
    world.staticglow.push_back(object);
    return object;
  }
  std::vector<std::string> calls;
};

// The trace of one running frame. It is compared as a whole, so a traced step that is added,
// dropped or moved must be changed here too.
const std::vector<std::string> runningframe = {
    "CWeaponManager::update",    "stepSimulation",
    "CameraManager::update",     "CScriptManager::update",
    "Player::updateframe",       "Minion::update",
    "CGameWorld::deletequeuedminions", "CGameWorld::checkkillmilestones",
    "TLightManager::update",     "CGameWorld::updateglow",
    "easing",                    "CHudManager::update",
    "TParticleSystem::step"};

}  // namespace

TEST_F(WorldFrame, RunsItsStepsInTheFixedOrder) {
  loadbare();
  record();
  world.update(0.02f);
  EXPECT_EQ(calls, runningframe);
}

TEST_F(WorldFrame, APauseOrATipStopsTheLevelButNotTheHudOrParticles) {
  loadbare();
  TParticleSystem* smoke = world.particles->createsystem("smoke", "m_vapor", D3DXVECTOR3(0, 0, 0),
                                                         D3DXVECTOR3(0, 0, 0), true, "common");
  // Set once before both rounds: the mouse movement must reach mousedeltas even while the level
  // stands still.
  manager->input->dx = 12;
  // The first round shows the pause alone and the second the tip alone, so either one is proved to
  // be enough to stop the level.
  for (bool tips : {false, true}) {
    CHudManager& hud = CHudManager::getinstance();
    hud.pauseshown = !tips;
    hud.tipsshown = tips;
    EXPECT_FALSE(world.isrunning());
    float clock = world.levelclock;
    // Counted emission, at most one particle a step.
    smoke->clear();
    // Counter, limits and timer are set anew in both rounds, so that the second does not start
    // from what the first emitted.
    smoke->emittedcount = 0;
    smoke->model->limited = true;
    smoke->model->particlelimit = 1000;
    smoke->model->maxparticles = 1;
    smoke->emissiontimer = 0;
    record();
    world.update(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"CHudManager::update", "TParticleSystem::step"}));
    EXPECT_FLOAT_EQ(world.levelclock, clock);
    // The step emitted a particle.
    EXPECT_EQ(smoke->emittedcount, 1);
    EXPECT_EQ(smoke->size(), 1u);
    EXPECT_EQ(world.mousedeltas[0], 12);
  }
  // The last round already left pauseshown false, so hiding the tip is enough to let the level run
  // again.
  CHudManager::getinstance().tipsshown = false;
  EXPECT_TRUE(world.isrunning());
  world.update(0.5f);
  // Exactly one step of 0.5: the two stopped frames added nothing to the clock.
  EXPECT_FLOAT_EQ(world.levelclock, 0.5f);
}

TEST_F(WorldFrame, FogStartStaysBelowTheFogEnd) {
  loadbare();
  world.tuning.fogstart = 200;
  world.tuning.fogend = 150;
  world.update(0.01f);
  // A start at or past the end is pulled to 0.05 below it, here 150 - 0.05. The start of 20 set
  // next is already below the end and stays as it is.
  EXPECT_FLOAT_EQ(world.tuning.fogstart, 149.95f);
  world.tuning.fogstart = 20;
  world.update(0.01f);
  EXPECT_FLOAT_EQ(world.tuning.fogstart, 20);
}

TEST_F(WorldFrame, CornerStrengthJittersAtMostEvery50Ms) {
  loadbare();
  // Run once before the loop so that last holds a value the frame itself has drawn.
  world.update(0.01f);
  int changes = 0;
  float last = world.tuning.cornersstrength;
  for (int i = 0; i < 100; ++i) {
    advance(10);
    world.update(0.01f);
    float now = world.tuning.cornersstrength;
    // The bounds lie 0.045 to either side of 2.2.
    EXPECT_GE(now, 2.155f);
    EXPECT_LE(now, 2.245f);
    if (now != last) ++changes;
    last = now;
  }
  // 1000 ms in steps of 10: a new value only once more than 50 ms have passed.
  EXPECT_LE(changes, 20);
  // In steps of 10 the first reading above 50 ms is 60, which gives about 16 changes in 1000 ms.
  // The lower bound leaves some room below that.
  EXPECT_GE(changes, 15);
}

TEST_F(WorldFrame, ColoursEaseTowardTheirTargetsAndSnap) {
  loadbare();
  // Red and blue move in opposite directions at the same rate: x climbs by 0.05 to 0.5 in the
  // first half second, while z falls by 0.05 to 0.15. The second half second brings x exactly to
  // its target without passing it.
  world.tuning.fogtarget = D3DXVECTOR3(0.55f, 0.3f, 0.1f);
  world.tuning.ambienttarget = D3DXVECTOR3(0.0549f, 0.05f, 0.05f);
  world.update(0.5f);
  EXPECT_NEAR(world.tuning.fogcolor.x, 0.5f, 1e-6);  // 0.1 a second for half a second
  EXPECT_NEAR(world.tuning.fogcolor.z, 0.15f, 1e-6);
  EXPECT_FLOAT_EQ(world.tuning.ambientcolor.x, 0.0549f);  // within 0.005: there at once
  world.update(0.5f);
  EXPECT_FLOAT_EQ(world.tuning.fogcolor.x, 0.55f);
  EXPECT_EQ(world.tuning.glowfogcolor, D3DXVECTOR3(0.9f, 0.8f, 0.6f));
}

TEST_F(WorldFrame, GlowLevelsByKind) {
  loadbare();
  // Kind 2 glows by the heroine's distance, so her position has to be known before the cases are
  // worked out.
  world.heroine->moveandsetyaw(D3DXVECTOR3(10, 0, 10), 0);
  // A fixed clock reading, 1000 ms on from the fixture's start.
  advance(1000);
  float t = static_cast<float>(now());
  struct Case {
    int kind;
    D3DXVECTOR3 at;
    float level;
  };
  // Kind 0 takes the absolute value of its wave and so does not go below 0, while kind 3 keeps the
  // sign and can. Kind 2 fades in a straight line over a reach of 8: at x 14 she is 4 away, and 1
  // - 4 / 8 gives 0.5. Beyond the reach the level stays at 0 and does not turn negative.
  const Case cases[] = {
      {0, {0, 0, 0}, std::fabs(std::sin(t * 0.000588235294117647f)) * 0.8f},
      {3, {0, 0, 0}, std::sin(t * 0.00083333335f) + 0.2f},
      {2, {10, 5, 10}, 1.0f},   // at her position, whatever the height
      {2, {14, 0, 10}, 0.5f},   // half the reach away
      {2, {18, 0, 10}, 0.0f},   // at the reach
      {2, {10, 0, 18.5f}, 0.0f},  // beyond it along z
  };
  std::vector<TGameObj*> objects;
  for (const Case& c : cases) objects.push_back(glowing(c.kind, c.at));
  world.updateglow();
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_NEAR(objects[i]->glowlevel, cases[i].level, 1e-5) << "case " << i;
  // The heroine is in none of the cases, yet the same updateglow call sets her level too.
  EXPECT_NEAR(world.heroine->glowlevel, std::fabs(std::sin(t * 0.00125f)) + 0.2f, 1e-5);
}

TEST_F(WorldFrame, GlowWavesKeepEveryMillisecondHoursIntoTheRunAndAtTheClocksWrap) {
  loadbare();
  TGameObj* sinus = glowing(0, D3DXVECTOR3(0, 0, 0));
  TGameObj* liquid = glowing(3, D3DXVECTOR3(0, 0, 0));
  // Six hours and one millisecond into the run (a reading a float cannot
  // hold), a day and a half, and the last milliseconds before the wrap.
  for (int64_t ms : {int64_t{21600001}, int64_t{129600003}, (int64_t{1} << 32) - 3, (int64_t{1} << 32) - 1}) {
    SCOPED_TRACE(ms);
    // The fixture's clock counts 10000 ticks to the millisecond.
    ticks = ms * 10000;
    world.updateglow();
    // The expected waves are computed in double. A float rounds 21600001 to 21600000, and that
    // lost millisecond can shift the heroine's wave by up to 0.00125, far more than the tolerance
    // of 1e-5.
    const double t = static_cast<double>(ms);
    EXPECT_NEAR(sinus->glowlevel, std::fabs(std::sin(t * 0.000588235294117647)) * 0.8, 1e-5);
    EXPECT_NEAR(liquid->glowlevel, std::sin(t * 0.00083333335) + 0.2, 1e-5);
    EXPECT_NEAR(world.heroine->glowlevel, std::fabs(std::sin(t * 0.00125)) + 0.2, 1e-5);
  }
}

TEST_F(WorldFrame, StillGlowsFlickerOnlyOnStaticObjects) {
  loadbare();
  std::vector<TGameObj*> still;
  for (int kind : {1, 4, 5}) still.push_back(glowing(kind, D3DXVECTOR3(0, 0, 0)));
  TGameObj* source = glowing(1, D3DXVECTOR3(0, 0, 0));
  // The object serves only as a pattern for the lamp. Left in staticglow, it would draw a random
  // number of its own and be lit as a static object.
  world.staticglow.pop_back();
  auto* lamp = keep(new ControllableObject(*source));
  lamp->name = "lamp";
  CScriptManager::getinstance().controllables["lamp"] = lamp;
  world.controllableglow.push_back(lamp);
  Minion* lit = addminion();
  Minion* dark = addminion();
  lit->glowon = true;
  dark->glowon = false;
  // The same seed is set again before the checks, so the draws there repeat those of updateglow.
  // This holds only while updateglow draws once for each of the three static objects, in list
  // order, and draws nothing before them.
  csrand(5);
  world.updateglow();
  csrand(5);
  for (TGameObj* object : still) EXPECT_FLOAT_EQ(object->glowlevel, (crand() / 32767.0f - 0.5f) * 0.2f + 0.5f);
  // The lamp has the same kind and jitter as a static object but stays at its base level. Minions
  // are simply at 1 or 0, by glowon.
  EXPECT_FLOAT_EQ(lamp->glowlevel, 0.5f);
  EXPECT_FLOAT_EQ(lit->glowlevel, 1);
  EXPECT_FLOAT_EQ(dark->glowlevel, 0);
}

TEST_F(WorldFrame, EveryKillMilestoneReachedFiresOnceInOrder) {
  registerflowscreens();
  CScriptManager& scripts = CScriptManager::getinstance();
  struct Case {
    int level;
    std::vector<int> kills;  // the kill count at each frame
    std::string fired;
  };
  // The first row repeats a count of 2, so a frame without a new kill must fire nothing again.
  // Levels 2 and 6 stay silent even at 10 kills, although the chunk defines the functions there as
  // well.
  const Case cases[] = {
      {1, {0, 2, 2, 3}, "1 2 "},  // two kills in one frame
      {3, {10}, "1 2 3 4 "},
      {4, {2, 4, 5}, "1 2 "},
      {5, {2, 5}, "1 2 3 "},
      {2, {1, 3, 10}, ""},
      {6, {1, 3, 10}, ""},
  };
  for (const Case& c : cases) {
    engine.level = c.level;
    // The state name is set by hand so that the change to "engine" starts from the loading screen.
    // The change to "main_menu" at the end of the round leaves the level before the next case
    // enters its own.
    manager->current = "loading";
    manager->changestate("engine");
    // Every milestone function of the level notes its number as it runs.
    std::string chunk = "fired = '' ";
    for (int i = 1; i <= 4; ++i) {
      std::string n = std::to_string(i);
      chunk += "function enemies_killed_" + n + "() fired = fired .. '" + n + " ' return 0 end ";
    }
    // Must run after the level is entered and before its first frame. It also empties fired, so a
    // case does not see the numbers of the one before.
    ASSERT_FALSE(scripts.executestring(chunk));
    for (int k : c.kills) {
      world.kills = k;
      world.update(0.01f);
    }
    lua_State* lua = scripts.getstate();
    lua_getglobal(lua, "fired");
    // The text is copied into a std::string while the value is still on the Lua stack. The pop
    // that follows keeps the stack level from case to case.
    EXPECT_EQ(std::string(lua_tostring(lua, -1)), c.fired) << "level " << c.level;
    lua_pop(lua, 1);
    manager->changestate("main_menu");
  }
}

TEST_F(WorldFrame, AQueuedMinionIsDeletedOnceAndForgotten) {
  loadbare();
  // The level has bodies of its own, so the minions' bodies are counted from this base.
  const int levelbodies = world.dynamicsworld->getNumCollisionObjects();
  auto* spawn = new TSpawnPoint();
  spawn->name = "s";
  world.spawnpoints.push_back(spawn);
  world.spawnminion(0);
  world.spawnminion(0);
  // The pointers are kept because the list shrinks later. After the next update dying points to a
  // deleted minion and must not be used.
  Minion* dying = world.minions[0];
  Minion* living = world.minions[1];
  world.removeminion(dying, true);
  // Asking twice must count one kill and delete once. Until the next frame the minion's body stays
  // in the physics world, hence the base plus 2.
  world.removeminion(dying, true);
  EXPECT_EQ(world.kills, 1);
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 2);
  world.update(0.01f);
  // The frame takes the minion out of the world's list and out of its spawn point's list, so
  // neither keeps a pointer to it.
  EXPECT_EQ(world.minions, std::vector<Minion*>{living});
  EXPECT_EQ(spawn->minions, std::vector<Minion*>{living});
  EXPECT_TRUE(world.removalqueue.empty());
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 1);
  // Removal without a kill, as a minion that falls out of the level.
  world.removeminion(living, false);
  world.update(0.01f);
  EXPECT_EQ(world.kills, 1);
  EXPECT_TRUE(world.minions.empty());
}
