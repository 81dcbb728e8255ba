/*
 * Keeps one shared pointer to the level's dynamics world, without owning it.
 */
#include "world/physicsworld_placeholder.h"

namespace {

btDynamicsWorld* current = nullptr;

}  // namespace

btDynamicsWorld* levelphysicsworld() { return current; }

void setlevelphysicsworld(btDynamicsWorld* world) { current = world; }
