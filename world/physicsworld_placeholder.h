// Placeholder for the level's physics world until the world singleton
// (CGameWorld) lands: it will own the dynamics world and the level objects
// will reach it through it. Until then the world, or a test, puts the
// dynamics world of the running level here; null while no level runs.
#pragma once

class btDynamicsWorld;

btDynamicsWorld* levelphysicsworld();
void setlevelphysicsworld(btDynamicsWorld* world);
