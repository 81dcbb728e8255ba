// The script functions of objects, controllers, trackers and triggers, called
// from Lua in level 1: their exact lines, colours and results, and what
// settracker and the erasing functions change in the level.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>
#include <vector>

#include <lua.hpp>

#include "characters/minion.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"
#include "world/tracker.h"

namespace {

// The fixture runs chunks in the Lua state of a really loaded level and reads the outcome back in
// two ways: the console lines a chunk left, and the Lua global r turned into text. The first test
// walks one table of calls that all share a single loaded level, so what an early row changes is
// seen by the later ones. The other tests use the same calls but then look at the C++ side: the
// controller the script manager holds under a name, the scene's render list, the world's object
// lists and the Bullet bodies.
class ObjectFunctions : public WorldTest {
 protected:
  // The base must set up first, since the level is loaded into its world. toggle() only flips the
  // console, so the assertion catches one that was already open. The queue is emptied last, so
  // that nothing queued during loading runs when a test calls scripts.update.
  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    console.toggle();
    ASSERT_TRUE(console.isopen());
    scripts.delayed.clear();
  }
  // The script manager is a singleton, so calls still waiting here would otherwise survive into
  // the next test.
  void TearDown() override {
    scripts.delayed.clear();
    WorldTest::TearDown();
  }
  // The lines a chunk printed, each with 'g' for green or 'r' for red before it.
  std::vector<std::string> run(const std::string& chunk) {
    console.lines.clear();
    // The result is not looked at: a chunk that fails is judged by its console lines like any
    // other.
    scripts.executestring(chunk);
    std::vector<std::string> printed;
    // Blue is not checked and anything else gets "? ", so a yellow line (255, 255, 0) matches
    // neither colour and fails the comparison with an expected "g " or "r " line.
    for (const TConsoleLine& line : console.lines)
      printed.push_back(std::string(line.g == 255 && line.r == 0 ? "g " : line.r == 255 && line.g == 0 ? "r " : "? ") +
                        line.text);
    return printed;
  }
  std::string global(const char* name) {
    lua_State* L = scripts.getstate();
    lua_getglobal(L, name);
    // Only nil and numbers are told apart; a class instance, and equally a boolean, reads as
    // "object". The text is copied into the string before the pop, because Lua may free its own
    // buffer afterwards.
    std::string value = lua_isnil(L, -1) ? "nil" : lua_isnumber(L, -1) ? lua_tostring(L, -1) : "object";
    lua_pop(L, 1);
    return value;
  }
  // Compares addresses, so a copy with the same name does not count as the object itself.
  static bool listed(const std::vector<TRenderItem>& list, const TGameObj* object) {
    return std::any_of(list.begin(), list.end(), [object](const TRenderItem& i) { return i.object == object; });
  }

  CConsole& console = CConsole::getinstance();
  CScriptManager& scripts = CScriptManager::getinstance();
};

}  // namespace

