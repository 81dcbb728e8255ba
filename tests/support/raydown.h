// A ray straight down at (x, z) against one collision object in a collision
// world of its own: the height where it first meets the object, or NaN.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cmath>

inline float rayheight(btCollisionObject* object, float x, float z) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  world.addCollisionObject(object);
  btVector3 from(x, 100, z), to(x, -100, z);
  btCollisionWorld::ClosestRayResultCallback hit(from, to);
  world.rayTest(from, to, hit);
  world.removeCollisionObject(object);
  return hit.hasHit() ? hit.m_hitPointWorld.y() : std::nanf("");
}
