/*
 * Loads and unloads levels through the shared WorldTest fixture and checks what the world and the
 * manager singletons hold afterwards. Data the load itself must pick up, such as trigger boxes,
 * trackers and the seed, is set before load() or loadbare() is called. Spawn points and sorted
 * objects are added after it, and the matching step, such as spawnminions or buildlevellists, is
 * then run by hand. The managers are singletons, so the world sees what a test puts into them
 * without being handed it.
 */
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "core/crand.h"
#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "render/hudmanager.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"
#include "world/tracker.h"

namespace {

class LevelLoad : public WorldTest {
 protected:
  // Starts a fresh trace: names reported through world.ontrace are appended in call order. It has
  // to run before the load under test, as earlier calls are not recorded. The hook stays installed
  // when calls is cleared later.
  void record() {
    calls.clear();
    world.ontrace = [this](const char* call) { calls.push_back(call); };
  }
  std::vector<std::string> calls;

  // The world's list holds the raw pointer and the unload deletes the points, so a returned
  // pointer is dead after unloadlevel(). A point's place in the list is also the index spawnminion
  // takes, so the order of calls matters.
  TSpawnPoint* addspawn(const std::string& name, D3DXVECTOR3 position, float yaw) {
    auto* spawn = new TSpawnPoint();
    spawn->name = name;
    spawn->position = position;
    spawn->yaw = yaw;
    world.spawnpoints.push_back(spawn);
    return spawn;
  }
};

}  // namespace

TEST_F(LevelLoad, LoadsAndUnloadsInTheFixedOrder) {
  record();
  load(1);
  // Whole vectors are compared, so a missing, extra, repeated or swapped step fails. The level
  // lists come before addlevelbodies because that step adds the bodies of the listed objects.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "srand", "CGameWorld::init", "TParticleManager::load", "CScriptManager::init",
                       "TLightManager::load", "CSceneManager::load", "CWeaponManager::load", "CameraManager::init",
                       "CConsole::init", "CSoundManager::load", "CHudManager::load", "Player::init",
                       "CGameWorld::buildlevellists", "LogicBox::reset", "CGameWorld::addlevelbodies",
                       "TParticleSystem::lessbyname"}));
  // Drops the names but not the hook, so the next comparison sees the unload alone.
  calls.clear();
  world.unloadlevel();
  // Bodies leave the physics world before their owners are deleted, and the physics goes last. A
  // body freed while still in the world would leave Bullet holding a dangling pointer.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "remove bodies", "delete heroine", "CTextureManager::releaseall", "CMeshManager::releaseall",
                       "CScriptManager::clear", "CWeaponManager::clear", "CSceneManager::clear", "CameraManager::clear",
                       "CSoundManager::shutdown", "AnimationLoader::reset", "CCoreModelManager::releaseall",
                       "CHudManager::clear", "CCombatCensus::clear", "delete minions and spawn points",
                       "CConsole::clear", "TParticleManager::clear", "TLightManager::clear", "delete grids",
                       "delete physics"}));
  EXPECT_FALSE(world.isloaded());
  EXPECT_EQ(world.heroine, nullptr);
}

TEST_F(LevelLoad, BuildsThePhysicsWorldTheLevelNeeds) {
  load(1);
  ASSERT_NE(world.dynamicsworld, nullptr);
  btVector3 gravity = world.dynamicsworld->getGravity();
  EXPECT_FLOAT_EQ(gravity.x(), 0);
  EXPECT_FLOAT_EQ(gravity.y(), -9.8f);
  EXPECT_FLOAT_EQ(gravity.z(), 0);
  // The cast gives null for any other kind of broadphase, and the assertion then ends the test
  // before the pointer is used.
  auto* sweep = dynamic_cast<btAxisSweep3*>(world.broadphase);
  ASSERT_NE(sweep, nullptr);
  btVector3 low, high;
  sweep->getBroadphaseAabb(low, high);
  EXPECT_FLOAT_EQ(low.x(), -1000);
  EXPECT_FLOAT_EQ(high.z(), 1000);
  EXPECT_EQ(world.dynamicsworld->getDebugDrawer(), &world.debugdrawer);
  EXPECT_EQ(world.debugdrawer.getDebugMode(), 0);
  // Bullet keeps this callback in one global for the whole process, not in the world object.
  EXPECT_NE(gContactAddedCallback, nullptr);
  // The heroine stands at the origin with her character body in the world.
  ASSERT_NE(world.heroine, nullptr);
  EXPECT_EQ(world.heroine->position, D3DXVECTOR3(0, 0, 0));
  ASSERT_NE(world.heroine->body, nullptr);
  EXPECT_TRUE(world.heroine->body->getCollisionFlags() & btCollisionObject::CF_CHARACTER_OBJECT);
  // Group 32 is Bullet's character filter, and mask 39 is 32 + 4 + 2 + 1: character, kinematic,
  // static and default bodies. Bullet's default filter pairs two bodies only if each one's group
  // is in the other's mask, so both sides have to agree.
  EXPECT_EQ(world.heroine->body->getBroadphaseHandle()->m_collisionFilterGroup, 32);
  EXPECT_EQ(world.heroine->body->getBroadphaseHandle()->m_collisionFilterMask, 39);
  // Her capsule stands on the floor at her feet.
  EXPECT_EQ(world.heroine->body->getWorldTransform().getOrigin(), btVector3(0, 0.85f, 0));
}

