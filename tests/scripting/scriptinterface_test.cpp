// The script interface as Lua sees it: the names and classes it registers,
// Point as a value, classes without bases, objects pushed as their declared
// class, nothing of Lua's own libraries, and numbers converted safely.
#include <string>
#include <vector>

#include "characters/minion.h"
#include "characters/player.h"
#include "scripting/luabinding.h"
#include "tests/scripting/scriptfixture.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/logicbox.h"
#include "world/gameworld.h"
#include "world/logicobj.h"

namespace {

// The fixture loads a level with a tiny script and gives the tests both ends of the interface:
// setglobal puts C++ objects into Lua globals, run executes a chunk, and luatype and global read
// back what Lua then holds. Some tests only ask which names exist; others change a value on one
// side and look at the other, to tell copies from shared objects. Objects are handed over as plain
// pointers to a test's local variables, so a chunk may use such a global only while that test's
// body is running.
class ScriptInterface : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // Loading runs the script, and the level number given here is the 3 that getlevel() returns in
    // the table of numbers.
    loadlevel(3, "function two() return 2 end\n");
  }
  void TearDown() override {
    manager().clear();
    ScriptFixture::TearDown();
  }

  lua_State* L() { return manager().getstate(); }
  template <class T>
  void setglobal(const char* name, T value) {
    // luabind picks the Lua class from the static type T, and a raw pointer passes no ownership,
    // so Lua will not delete the object. A null pointer becomes nil.
    luabind::globals(L())[name] = value;
  }
  // The Lua type of a global, or of a field of a global ("obj.getpos").
  std::string luatype(const std::string& name) {
    // "obj.getpos" is split into "obj" and "getpos". Without a dot find gives npos, and substr(0,
    // npos) is the whole name.
    size_t dot = name.find('.');
    lua_getglobal(L(), name.substr(0, dot).c_str());
    // A global that is nil is not indexed: that would raise a Lua error outside any protected
    // call. The answer is then simply "nil".
    if (dot != std::string::npos && !lua_isnil(L(), -1)) {
      lua_getfield(L(), -1, name.substr(dot + 1).c_str());
      // Drops the object from under its field, so one value is left either way and the single pop
      // below balances the stack.
      lua_remove(L(), -2);
    }
    std::string type = luaL_typename(L(), -1);
    lua_pop(L(), 1);
    return type;
  }
  // Runs a chunk; true when it ran.
  bool run(const std::string& chunk) {
    console().lines.clear();
    // Turns the result round, since executestring returns true when the chunk failed.
    return !manager().executestring(chunk);
  }
};

struct ClassMethods {
  const char* object;  // a global holding an object of the class
  std::vector<const char*> methods;
};

}  // namespace

TEST_F(ScriptInterface, EveryGlobalFunctionOfThisPartIsThere) {
  const char* functions[] = {
      "write", "print", "itos", "ftos", "exec", "delay", "getlevel", "getwarppoint", "warp", "nextroom", "youwin",
      "savecheckpoint", "togshaders", "togstats", "togscene", "togenemies", "explodeallminions", "setfogcolor",
      "setfogcolorinstantly", "setfognearfar", "setglowfogcolor", "setglowfogcolorinstantly", "setglowfognearfar",
      "setambientlightcolor", "setlightsintensity", "setcolorcor", "setscreenluminosity", "fade", "fadeinstantly",
      "activatePS", "playsound", "pausesound", "playmusic", "setmusiclevel", "showhud", "hidehud",
      "showrollercoasterhud", "hiderollercoasterhud", "showtips", "hidetips", "addtips"};
  // EXPECT rather than ASSERT, so one run names every function that is missing.
  for (const char* name : functions) EXPECT_EQ(luatype(name), "function") << name;
  EXPECT_EQ(luatype("Fade"), "nil") << "names are case-sensitive";
}

