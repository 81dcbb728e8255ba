// Level 1 of the data set as the world builds it: its placed objects with
// their meshes and bodies, the ground the heroine stands, buries and climbs
// on, the teleport pads, the door and the lever with their parts, its trigger
// boxes, path, spawn points and lights.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "render/lightmanager.h"
#include "render/staticmesh.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/logicbox.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"
#include "world/tracker.h"

namespace {

class LevelOne : public WorldTest {};

// The height a ray straight down at (x, z) meets in the physics world, or NaN.
// The ray is cast as a character: level geometry collides with nothing else.
float groundheight(btDiscreteDynamicsWorld* physics, float x, float z) {
  btVector3 from(x, 50, z), to(x, -50, z);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  hit.m_collisionFilterGroup = btBroadphaseProxy::CharacterFilter;
  physics->rayTest(from, to, hit);
  return hit.hasHit() ? hit.m_hitPointWorld.y() : std::nanf("");
}

TEST_F(LevelOne, EnteringLevelOneBuildsItsObjectsAndPhysicsFromTheSceneFile) {
  load(1);
  CSceneManager& scene = CSceneManager::getinstance();
  EXPECT_TRUE(scene.reports.empty()) << scene.reports.front();
  for (const char* name : {"l1_floor", "crate1", "crate2", "crate3", "l1_step", "l1_ledge_high", "l1_climbwall",
                           "l1_wall_mid_west", "l1_door-gate", "l1_ledge", "l1_pad_a", "l1_pad_b"}) {
    ASSERT_EQ(scene.objects.count(name), 1u) << name;
    TGameObj* object = scene.objects[name];
    ASSERT_NE(object->getmesh()->mesh, nullptr) << name;
    EXPECT_GT(object->getmesh()->mesh->vertexcount(), 0u) << name;
    EXPECT_EQ(object->getmesh()->materialcount, 1) << name;
    ASSERT_NE(object->getbody(), nullptr) << name;
    EXPECT_TRUE(object->isbodyinworld()) << name;
  }
  // crate2's front (row 3 of its world matrix) points to +x, +z.
  EXPECT_NEAR(scene.objects["crate2"]->yaw, 3.14159265f / 4, 1e-4);
  // Objects with a controller leave the scene's map for the script manager's.
  CScriptManager& scripts = CScriptManager::getinstance();
  for (const char* name : {"l1_door", "l1_lever", "l1_door-horgear1", "l1_door-cylinder2", "l1_powerup"}) {
    EXPECT_EQ(scene.objects.count(name), 0u) << name;
    EXPECT_NE(scripts.getcontroller(name), nullptr) << name;
  }

  // The level's geometry stands in the physics world: the floor at 0 under the
  // origin and across both rooms, the crates, step and ledges on it, the ramp.
  EXPECT_NEAR(groundheight(world.dynamicsworld, 0, 0), 0, 1e-3);
  EXPECT_NEAR(groundheight(world.dynamicsworld, 0, 30), 0, 1e-3);
  EXPECT_NEAR(groundheight(world.dynamicsworld, 6, -4), 2, 1e-3);
  EXPECT_NEAR(groundheight(world.dynamicsworld, 14, -6), 5, 1e-3) << "a crate on the big crate";
  EXPECT_NEAR(groundheight(world.dynamicsworld, -10, 4), 2, 1e-3) << "the step";
  EXPECT_NEAR(groundheight(world.dynamicsworld, -10, 10), 4.5f, 1e-3) << "the ledge";
  EXPECT_NEAR(groundheight(world.dynamicsworld, 10, -10), 0.1f, 1e-3) << "a teleport pad";
  EXPECT_NEAR(groundheight(world.dynamicsworld, -10.5f, 34.5f), 2, 1e-3) << "the ledge of the power-up";
  EXPECT_NEAR(groundheight(world.dynamicsworld, -12, 27), 1, 0.05f) << "half way up the ramp";
  EXPECT_NEAR(groundheight(world.dynamicsworld, 12, 20.5f), 5, 1e-3) << "the lintel over the door";
  // Both pads of the pair are teleport spots.
  EXPECT_EQ(scripts.teleports.size(), 2u);

  // Ground for the heroine's probes and the minions' navigation.
  ASSERT_NE(world.terraingrid, nullptr);
  const std::vector<TLogicTriangle*>* cell = world.terraingrid->cellofpoint(1, 1);
  ASSERT_NE(cell, nullptr);
  bool hit = false;
  for (TLogicTriangle* t : *cell) hit = t->intersectsegment({1, 1, 1}, {1, -1, 1}) || hit;
  EXPECT_TRUE(hit);
  EXPECT_EQ(world.terrainobjects.size(), 7u);
  EXPECT_EQ(world.navigationobjects.size(), 2u);

  for (const char* name : {"start", "l1_doorway", "l1_room2", "l1_end"}) {
    LogicBox* box = scripts.gettrigger(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_TRUE(box->active) << name;
  }
  ASSERT_EQ(scripts.trackers.count("l1_round"), 1u);
  EXPECT_EQ(scripts.trackers["l1_round"]->getknotcount(), 4);
  ASSERT_EQ(world.spawnpoints.size(), 3u);
  EXPECT_EQ(world.spawnpoints[0]->tracker, "l1_round");
  EXPECT_EQ(world.minions.size(), 3u);
  for (const char* name : {"l1_lamp1", "l1_lamp2"}) {
    TLight* lamp = TLightManager::getinstance().findlight(name);
    ASSERT_NE(lamp, nullptr) << name;
    EXPECT_TRUE(lamp->merged) << name;
    ASSERT_NE(lamp->volumemesh, nullptr) << name;
    EXPECT_GT(lamp->volumemesh->vertexcount(), 0u) << name;
    EXPECT_FLOAT_EQ(lamp->baseposition.y, 6) << name;
  }
}

}  // namespace