TEST_F(ObjectFunctions, EachCallReportsItsExactLineInItsColourAndGivesItsResult) {
  ASSERT_FALSE(world.minions.empty());
  // The id is taken from the loaded level, so the getminion row does not depend on how the level
  // numbers its minions.
  const std::string minion = std::to_string(world.minions.back()->getid());
  struct Case {
    std::string chunk;
    std::vector<std::string> lines;
    const char* result;  // the global r afterwards
  };
  // The order of the rows matters. 'l1_door-horgear1' is asked about as a lever before it is
  // erased, and the lookup after the erasure must fail; 'l1_ramp' must be refused as a controller
  // before settracker makes it one. Waypoint indexes from scripts are shifted by one: -1 reports
  // waypoint 0 and 0 reports waypoint 1, while -2 and 3 fall outside the path. The row with
  // 'nope', 99 and -1 shows that the tracker's name is checked before the other arguments.
  const Case cases[] = {
      {"r = getplayer()", {"g <OK> Player retrieved"}, "object"},
      {"r = getminion(" + minion + ")", {"g <OK> Minion " + minion + " retrieved"}, "object"},
      {"r = getminion(999)", {"r <FAILED> Minion 999 not found"}, "nil"},
      {"r = getgeom('l1_ramp')", {"g <OK> Object 'l1_ramp' retrieved"}, "object"},
      // Held only among the controllable objects.
      {"r = getgeom('l1_lever')", {"g <OK> Object 'l1_lever' retrieved"}, "object"},
      {"r = getgeom('nothing')", {"r <FAILED> Object 'nothing' not found"}, "nil"},
      {"r = getcontroller('l1_lever')", {"g <OK> Controllable object 'l1_lever' retrieved"}, "object"},
      {"r = getcontroller('l1_ramp')", {"r <FAILED> Controllable object 'l1_ramp' not found"}, "nil"},
      {"r = getterrain('ground')", {"g <OK> Terrain object 'ground' retrieved"}, "object"},
      {"r = getterrain('nothing')", {"r <FAILED> Terrain object 'nothing' not found"}, "nil"},
      {"r = gettrigger('l1_doorway')", {"g <OK> Trigger box 'l1_doorway' retrieved"}, "object"},
      {"r = gettrigger('nothing')", {"r <FAILED> Trigger box 'nothing' not found"}, "nil"},
      {"r = levertimespressed('l1_lever')", {"g <OK> The lever 'l1_lever' has been pressed 0 times"}, "0"},
      // A gear shares the lever's id and is no lever.
      {"r = levertimespressed('l1_door-horgear1')", {"r <FAILED> The lever 'l1_door-horgear1' does not exist"}, "-1"},
      {"r = levertimespressed('nothing')", {"r <FAILED> The lever 'nothing' does not exist"}, "-1"},
      {"erasecontroller('nothing')", {"r <FAILED> Controllable object 'nothing' not found"}, "nil"},
      {"erasecontroller('l1_door-horgear1')", {"g <OK> Controllable object 'l1_door-horgear1' has been deleted"}, "nil"},
      {"r = getcontroller('l1_door-horgear1')", {"r <FAILED> Controllable object 'l1_door-horgear1' not found"}, "nil"},
      {"erasetracker('nothing')", {"r <FAILED> Object 'nothing' does not have a geom controller"}, "nil"},
      {"erasetracker('l1_door-vergear1')", {"g <OK> Object 'l1_door-vergear1' has no geom controllers now"}, "nil"},
      {"settracker('nothing', 'l1_round', 1, false)", {"r <FAILED> Object 'nothing' not found"}, "nil"},
      {"settracker('l1_ramp', 'nope', 1, false)", {"r <FAILED> Tracker 'nope' not found"}, "nil"},
      {"settracker('nothing', Point(1, 2, 3), 0, false)", {"r <FAILED> Object 'nothing' not found"}, "nil"},
      {"settracker('nothing', 'l1_ramp', false)", {"r <FAILED> Source object 'nothing' not found"}, "nil"},
      {"settracker('l1_ramp', 'nothing', false)", {"r <FAILED> Destiny object 'nothing' not found"}, "nil"},
      {"settracker('l1_pad_b', Point(1, 2, 3), 0, true)",
       {"g <OK> Object 'l1_pad_b' is now moving to point (1.000000, 2.000000, 3.000000)"}, "nil"},
      {"settracker('l1_ledge', 'l1_ramp', false)", {"g <OK> Object 'l1_ledge' is now following object 'l1_ramp'"}, "nil"},
      {"settracker('l1_ramp', 'l1_round', 1, false)", {"g <OK> Object 'l1_ramp' is now following tracker 'l1_round'"},
       "nil"},
      {"changewptspeed('nope', 0, 1)", {"r <FAILED> Cannot find the specified tracker"}, "nil"},
      {"changewptspeed('l1_round', -1, 2)",
       {"g <OK> Speed of waypoint number 0 in tracker 'l1_round' changed to 2.000000 m/s"}, "nil"},
      {"changewptspeed('l1_round', 3, 2)", {"r <FAILED> Bad waypoint index number"}, "nil"},
      {"changewptspeed('l1_round', -2, 2)", {"r <FAILED> Bad waypoint index number"}, "nil"},
      {"changewptspeed('l1_round', 0, 0)", {"r <FAILED> Waypoint's speed must be positive and greater than zero"}, "nil"},
      {"changewptrotspeed('l1_round', 0, -3)",
       {"g <OK> Speed of waypoint number 1 in tracker 'l1_round' changed to -3.000000 m/s"}, "nil"},
      {"changewptwait('l1_round', 0, 0)",
       {"g <OK> Duration of waypoint number 1 in tracker 'l1_round' changed to 0.000000 ms"}, "nil"},
      {"changewptwait('l1_round', 0, -1)", {"r <FAILED> Waypoint's duration must be equal or greate to zero"}, "nil"},
      {"changewptwait('nope', 99, -1)", {"r <FAILED> Cannot find the specified tracker"}, "nil"},
      {"setcontroller('nothing', 'gear', 1, 1, 'none')", {"r <FAILED> Object 'nothing' not found"}, "nil"},
  };
  for (const Case& c : cases) {
    // executestring returns false on success. Without the reset, a row that assigns nothing would
    // show the result of the row before it instead of "nil".
    ASSERT_FALSE(scripts.executestring("r = nil"));
    // Whole lists are compared, so an extra line fails a row just as a missing one does.
    EXPECT_EQ(run(c.chunk), c.lines) << c.chunk;
    EXPECT_EQ(global("r"), c.result) << c.chunk;
  }
  TTracker* round = scripts.trackers["l1_round"];
  // The values went where the shifted indexes point: script index -1 wrote speeds[0] and script
  // index 0 wrote rotspeeds[1].
  EXPECT_FLOAT_EQ(round->speeds[0], 2);
  EXPECT_FLOAT_EQ(round->rotspeeds[1], -3);
}