TEST_F(ScriptInterface, EveryClassIsThereWithItsMethods) {
  LogicBox box;
  TGameObj object;
  // Built from object, so object has to be declared before it.
  ControllableObject controllable(object);
  TerrainObj terrain;
  Player player;
  Minion minion(3);
  setglobal("box", &box);
  setglobal("object", &object);
  setglobal("controllable", &controllable);
  setglobal("terrain", &terrain);
  setglobal("player", &player);
  setglobal("minion", &minion);
  const ClassMethods classes[] = {
      {"box", {"getcenter", "on", "off", "onstayon", "onstayoff"}},
      {"object",
       {"getpos", "move", "setlocation", "rotate", "isvisible", "setvisible", "hide", "unhide", "enableteleport",
        "disableteleport", "changeresponse", "enableglow", "disableglow"}},
      {"controllable",
       {"getpos", "move", "setlocation", "getstate", "changestate", "enableteleport", "disableteleport", "enableglow",
        "disableglow"}},
      {"terrain", {"activate", "deactivate"}},
      {"player",
       {"getstate", "changestate", "getpos", "changetexture", "activatepowerup", "deactivatepowerup", "getlife",
        "getmaxlife", "getspecial", "getmaxspecial", "enableglow", "disableglow"}},
      {"minion",
       {"getstate", "changestate", "changetexture", "getpos", "die", "wander", "goto", "stareatplayer",
        "enableglow", "disableglow"}},
  };
  // The methods are looked up on an instance, as a script would do it, and not on the class name.
  for (const ClassMethods& c : classes)
    for (const char* method : c.methods)
      EXPECT_EQ(luatype(std::string(c.object) + "." + method), "function") << c.object << ":" << method;
  // The class names themselves, and no way for a script to make the game's objects.
  for (const char* name :
       {"Point", "LogicBox", "TGameObj", "ControllableObject", "TerrainOj", "Player", "Minion", "GameCamera"})
    EXPECT_EQ(luatype(name), "userdata") << name;
  // Scripts know this class only as TerrainOj, as in the list above; the C++ spelling must stay
  // unset.
  EXPECT_EQ(luatype("TerrainObj"), "nil");
  // No constructor is registered for these classes, so calling the class name raises an error and
  // the chunk fails.
  for (const char* made : {"x = TGameObj()", "x = LogicBox()", "x = Player()"}) EXPECT_FALSE(run(made)) << made;
}

