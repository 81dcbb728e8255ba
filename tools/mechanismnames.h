// What each mechanism controller finds by name in its level: the scene
// objects it moves, the controllable objects it commands (with the controller
// type they must carry), the spawn points, terrain objects and paths it uses,
// and the Lua functions it calls. The data builder checks every level's scene
// against this table, so that a mechanism never meets a missing sub-object.
//
// A name that begins with "*" stands for the controlled object's own name
// followed by the rest ("*-gate" on the object "door" is "door-gate"); a "*"
// elsewhere is replaced the same way ("Switch*" gives "Switchdoor"); any other
// name is fixed.
#pragma once

#include <string>
#include <vector>

namespace databuilder {

enum class TNeedKind {
  SceneObject,   // a placed object that keeps no controller
  Controllable,  // an object with a controller of the given type
  SpawnPoint,
  Terrain,       // a logic object
  Tracker,       // a path named by the controller's "tracker" attribute (name unused)
  LuaFunction,   // a function the level's scripts define
  OwnName,       // the controlled object must bear exactly this name
};

struct TNeed {
  TNeedKind kind;
  std::string name;
  std::string controllertype;  // for Controllable
};

// Every controller type of the controller factory, in its table's order.
const std::vector<std::string>& controllertypes();
// What a controller of that type needs; empty for a type that needs nothing
// and for an unknown type.
const std::vector<TNeed>& mechanismneeds(const std::string& type);
// The need's name for the controlled object.
std::string neededname(const TNeed& need, const std::string& object);

}  // namespace databuilder
