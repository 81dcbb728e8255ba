// The controller factory: the types it builds, with their classes, initial
// states, kinematic bodies and report lines; the type still to come and
// wrong names; and the scene loader's hand-over of particle systems.
#include <btBulletDynamicsCommon.h>

#include <functional>

#include "mechanisms/aic_altar1.h"
#include "mechanisms/aic_arm.h"
#include "mechanisms/aic_blade.h"
#include "mechanisms/aic_dispenser.h"
#include "mechanisms/aic_door.h"
#include "mechanisms/aic_elevator.h"
#include "mechanisms/aic_fallingplat.h"
#include "mechanisms/aic_hatch.h"
#include "mechanisms/aic_lava.h"
#include "mechanisms/aic_platformB.h"
#include "mechanisms/aic_platform_lever.h"
#include "mechanisms/aic_platformhands.h"
#include "mechanisms/aic_powerdown.h"
#include "mechanisms/aic_powerup.h"
#include "mechanisms/aic_raising_poison.h"
#include "mechanisms/aic_rotatingplat.h"
#include "mechanisms/aic_shaftplatform.h"
#include "mechanisms/aic_sideplatform.h"
#include "mechanisms/aic_stairs.h"
#include "mechanisms/aic_teleport.h"
#include "mechanisms/aic_updown.h"
#include "mechanisms/aic_vapor.h"
#include "mechanisms/aic_energyball.h"
#include "mechanisms/aic_gear.h"
#include "mechanisms/aic_helix.h"
#include "mechanisms/aic_lamp.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_puzzleflower.h"
#include "mechanisms/aic_rotflower.h"
#include "mechanisms/controllerfactory.h"
#include "render/particlesystem.h"
#include "tests/mechanisms/mechanismfixture.h"

namespace {

// The dynamic_cast also accepts classes derived from T, so a true result shows that the controller
// is at least a T, not that it is exactly one. A null controller gives false. Each instantiation,
// such as is<aic_gear>, has the same signature, which lets the table below store them side by
// side.
template <class T>
bool is(aicontroller* c) {
  return dynamic_cast<T*>(c) != nullptr;
}

class ControllerFactory : public MechanismFixture {};

}  // namespace