TEST_F(LevelLoad, StartsFromTheDefaultLookAndSwitches) {
  load(1);
  // Moves three settings off their defaults in the first level, so a value carried over into the
  // second load shows: a glow distance of 2 must be back at 8.
  world.tuning.fogcolor = D3DXVECTOR3(1, 1, 1);
  world.glowdistance = 2;
  world.statsenabled = false;
  world.unloadlevel();
  load(2);
  EXPECT_EQ(world.tuning.fogcolor, D3DXVECTOR3(0.45f, 0.3f, 0.2f));
  EXPECT_FLOAT_EQ(world.tuning.glowopacity, 2.25f);
  EXPECT_FLOAT_EQ(world.tuning.bloomintensity[3], 2.0f);
  EXPECT_FLOAT_EQ(world.glowdistance, 8.0f);
  EXPECT_FLOAT_EQ(world.levelclock, 0);
  EXPECT_EQ(world.effect, nullptr);
  EXPECT_FALSE(world.enemiesenabled);
  EXPECT_TRUE(world.shadersenabled && world.statsenabled && world.collisionwalls);
  EXPECT_EQ(world.kills, 0);
}

TEST_F(LevelLoad, SavesTheLevelAtTheOriginFacingAQuarterTurn) {
  // Nothing here asks for a save: the load itself fills the save game and writes the file.
  load(4);
  EXPECT_EQ(world.savegame.getlevel(), 4);
  EXPECT_EQ(world.savegame.getposition(), D3DXVECTOR3(0, 0, 0));
  EXPECT_FLOAT_EQ(world.savegame.getyaw(), 1.5707964f);
  EXPECT_FLOAT_EQ(world.savegame.getlife(), 100);
  EXPECT_FLOAT_EQ(world.savegame.getspecial(), 100);
  EXPECT_EQ(world.savegame.getcamera(), 0);
  // Reads the file back from disk, so a save that exists only in memory fails.
  std::ifstream file(savepath);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("<savegame level=\"4\">"), std::string::npos) << text.str();
}

TEST_F(LevelLoad, SeedsTheGeneratorFromTheSeam) {
  // Has to be set before the load, which seeds the generator as its first traced step.
  seed = 77;
  loadbare();
  int next = crand();  // nothing draws at a load without spawn points
  // Restarts the sequence, so the number after the load had to be drawn first. If the load drew
  // one number itself, next would be the second of the sequence and the two would differ.
  csrand(77);
  EXPECT_EQ(crand(), next);
}

TEST_F(LevelLoad, ResetsAndSwitchesOnEveryTriggerBox) {
  CScriptManager& scripts = CScriptManager::getinstance();
  auto* box = new LogicBox();
  box->name = "door";
  // Starts switched off, so the check after the load passes only if the load switched it on.
  box->active = false;
  scripts.triggers["door"] = box;
  load(1);
  EXPECT_TRUE(box->active);
  EXPECT_TRUE(box->onstay);
  // With lastinside true, a heroine standing outside the box makes its first update report that
  // she left.
  EXPECT_TRUE(box->lastinside);
  EXPECT_EQ(box->id, -1);
  // The box is listed beside the scene's own.
  EXPECT_EQ(std::count(world.triggers.begin(), world.triggers.end(), box), 1);
}

