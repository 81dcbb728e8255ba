/*
 * Answers which names a mechanism of a given type looks for, from one fixed table keyed by
 * controller type. mechanismneeds fetches the type's list of patterns, and neededname turns a
 * pattern into the name for one placed object. The helpers at the top shorten the table's rows.
 * controllertypes holds the same types in a second list, so a new type has to be entered in both.
 */
#include "tools/mechanismnames.h"

#include <map>

namespace databuilder {

namespace {

TNeed scene(const std::string& name) { return {TNeedKind::SceneObject, name, ""}; }
TNeed gear(const std::string& name) { return {TNeedKind::Controllable, name, "gear"}; }
TNeed controllable(const std::string& name, const std::string& type) { return {TNeedKind::Controllable, name, type}; }

// A platform of the linked-platform puzzle: its own name is its key on the
// shared board, its switch and gears move with it.
std::vector<TNeed> linkedplatform(const std::string& own, const std::string& lever) {
  // Only the gears carry a star: with the lever "Switch03" the handle is "Switch03-handle"
  // whichever object is asked about, while "*-gear1" on platformA gives "platformA-gear1".
  return {{TNeedKind::OwnName, own, ""}, controllable(lever, "lever"), scene(lever + "-lever"),
          scene(lever + "-handle"), gear("*-gear1"), gear("*-gear2")};
}

// Takes the list by value and returns it longer, so a row can wrap another helper's result; the
// prefix "terrain_platformA" adds terrain_platformA_1, _2 and _3.
std::vector<TNeed> terrains(std::vector<TNeed> needs, const std::string& prefix) {
  for (const char* n : {"_1", "_2", "_3"}) needs.push_back({TNeedKind::Terrain, prefix + n, ""});
  return needs;
}

const std::map<std::string, std::vector<TNeed>>& table() {
  static const std::map<std::string, std::vector<TNeed>> needs = {
      {"teleport", {}},
      {"updown", {}},
      {"vapor", {}},
      {"lava", {}},
      {"sideplatform", {}},
      {"elevator", {gear("*-gear1"), gear("*-gear2"), gear("*-gear3"), gear("*-gear4")}},
      {"dispenser",
       {{TNeedKind::SpawnPoint, "*-spawntop", ""}, {TNeedKind::SpawnPoint, "*-spawnbottom", ""}, gear("*-gear00"),
        gear("*-gear01")}},
      {"door1",
       {gear("*-horgear1"), gear("*-horgear2"), gear("*-vergear1"), gear("*-vergear2"), gear("*-cylinder1"),
        gear("*-cylinder2"), scene("*-gate")}},
      {"door2",
       {gear("*-horgear1"), gear("*-horgear2"), gear("*-vergear1"), gear("*-vergear2"), gear("*-cylinder1"),
        gear("*-cylinder2"), gear("*-topgear"), scene("*-gate")}},
      {"doorbig",
       {gear("*-vergear0"), gear("*-vergear1"), gear("*-vergear2"), gear("*-vergear3"), gear("*-vergear4"),
        gear("*-vergear5"), gear("*-cylinder0"), gear("*-cylinder1"), scene("*-gate")}},
      {"stairs", {scene("*-step1"), scene("*-step2"), scene("*-step3"), scene("*-fence1"), scene("*-fence2")}},
      {"rotatingplat", {gear("*-gear0"), gear("*-gear1"), scene("*-pillar")}},
      {"gear", {}},
      {"fallingplat", {}},
      {"lever", {scene("*-lever"), scene("*-handle"), {TNeedKind::LuaFunction, "*", ""}}},
      {"blade", {{TNeedKind::Tracker, "", ""}}},
      {"altar1", {gear("*-gear0"), gear("*-gear1")}},
      {"platformhands", {gear("*-gear")}},
      {"lamp",
       {scene("*-disk00"), scene("*-disk01"), scene("*-disk02"), controllable("*-spheres", "energyball"),
        scene("*-spheres-sphere00"), scene("*-spheres-sphere01")}},
      {"energyball", {scene("*-sphere00"), scene("*-sphere01")}},
      {"helix", {}},
      {"helixandlamp", {controllable("*-lamp", "lamp")}},
      {"hatch", {scene("*-hatch1"), scene("*-hatch2")}},
      {"powerup", {}},
      {"powerdown", {}},
      {"raising_poison", {}},
      {"platform_lever", {controllable("Switch*", "lever"), scene("Switch*-lever"), scene("Switch*-handle")}},
      {"platformA", terrains(linkedplatform("platformA", "Switch03"), "terrain_platformA")},
      {"platformB", [] {
         // An initializer list cannot append, so a lambda called on the spot adds one fixed scene
         // object to the shared list. This platform asks for no terrain objects.
         std::vector<TNeed> needs = linkedplatform("platformB", "Switch00");
         needs.push_back(scene("l2_camerapos_B"));
         return needs;
       }()},
      {"platformC", terrains(linkedplatform("platformC", "Switch01"), "terrain_platformC")},
      {"rotflower",
       {scene("*-stem"), scene("*-petals"), scene("*-leaf1"), scene("*-leaf2"), scene("*-leaf3"), scene("*-pivot"),
        scene("l2_camerapos_flower")}},
      {"puzzleflower",
       {scene("*-leaves"), scene("*-2"), scene("*-2-leaves"), scene("*-branch"), scene("*-branch-leaves")}},
      {"arm1", {scene("*-hand"), scene("*-sphere")}},
      {"arm2", {scene("*-hand"), scene("*-sphere")}},
  };
  return needs;
}

}  // namespace

// The map behind mechanismneeds sorts its keys, so the order is kept here by hand. A type left out
// of the map would get an empty list, just like one that needs nothing.
const std::vector<std::string>& controllertypes() {
  static const std::vector<std::string> types = {
      "teleport", "updown",        "vapor",       "lava",      "sideplatform", "elevator",  "dispenser",
      "door1",    "door2",         "doorbig",     "stairs",    "rotatingplat", "gear",      "fallingplat",
      "lever",    "blade",         "altar1",      "platformhands", "lamp",     "energyball", "helix",
      "helixandlamp", "hatch",     "powerup",     "powerdown", "raising_poison", "platform_lever",
      "platformA", "platformB",    "platformC",   "rotflower", "puzzleflower", "arm1",      "arm2"};
  return types;
}

const std::vector<TNeed>& mechanismneeds(const std::string& type) {
  // Static, as the table is, because the function returns a reference that must outlive the call.
  static const std::vector<TNeed> none;
  auto found = table().find(type);
  return found == table().end() ? none : found->second;
}

// Replaces the first star alone and leaves a name without one as it is. The bare "*" of the lever
// row becomes the object's own name, so a lever called "bridge" needs a Lua function called
// bridge.
std::string neededname(const TNeed& need, const std::string& object) {
  std::string name = need.name;
  const size_t star = name.find('*');
  if (star != std::string::npos) name.replace(star, 1, object);
  return name;
}

}  // namespace databuilder