// Builds one scene with an object per row, then assigns the controllers by calling setcontroller
// directly. Each row checks the report line, the class, the id, the initial state and the body's
// flag; the checks after the loop look at where the arguments ended up.
TEST_F(ControllerFactory, TheFactoryBuildsEachTypeOfItsTableAsItsClass) {
  struct Case {
    const char* type;
    // Holds one instantiation of is, so the expected class can be a column of the table although
    // it is a template argument.
    std::function<bool(aicontroller*)> isclass;
    // The id that getid() returns, which need not be the type's name: "lever" answers "gear",
    // "helixandlamp" answers "helix" and "arm1" answers "room6-arm1".
    const char* id;
    // The state read straight after the assignment, before any changestate or update.
    const char* initial;
  };
  // A type may appear only once, since the object's name is made from it: "gear" becomes "o_gear",
  // and a second such row would put two objects of one name in the scene.
  const Case cases[] = {
      {"gear", is<aic_gear>, "gear", "stopped"},
      {"lever", is<aic_lever>, "gear", "idle"},
      {"blade", is<aic_blade>, "blade", "stop"},
      {"altar1", is<aic_altar1>, "altar1", "inactive"},
      {"lamp", is<aic_lamp>, "lamp", "stopped"},
      {"energyball", is<aic_energyball>, "energyball", "stopped"},
      {"helix", is<aic_helix>, "helix", "stopped"},
      {"helixandlamp", is<aic_helix>, "helix", "stopped"},
      {"rotflower", is<aic_rotflower>, "room2-rotflower", "idleright"},
      {"puzzleflower", is<aic_puzzleflower>, "room5-puzzleflower", "idledown"},
      {"arm1", is<aic_arm1>, "room6-arm1", "stopped"},
      {"arm2", is<aic_arm2>, "room6-arm2", "stopped"},
      {"dispenser", is<aic_dispenser>, "dispenser", "holdminion"},
      {"teleport", is<aic_teleport>, "teleport", "idle"},
      {"updown", is<aic_updown>, "updown", "up"},
      {"vapor", is<aic_vapor>, "vapor", "idle"},
      {"lava", is<aic_lava>, "lava", "up"},
      {"sideplatform", is<aic_sideplatform>, "sideplatform", "right"},
      {"elevator", is<aic_elevator>, "elevator", "idledown"},
      {"door1", is<aic_door1>, "door1", "idleclosed"},
      {"door2", is<aic_door2>, "door2", "idleclosed"},
      {"doorbig", is<aic_doorbig>, "doorbig", "idleclosed"},
      {"stairs", is<aic_stairs>, "stairs", "idle"},
      {"rotatingplat", is<aic_rotatingplat>, "rotatingplat", "stoppedtotally"},
      {"fallingplat", is<aic_fallingplat>, "fallingplat", "wobble"},
      {"platformhands", is<aic_platformhands>, "platformhands", "idleup"},
      {"hatch", is<aic_hatch>, "hatch", "idleclosed"},
      {"powerup", is<aic_powerup>, "powerup", "idle"},
      {"powerdown", is<aic_powerdown>, "powerdown", "active"},
      {"raising_poison", is<aic_raising_poison>, "raising_poison", "idlebottom"},
      {"platform_lever", is<aic_platform_lever>, "platform_lever", "idleup"},
      {"platformA", is<aic_platformA>, "room2-platformA", "idle"},
      {"platformB", is<aic_platformB>, "room2-platformB", "idle"},
      {"platformC", is<aic_platformC>, "room2-platformC", "idle"},
  };
  std::string elements;
  // The controller text is left empty, so the setcontroller call in the loop is what gives the
  // object its controller. The loop also needs every object to have a body, as it reads the body's
  // flags without a null check.
  for (const Case& c : cases) elements += placed(std::string("o_") + c.type, 0, 0, 0, "", true);
  loadscene(elements);
  for (const Case& c : cases) {
    const std::string name = std::string("o_") + c.type;
    // Emptied for each row because the comparison below is with the whole list: lines from loading
    // or from the row before would make it fail.
    clearlines();
    // The two speeds differ so that a mix-up shows: 6 is expected back as the moving speed and 8
    // as the turning speed.
    setcontroller(name, c.type, 6, 8, "path");
    EXPECT_EQ(lines(), (std::vector<std::string>{"<OK> Controller type '" + std::string(c.type) +
                                                 "' assigned to object '" + name + "'"}));
    EXPECT_EQ(CConsole::getinstance().lines.back().g, 255) << c.type;
    ControllableObject* object = controllable(name);
    // An assertion, since the next line goes through the pointer.
    ASSERT_NE(object, nullptr) << c.type;
    aicontroller* made = object->getcontroller();
    EXPECT_TRUE(c.isclass(made)) << c.type;
    EXPECT_EQ(static_cast<aic_mechanism*>(made)->getid(), c.id) << c.type;
    EXPECT_EQ(made->getstate(), c.initial) << c.type;
    // The flags are a bit mask, so only the kinematic bit is tested. Bullet takes such a body's
    // motion from the program and does not move it by forces.
    EXPECT_TRUE(object->getbody()->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) << c.type;
  }
  // The speeds reach the classes that use them; the two helices differ in their lamp flag only.
  EXPECT_FLOAT_EQ(static_cast<aic_gear*>(controllable("o_gear")->getcontroller())->rotationspeed, 8);
  // The blade uses all three arguments: both speeds and the path's name.
  auto* blade = static_cast<aic_blade*>(controllable("o_blade")->getcontroller());
  EXPECT_FLOAT_EQ(blade->movespeed, 6);
  EXPECT_FLOAT_EQ(blade->turnspeed, 8);
  EXPECT_EQ(blade->pathname, "path");
  EXPECT_FALSE(static_cast<aic_helix*>(controllable("o_helix")->getcontroller())->withlamp);
  EXPECT_TRUE(static_cast<aic_helix*>(controllable("o_helixandlamp")->getcontroller())->withlamp);
  // This one also keeps both speeds, 8 for turning and 6 for lifting.
  auto* turning = static_cast<aic_rotatingplat*>(controllable("o_rotatingplat")->getcontroller());
  EXPECT_FLOAT_EQ(turning->rotationspeed, 8);
  EXPECT_FLOAT_EQ(turning->liftspeed, 6);
  EXPECT_FLOAT_EQ(static_cast<aic_elevator*>(controllable("o_elevator")->getcontroller())->speed, 6);
  EXPECT_FLOAT_EQ(static_cast<aic_door*>(controllable("o_doorbig")->getcontroller())->speed, 6);
  EXPECT_FLOAT_EQ(static_cast<aic_hatch*>(controllable("o_hatch")->getcontroller())->speed, 6);
  EXPECT_FLOAT_EQ(static_cast<aic_raising_poison*>(controllable("o_raising_poison")->getcontroller())->speed, 6);
}