TEST_F(LevelLoad, SpawnsNamedMinionsWhereTheSpawnPointsSay) {
  loadbare();
  TSpawnPoint* plain = addspawn("a", D3DXVECTOR3(1, 2, 3), 0.5f);
  TSpawnPoint* held = addspawn("b", D3DXVECTOR3(4, 0, 0), 0);
  // Keeps this point out of spawnminions(), though not out of a direct spawnminion() call.
  held->noinit = true;
  TSpawnPoint* statue = addspawn("c", D3DXVECTOR3(0, 0, 9), 0);
  statue->dispen = true;
  statue->boss = true;
  world.spawnminions();
  // Three points give two minions, as the held one is skipped. Names and indices count minions,
  // not points: the third point, "c", becomes minion1.
  ASSERT_EQ(world.minions.size(), 2u);
  EXPECT_EQ(world.minions[0]->name, "minion0");
  EXPECT_EQ(world.minions[1]->name, "minion1");
  EXPECT_EQ(world.minions[0]->position, D3DXVECTOR3(1, 2, 3));
  EXPECT_FLOAT_EQ(world.minions[0]->yaw, 0.5f);
  EXPECT_FLOAT_EQ(world.minions[0]->spawnyaw, 0.5f);
  EXPECT_EQ(plain->minions, std::vector<Minion*>{world.minions[0]});
  EXPECT_TRUE(held->minions.empty());
  EXPECT_TRUE(world.minions[1]->boss);
  EXPECT_EQ(world.minions[1]->getstate(), "statue");
  ASSERT_NE(world.minions[1]->currentmodel, nullptr);
  EXPECT_EQ(world.minions[1]->currentmodel->getskin(), "statue");

  // A held-back point still spawns during play, its minion's body in the world.
  int index = world.spawnminion(1);
  // The argument is an index into the spawn points, the result an index into the minions: point 1
  // ("b") gives minion 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(world.minions[2]->name, "minion2");
  EXPECT_EQ(held->minions.size(), 1u);
  ASSERT_NE(world.minions[2]->body, nullptr);
  EXPECT_EQ(world.minions[2]->body->getBroadphaseHandle()->m_collisionFilterGroup, 32);
  // With 32 alone a minion pairs with characters but not with static level bodies, unlike the
  // heroine with her 39.
  EXPECT_EQ(world.minions[2]->body->getBroadphaseHandle()->m_collisionFilterMask, 32);

  TSpawnPoint stranger;
  stranger.name = "nowhere";
  // No listed point has this name, so nothing is spawned and the result is 2, the index of the
  // last minion already there. Only the size check below shows that none was added.
  EXPECT_EQ(world.spawnminionbyname(&stranger), 2);
  EXPECT_EQ(world.minions.size(), 3u);
  TSpawnPoint samename;
  samename.name = "a";
  // The lookup goes by name: this point is a local outside the world's list, and the new minion is
  // recorded at the listed point "a", which then has two.
  EXPECT_EQ(world.spawnminionbyname(&samename), 3);
  EXPECT_EQ(plain->minions.size(), 2u);

  // Numbers start again at the next load.
  world.unloadlevel();
  loadbare();
  addspawn("a", D3DXVECTOR3(0, 0, 0), 0);
  world.spawnminions();
  EXPECT_EQ(world.minions[0]->name, "minion0");
}

TEST_F(LevelLoad, PatrolPathsAreCopiesStartedAtARandomKnot) {
  CScriptManager& scripts = CScriptManager::getinstance();
  auto* two = new TTracker("two");
  two->addknot(D3DXVECTOR3(0, 0, 0));
  two->addknot(D3DXVECTOR3(1, 0, 0));
  scripts.trackers["two"] = two;
  auto* five = new TTracker("five");
  for (int i = 0; i < 5; ++i) five->addknot(D3DXVECTOR3(static_cast<float>(i), 0, 0));
  scripts.trackers["five"] = five;
  loadbare();
  std::set<int> starts;
  // The pairs alternate, so of minions 0 to 79 the even ones walk "five" and the odd ones "two".
  // The point added after the loop becomes minion 80.
  for (int i = 0; i < 40; ++i) {
    addspawn("p", D3DXVECTOR3(0, 0, 0), 0)->tracker = "five";
    addspawn("q", D3DXVECTOR3(0, 0, 0), 0)->tracker = "two";
  }
  addspawn("r", D3DXVECTOR3(0, 0, 0), 0)->tracker = "missing";
  world.spawnminions();
  for (size_t i = 0; i < 80; ++i) {
    // The cast is unchecked and relies on spawned minions having an aic_minion as their
    // controller.
    auto* controller = static_cast<aic_minion*>(world.minions[i]->getaicontroller());
    TTracker* path = controller->getpath();
    ASSERT_NE(path, nullptr);
    ASSERT_NE(path, i % 2 ? two : five);  // a copy of its own
    // The controller takes the first knot after the random start.
    if (i % 2) {
      // The index lies between 0 and the knot count minus 2: always 0 for two knots, 0 to 3 for
      // five.
      EXPECT_EQ(path->getcurrentindex(), 0);
      EXPECT_EQ(path->getknotcount(), 2);
    } else {
      starts.insert(path->getcurrentindex());
      // The last knot is never the current one here, yet it is present, so the copy holds the
      // whole path and not just a part.
      EXPECT_EQ(path->getknot(4), D3DXVECTOR3(4, 0, 0));
    }
  }
  // Fails both when one of the four values never turns up and when a 4 does. If the draws are
  // even, 40 of them miss some value about 4 times in 100,000.
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2, 3}));
  auto* pathless = static_cast<aic_minion*>(world.minions[80]->getaicontroller());
  // An unknown tracker name does not stop the spawn; the minion just has no path.
  EXPECT_EQ(pathless->getpath(), nullptr);
}