TEST_F(ScriptInterface, APointIsAValueWithThreeFields) {
  LogicBox box;
  box.center = D3DXVECTOR3(1, 2, 3);
  setglobal("box", &box);
  // Each line changes one copy and then reads the other. q.x = 5 leaves p.x at 1, c.x = 7 leaves
  // the box's centre at 1, and f.x = 9 comes after setfogcolor, so the fog target must keep 0.25.
  ASSERT_TRUE(run("y = Point(1, 2, 3).y\n"
                  "p = Point(1, 2, 3) q = Point(1, 2, 3) q.x = 5 px = p.x qx = q.x\n"
                  "c = box:getcenter() c.x = 7 again = box:getcenter().x\n"
                  "f = Point(0.25, 0.5, 1) setfogcolor(f) f.x = 9\n"));
  EXPECT_EQ(global("y"), "2");
  EXPECT_EQ(global("px"), "1");
  EXPECT_EQ(global("qx"), "5");
  EXPECT_EQ(global("again"), "1") << "a Point handed out is a copy";
  EXPECT_EQ(box.center, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(CGameWorld::getinstance().tuning.fogtarget, D3DXVECTOR3(0.25f, 0.5f, 1)) << "a Point handed in is a copy";
  // All three numbers are required; two match no constructor.
  EXPECT_FALSE(run("p = Point(1, 2)"));
}

TEST_F(ScriptInterface, AMethodOfOneClassRaisesAnErrorOnAnObjectOfAnother) {
  TGameObj object;
  ControllableObject controllable(object);
  setglobal("object", &object);
  setglobal("controllable", &controllable);
  // The dot passes self by hand, so a method of one class can be given an object of another. In
  // C++ a ControllableObject converts to a TGameObj, but the classes are registered without that
  // relation, so object.isvisible refuses it.
  const char* calls[] = {"s = controllable.getstate(object)", "v = object.isvisible(controllable)",
                         "p = object.getpos(controllable)", "p = controllable.getpos(Point(1, 2, 3))"};
  for (const char* call : calls) {
    EXPECT_FALSE(run(call)) << call;
    ASSERT_EQ(console().lines.size(), 1u) << call;
    EXPECT_EQ(console().lines[0].text, "<FAILED> Cannot execute function");
    // The error comes before the assignment, so s is never set.
    EXPECT_EQ(global("s"), "nil");
  }
  // The same methods accept objects of their own class, so the failures above come from the
  // mismatch alone.
  EXPECT_TRUE(run("p = controllable:getpos() v = object:isvisible()"));
}

TEST_F(ScriptInterface, AnObjectReachesLuaAsTheClassItWasHandedOutAs) {
  TGameObj object;
  object.name = "gate";
  ControllableObject controllable(object);
  // Hidden beforehand, so that "false" in Lua must come from this very object; setvisible(true)
  // from the script must then show here too.
  controllable.setvisible(false);
  setglobal("asgameobj", static_cast<TGameObj*>(&controllable));
  setglobal("nothing", static_cast<TGameObj*>(nullptr));
  ASSERT_TRUE(run("shown = asgameobj:isvisible() asgameobj:setvisible(true) isnil = nothing == nil"));
  EXPECT_EQ(global("shown"), "false");
  EXPECT_TRUE(controllable.isvisible());
  EXPECT_EQ(global("isnil"), "true");
  EXPECT_EQ(luatype("asgameobj.getstate"), "nil") << "it is a TGameObj, not a ControllableObject";
}

TEST_F(ScriptInterface, ScriptsSeeNothingOfLuasOwnLibraries) {
  // The list also holds names that luabind itself adds, such as class, property and super. With
  // type and tostring gone as well, the tests inspect values through the C API instead of from a
  // chunk.
  const char* absent[] = {"string", "table", "math", "io", "os", "debug", "coroutine", "package", "bit32",
                          "require", "dofile", "loadfile", "load", "pairs", "ipairs", "next", "tostring",
                          "tonumber", "type", "pcall", "error", "assert", "select", "setmetatable",
                          "getmetatable", "rawget", "collectgarbage", "_G", "class", "property", "super"};
  for (const char* name : absent) EXPECT_EQ(luatype(name), "nil") << name;
  // print is the interface's own: Lua's, with one argument, is not there.
  EXPECT_FALSE(run("print('hello')"));
  EXPECT_TRUE(run("print('hello', 20, 'Arial')"));
}

TEST_F(ScriptInterface, NumbersBecomeWholeNumbersWithoutSurprises) {
  struct Case {
    const char* chunk;
    const char* result;  // the global r afterwards
  };
  // Fractions are cut toward zero: -2.9 gives -2, where rounding down would give -3. Values beyond
  // 32 bits stop at the nearest limit, infinity included, instead of wrapping round.
  const Case cases[] = {
      {"r = itos(2.9)", "2"},
      {"r = itos(-2.9)", "-2"},
      {"r = itos(1e10)", "2147483647"},
      {"r = itos(-1e10)", "-2147483648"},
      {"r = itos(1/0)", "2147483647"},
      {"r = getlevel()", "3"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run(c.chunk)) << c.chunk;
    EXPECT_EQ(global("r"), c.result) << c.chunk;
  }
  EXPECT_FALSE(run("r = itos(0/0)")) << "NaN is no number to convert";

  struct Delay {
    const char* ms;
    uint32_t delay;
  };
  // A negative delay is limited to -2147483648 and then read as unsigned, so -1 becomes 4294967295
  // and -1e300 ends at 2147483648. Large positive values stop at 4294967295; 4294967296 does not
  // wrap to 0.
  const Delay delays[] = {{"2.5", 2}, {"-1", 4294967295u}, {"-2147483648", 2147483648u}, {"-1e300", 2147483648u},
                          {"4294967296", 4294967295u}, {"1e300", 4294967295u}, {"0", 0}};
  for (const Delay& d : delays) {
    // Emptied for each row, so that entry 0 is the one this row queued.
    manager().delayed.clear();
    ASSERT_TRUE(run(std::string("delay('x = 1', ") + d.ms + ")")) << d.ms;
    ASSERT_EQ(manager().delayed.size(), 1u) << d.ms;
    EXPECT_EQ(manager().delayed[0].delay, d.delay) << d.ms;
  }
  manager().delayed.clear();
}
