// The physics groups and masks that a level's bodies join the physics world
// with. The library's groups: 2 static, 4 kinematic, 32 character; level
// geometry collides only with characters.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

constexpr int GROUP_STATIC = btBroadphaseProxy::StaticFilter;        // 2
constexpr int GROUP_KINEMATIC = btBroadphaseProxy::KinematicFilter;  // 4
constexpr int GROUP_CHARACTER = btBroadphaseProxy::CharacterFilter;  // 32
// Controllable objects: static and kinematic at once.
constexpr int GROUP_CONTROLLABLE = GROUP_STATIC | GROUP_KINEMATIC;   // 6

constexpr int STATIC_MASK = GROUP_CHARACTER;
constexpr int MINION_MASK = GROUP_CHARACTER;
constexpr int CONTROLLABLE_MASK = GROUP_CHARACTER;
// The heroine at her init: characters, static, kinematic and default bodies.
constexpr int HEROINE_FIRST_MASK = 39;
// The heroine after every change of form: the same without the kinematic group.
constexpr int HEROINE_MASK = 35;