TEST_F(LevelLoad, ASecondLoadHoldsNothingOfTheFirst) {
  loadbare();
  // The scene's bodies and the heroine's.
  const int levelbodies = world.dynamicsworld->getNumCollisionObjects();
  addspawn("a", D3DXVECTOR3(0, 0, 0), 0);
  world.spawnminions();
  world.addminionbody(0);
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 1);
  world.unloadlevel();
  loadbare();
  EXPECT_TRUE(world.minions.empty());
  EXPECT_TRUE(world.spawnpoints.empty());
  // Only the scene's new bodies and the new heroine's.
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies);
  const btCollisionObjectArray& bodies = world.dynamicsworld->getCollisionObjectArray();
  // The count alone would also match if an old body had stayed and a new one were missing, so the
  // heroine's own body is looked up. findLinearSearch returns the array's size when it finds
  // nothing.
  EXPECT_NE(bodies.findLinearSearch(world.heroine->body), bodies.size());
}

TEST_F(LevelLoad, ListsEveryObjectInTheBucketItIsAnimatedAndDrawnFrom) {
  load(1);
  CSceneManager& scene = CSceneManager::getinstance();
  struct Case {
    bool controllable, glowy, alphatest;
    const char* bucket;
  };
  // Glow wins over alpha test, and alpha test over plain. Static and controllable objects share
  // the alpha-test list but have separate glow and plain lists.
  const Case cases[] = {
      {false, true, true, "static glow"},   {false, false, true, "alpha test"},
      {false, true, false, "static glow"},  {false, false, false, "static plain"},
      {true, true, true, "controllable glow"}, {true, false, true, "alpha test"},
      {true, false, false, "controllable plain"},
  };
  std::vector<TGameObj*> objects;
  for (const Case& c : cases) {
    auto* object = keep(new TGameObj());
    // The maps are keyed by name, so a repeated name would replace an earlier object.
    object->name = "object" + std::to_string(objects.size());
    object->glowy = c.glowy;
    object->alphatest = c.alphatest;
    if (c.controllable) {
      // The copy takes over the name and flags, so they are set on the source first. Only the copy
      // is registered.
      auto* copy = keep(new ControllableObject(*object));
      CScriptManager::getinstance().controllables[copy->name] = copy;
      objects.push_back(copy);
    } else {
      scene.objects[object->name] = object;
      objects.push_back(object);
    }
  }
  // The load built the lists before these objects existed, so they have to be built again.
  world.buildlevellists();
  // Generic because the lists hold different pointer types; the comparison converts a
  // ControllableObject* to its TGameObj base.
  auto in = [](const auto& list, TGameObj* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  for (size_t i = 0; i < objects.size(); ++i) {
    TGameObj* o = objects[i];
    auto* c = dynamic_cast<ControllableObject*>(o);
    // Names the first list that holds the object. The cast above gives null for a static object,
    // so c is tested before the controllable lists are searched.
    std::string found = in(world.staticglow, o) ? "static glow"
                        : in(world.alphatest, o) ? "alpha test"
                        : in(world.staticplain, o) ? "static plain"
                        : c && in(world.controllableglow, c) ? "controllable glow"
                        : c && in(world.controllableplain, c) ? "controllable plain"
                                                              : "none";
    EXPECT_EQ(found, cases[i].bucket) << "object " << i;
    // Besides its drawing bucket, an object belongs to one of two lists: static or controllable.
    EXPECT_EQ(in(world.staticobjects, o), !cases[i].controllable) << "object " << i;
    EXPECT_EQ(c && in(world.controllables, c), cases[i].controllable) << "object " << i;
  }
}
