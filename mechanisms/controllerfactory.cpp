// The controller factory: the type table from the type names to the
// controller classes and their constructor arguments, and the steps from a
// scene object to a controllable object driven by one of them. The types
// whose classes the game does not have yet are reported not found.
#include "mechanisms/controllerfactory.h"

#include <btBulletDynamicsCommon.h>

#include <functional>

#include "mechanisms/aic_altar1.h"
#include "mechanisms/aic_arm.h"
#include "mechanisms/aic_blade.h"
#include "mechanisms/aic_dispenser.h"
#include "mechanisms/aic_door.h"
#include "mechanisms/aic_elevator.h"
#include "mechanisms/aic_energyball.h"
#include "mechanisms/aic_fallingplat.h"
#include "mechanisms/aic_gear.h"
#include "mechanisms/aic_hatch.h"
#include "mechanisms/aic_helix.h"
#include "mechanisms/aic_lamp.h"
#include "mechanisms/aic_lava.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_platformB.h"
#include "mechanisms/aic_platform_lever.h"
#include "mechanisms/aic_platformhands.h"
#include "mechanisms/aic_powerdown.h"
#include "mechanisms/aic_powerup.h"
#include "mechanisms/aic_puzzleflower.h"
#include "mechanisms/aic_raising_poison.h"
#include "mechanisms/aic_rotatingplat.h"
#include "mechanisms/aic_rotflower.h"
#include "mechanisms/aic_shaftplatform.h"
#include "mechanisms/aic_sideplatform.h"
#include "mechanisms/aic_stairs.h"
#include "mechanisms/aic_teleport.h"
#include "mechanisms/aic_updown.h"
#include "mechanisms/aic_vapor.h"
#include "mechanisms/controllablecopy.h"
#include "scripting/console.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

namespace {

// The constructor arguments a type's row may use.
struct TControllerArguments {
  // A row reads only the arguments its class's constructor takes and silently drops the rest, so a
  // speed given for "stairs" or "updown" changes nothing.
  float movspeed;
  float rotspeed;
  // A reference, so the struct must not outlive the string it was built from; setcontroller builds
  // it as a temporary inside the make call, where its own parameter is still alive. Only the
  // "blade" row reads it.
  const std::string& extra;
  // The power-ups and power-downs made so far in this level.
  int powerups;
  int powerdowns;
};

// The std::function is needed because each lambda returns a pointer to its own class: it converts
// that to aic_mechanism*, which a plain function pointer with this signature would not accept from
// these lambdas.
struct TControllerType {
  const char* type;
  std::function<aic_mechanism*(const TControllerArguments&)> make;
};

// One class can serve several type names with different fixed arguments, as "helix" and
// "helixandlamp" do with the flag of aic_helix. A new mechanism needs a row here before
// setcontroller can make it.
const TControllerType controllertypes[] = {
    {"teleport", [](const TControllerArguments&) { return new aic_teleport(); }},
    {"updown", [](const TControllerArguments&) { return new aic_updown(); }},
    {"vapor", [](const TControllerArguments&) { return new aic_vapor(); }},
    {"lava", [](const TControllerArguments&) { return new aic_lava(); }},
    {"sideplatform", [](const TControllerArguments&) { return new aic_sideplatform(); }},
    {"elevator", [](const TControllerArguments& a) { return new aic_elevator(a.movspeed); }},
    {"door1", [](const TControllerArguments& a) { return new aic_door1(a.movspeed); }},
    {"door2", [](const TControllerArguments& a) { return new aic_door2(a.movspeed); }},
    {"doorbig", [](const TControllerArguments& a) { return new aic_doorbig(a.movspeed); }},
    {"stairs", [](const TControllerArguments&) { return new aic_stairs(); }},
    {"rotatingplat", [](const TControllerArguments& a) { return new aic_rotatingplat(a.rotspeed, a.movspeed); }},
    {"gear", [](const TControllerArguments& a) { return new aic_gear(a.rotspeed); }},
    {"fallingplat", [](const TControllerArguments&) { return new aic_fallingplat(); }},
    {"lever", [](const TControllerArguments&) { return new aic_lever(); }},
    {"blade", [](const TControllerArguments& a) { return new aic_blade(a.movspeed, a.rotspeed, a.extra); }},
    {"altar1", [](const TControllerArguments&) { return new aic_altar1(); }},
    {"platformhands", [](const TControllerArguments& a) { return new aic_platformhands(a.movspeed); }},
    {"lamp", [](const TControllerArguments&) { return new aic_lamp(); }},
    {"energyball", [](const TControllerArguments& a) { return new aic_energyball(a.rotspeed); }},
    {"helix", [](const TControllerArguments& a) { return new aic_helix(a.rotspeed, false); }},
    {"helixandlamp", [](const TControllerArguments& a) { return new aic_helix(a.rotspeed, true); }},
    {"hatch", [](const TControllerArguments& a) { return new aic_hatch(a.movspeed); }},
    {"powerup", [](const TControllerArguments& a) { return new aic_powerup(a.powerups); }},
    {"powerdown", [](const TControllerArguments& a) { return new aic_powerdown(a.powerdowns); }},
    {"raising_poison", [](const TControllerArguments& a) { return new aic_raising_poison(a.movspeed); }},
    {"platform_lever", [](const TControllerArguments& a) { return new aic_platform_lever(a.movspeed); }},
    {"platformA", [](const TControllerArguments&) { return new aic_platformA(); }},
    {"platformB", [](const TControllerArguments&) { return new aic_platformB(); }},
    {"platformC", [](const TControllerArguments&) { return new aic_platformC(); }},
    {"rotflower", [](const TControllerArguments&) { return new aic_rotflower(); }},
    {"puzzleflower", [](const TControllerArguments&) { return new aic_puzzleflower(); }},
    {"arm1", [](const TControllerArguments&) { return new aic_arm1(); }},
    {"arm2", [](const TControllerArguments&) { return new aic_arm2(); }},
    {"dispenser", [](const TControllerArguments&) { return new aic_dispenser(); }},
};

// The match is exact and case-sensitive, so "platforma" does not find "platformA", and the first
// of two equal names would win. The pointer is into the static table and is not to be freed; an
// unknown type gives null.
const TControllerType* findtype(const std::string& type) {
  for (const TControllerType& row : controllertypes)
    if (type == row.type) return &row;
  return nullptr;
}

}  // namespace

