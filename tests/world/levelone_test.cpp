#include <btBulletDynamicsCommon.h>

#include "render/lightmanager.h"
#include "render/staticmesh.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/logicbox.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"
#include "world/scenemanager.h"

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
  for (const char* name : {"floor", "crate1", "crate2", "crate3"}) {
    ASSERT_EQ(scene.objects.count(name), 1u) << name;
    TGameObj* object = scene.objects[name];
    ASSERT_NE(object->getmesh()->mesh, nullptr) << name;
    EXPECT_EQ(object->getmesh()->mesh->vertexcount(), 24u) << name;
    EXPECT_EQ(object->getmesh()->materialcount, 1) << name;
    ASSERT_NE(object->getbody(), nullptr) << name;
    EXPECT_TRUE(object->isbodyinworld()) << name;
  }
  // Its front (row 3 of its world matrix) points to -x, +z.
  EXPECT_NEAR(scene.objects["crate2"]->yaw, -3.14159265f / 4, 1e-5);
  EXPECT_TRUE(scene.reports.empty()) << scene.reports.front();

  // The level's geometry stands in the physics world: the floor at 0, the crates on it.
  EXPECT_NEAR(groundheight(world.dynamicsworld, -15, 15), 0, 1e-3);
  EXPECT_NEAR(groundheight(world.dynamicsworld, 5, 6), 2, 1e-3);
  EXPECT_NEAR(groundheight(world.dynamicsworld, 2, -9), 3, 1e-3);

  // Ground for the heroine's probes and the minions' navigation.
  ASSERT_NE(world.terraingrid, nullptr);
  const std::vector<TLogicTriangle*>* cell = world.terraingrid->cellofpoint(1, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_FALSE(cell->empty());
  bool hit = false;
  for (TLogicTriangle* t : *cell) hit = t->intersectsegment({1, 1, 1}, {1, -1, 1}) || hit;
  EXPECT_TRUE(hit);
  EXPECT_EQ(world.terrainobjects.size(), 1u);
  EXPECT_EQ(world.navigationobjects.size(), 1u);

  LogicBox* start = CScriptManager::getinstance().gettrigger("start");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->active);
  TLight* lamp = TLightManager::getinstance().findlight("lamp1");
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(lamp->merged);
  ASSERT_NE(lamp->volumemesh, nullptr);
  EXPECT_GT(lamp->volumemesh->vertexcount(), 0u);
  EXPECT_FLOAT_EQ(lamp->baseposition.y, 6);
}

}  // namespace