TEST_F(ObjectFunctions, ErasingStopsTheControllerAndItsCarryWithoutDeletingTheObject) {
  ControllableObject* gear = scripts.getcontroller("l1_door-horgear1");
  ASSERT_NE(gear, nullptr);
  gear->changestate("spinningleft");
  scripts.update(0.1f);
  // The gear has to be turning first, or the zero expected after erasing would prove nothing.
  EXPECT_NE(gear->lastyawchange, 0);
  run("erasecontroller('l1_door-horgear1')");
  EXPECT_EQ(gear->lastyawchange, 0);
  // Taken after the erasure, so the next update of 0.1 seconds has to leave exactly this angle.
  // Reading through gear here relies on erasecontroller leaving the object alive.
  const float yaw = gear->yaw;
  scripts.update(0.1f);
  EXPECT_EQ(gear->yaw, yaw);
  // Still drawn where it stopped.
  EXPECT_TRUE(listed(world.scene->renderlist, gear));
}

TEST_F(ObjectFunctions, AScriptsCopyTakesTheSourcesPlaceInTheListsAndAPathCopyJoinsPhysicsAsAControllable) {
  // at() throws when the level has no such object, which ends the test instead of adding an empty
  // entry to the map.
  TGameObj* ramp = world.scene->objects.at("l1_ramp");
  ASSERT_TRUE(listed(world.scene->renderlist, ramp));
  // The first call gives the ramp a controller of the point kind; the second call then has to
  // replace that copy, not just the scene's object.
  run("settracker('l1_ramp', Point(0, 5, 0), 0, false)");
  ControllableObject* first = scripts.getcontroller("l1_ramp");
  ASSERT_NE(first, nullptr);
  run("settracker('l1_ramp', 'l1_round', 1, false)");
  ControllableObject* second = scripts.getcontroller("l1_ramp");
  ASSERT_NE(second, first);
  // The scene object stays in the scene's map; only the newest copy is listed and drawn.
  EXPECT_EQ(world.scene->objects.at("l1_ramp"), ramp);
  EXPECT_FALSE(listed(world.scene->renderlist, ramp));
  EXPECT_FALSE(listed(world.scene->renderlist, first));
  EXPECT_TRUE(listed(world.scene->renderlist, second));
  // Exactly one, so a copy that was added twice fails as well.
  EXPECT_EQ(std::count(world.controllables.begin(), world.controllables.end(), second), 1);
  EXPECT_EQ(std::count(world.staticobjects.begin(), world.staticobjects.end(), ramp), 0);
  // Its body is back in the world as a controllable: group 6, mask 32, kinematic.
  btCollisionObject* body = second->getbody();
  ASSERT_NE(body, nullptr);
  // Bullet gives a body its broadphase handle when it joins a world and clears it on removal, so a
  // null handle would mean the body was taken out and not put back.
  ASSERT_NE(body->getBroadphaseHandle(), nullptr);
  // 6 is 2 + 4, two group bits. Under Bullet's usual pair filter the body meets another only if
  // that one's group has bit 32 and its mask shares bit 2 or 4.
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 6);
  EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 32);
  EXPECT_TRUE(body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
  // A hit on the body must lead to the newest copy, not to the ramp or the first copy it replaced.
  EXPECT_EQ(body->getUserPointer(), second);
}

TEST_F(ObjectFunctions, APointTrackerLeavesOnlyTheKinematicFlagAndAnObjectWithoutABodySkipsIt) {
  btCollisionObject* body = world.scene->objects.at("l1_pad_b")->getbody();
  ASSERT_NE(body, nullptr);
  // An extra flag is planted so that the equality below can tell replacing from adding: the
  // kinematic flag is 2 and this one is 4, so adding would leave at least 6, while the call must
  // leave exactly 2.
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  run("settracker('l1_pad_b', Point(1, 2, 3), 0, false)");
  EXPECT_EQ(body->getCollisionFlags(), btCollisionObject::CF_KINEMATIC_OBJECT);
  // The lever's arm has no body.
  EXPECT_EQ(run("settracker('l1_lever-lever', 'l1_round', 1, false)"),
            (std::vector<std::string>{"g <OK> Object 'l1_lever-lever' is now following tracker 'l1_round'"}));
  // The copy is made and listed as a controller all the same, with its body still null.
  EXPECT_EQ(scripts.getcontroller("l1_lever-lever")->getbody(), nullptr);
}