void setcontroller(std::string object, std::string type, float mov_speed, float rot_speed, std::string extra) {
  CConsole& console = CConsole::getinstance();
  auto& objects = CSceneManager::getinstance().objects;
  auto found = objects.find(object);
  // A name that is present with a null object counts as not found, so the dereference below has an
  // object to copy.
  if (found == objects.end() || !found->second) {
    console.print("<FAILED> Object '" + object + "' not found", 255, 0, 0);
    return;
  }
  // The copy is made before the type is looked up, so even an unknown type has by then replaced
  // the source, or an earlier copy, in the world's lists.
  ControllableObject* controllable = makecontrollablecopy(*found->second);
  const TControllerType* row = findtype(type);
  if (!row) {
    // The copy stays registered without a controller; its update runs none.
    console.print("<FAILED> Controller type '" + type + "' not found", 255, 0, 0);
    return;
  }
  CSceneManager& scene = CSceneManager::getinstance();
  // The counters are read before they are raised: with scene.powerups at 4, a new power-up is
  // given 4 and the next one 5. A failed lookup has returned by now and uses up no number.
  controllable->setcontroller(
      row->make(TControllerArguments{mov_speed, rot_speed, extra, scene.powerups, scene.powerdowns}));
  // The next power-up or power-down of the level takes the next number.
  if (type == "powerup") ++scene.powerups;
  if (type == "powerdown") ++scene.powerdowns;
  // An object may have no body. The flag is added by OR so that the others survive; Bullet then
  // leaves the body's movement to the program instead of to forces and gravity.
  if (btCollisionObject* body = controllable->getbody())
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // This comes after the controller is attached because a controller's init works on its object:
  // aic_vapor::init, for instance, hides it.
  controllable->initcontroller();
  console.print("<OK> Controller type '" + type + "' assigned to object '" + object + "'", 0, 255, 0);
}

// Call this after setcontroller: the init of aic_vapor and aic_stairs clears their particle system
// pointers, so resources handed over earlier would be lost. For aic_vapor it also starts the
// cycle. The string is ignored.
void givecontrollerresources(ControllableObject* object, const std::string&, const TControllerResources& resources) {
  if (!object) return;
  // The cast gives null for an object without a controller and for one driven by aic_tracker,
  // which is not an aic_mechanism; both are passed over silently.
  if (auto* mechanism = dynamic_cast<aic_mechanism*>(object->getcontroller())) mechanism->takeresources(resources);
}
