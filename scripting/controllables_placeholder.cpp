// Placeholder for the per-frame step of the controllable objects: the class
// ControllableObject comes with the level-objects issue, and until it exists
// no controllable object can be registered, so there is nothing to run. The
// step then becomes a walk in key order calling ControllableObject::update(dt).
#include "scripting/scriptmanager.h"

void CScriptManager::updatecontrollables(float) {}