// Covers both ways an assignment can fail, an unknown type and a missing object. They differ in
// what is left behind: the first still registers a controllable, with no controller in it, and the
// second registers nothing.
TEST_F(ControllerFactory, WrongNamesAreReportedAndAttachNothing) {
  loadscene(placed("box", 0, 0, 0, "", true) + placed("plain", 1, 0, 0));
  struct Case {
    const char* object;
    const char* type;
    const char* line;
    // Whether the name can be looked up as a controllable after the failed call.
    bool registered;
  };
  // Type names must match exactly: a capital letter, an added "s" and an empty name are all
  // refused. The last row has a valid type, so only its object can be at fault.
  const Case cases[] = {
      {"box", "Door1", "<FAILED> Controller type 'Door1' not found", true},
      {"box", "dispensers", "<FAILED> Controller type 'dispensers' not found", true},
      {"box", "Gear", "<FAILED> Controller type 'Gear' not found", true},
      {"plain", "", "<FAILED> Controller type '' not found", true},
      {"ghost", "gear", "<FAILED> Object 'ghost' not found", false},
  };
  for (const Case& c : cases) {
    // "box" serves three rows, so an entry left by one of them could pass for the result of the
    // next.
    CScriptManager::getinstance().controllables.clear();
    clearlines();
    setcontroller(c.object, c.type, 1, 1, "none");
    EXPECT_EQ(lines(), (std::vector<std::string>{c.line})) << c.type;
    // Failures are told apart by colour too: red is at full here, where the successful assignments
    // have green at full.
    EXPECT_EQ(CConsole::getinstance().lines.back().r, 255) << c.type;
    ControllableObject* object = controllable(c.object);
    EXPECT_EQ(object != nullptr, c.registered) << c.type;
    if (object) {
      EXPECT_EQ(object->getcontroller(), nullptr) << c.type;
      // Its update runs no controller.
      object->update(0.1f);
    }
  }
  // An unknown type leaves the body's flags as they were.
  EXPECT_FALSE(object("box")->getbody()->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
}

// The speeds 1 and 2 tell the two gears apart.
TEST_F(ControllerFactory, ASecondControllerOnOneNameReplacesTheFirstWhichStaysAlive) {
  loadscene(placed("wheel", 0, 0, 0));
  setcontroller("wheel", "gear", 0, 1, "none");
  ControllableObject* first = controllable("wheel");
  setcontroller("wheel", "gear", 0, 2, "none");
  ControllableObject* second = controllable("wheel");
  // Different addresses prove a new object because the first is still alive; a freed one's address
  // could have been used again.
  ASSERT_NE(first, second);
  // The first copy is still there to be read (it may be a bound sub-object).
  EXPECT_EQ(first->getstate(), "stopped");
  EXPECT_FLOAT_EQ(static_cast<aic_gear*>(second->getcontroller())->rotationspeed, 2);
}

// The altar names its systems in the scene's own text, so this goes through the loader and not
// through a direct setcontroller call.
TEST_F(ControllerFactory, TheAltarTakesItsTwoSystemsAndSwitchesThemOff) {
  loadscene(
      "<particle_system name=\"glow1\" type=\"altar_glow\" start_point=\"0 0 0\" direction=\"0 1 0\"/>"
      "<particle_system name=\"glow2\" type=\"altar_glow\" start_point=\"0 0 0\" direction=\"0 1 0\"/>" +
      placed("altar", 0, 0, 0, controller("type=\"altar1\" particle_system=\"glow1\" particle_system2=\"glow2\"")));
  auto* altar = static_cast<aic_altar1*>(controllable("altar")->getcontroller());
  // Both slots must be filled before the checks below read through them.
  ASSERT_NE(altar->systems[0], nullptr);
  ASSERT_NE(altar->systems[1], nullptr);
  EXPECT_EQ(altar->systems[0]->name, "glow1");
  // Nothing has changed the altar's state or updated it yet, so both systems are already off when
  // loading ends.
  EXPECT_FALSE(altar->systems[0]->emitting);
  EXPECT_FALSE(altar->systems[1]->emitting);
}
