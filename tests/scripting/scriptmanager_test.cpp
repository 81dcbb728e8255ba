/*
 * Runs the script manager against small Lua scripts written for a numbered level, and judges it by
 * what it leaves behind: Lua globals, console lines, the height of the Lua stack and the manager's
 * own lists. A typical test loads a level first, because that creates the Lua state, then calls a
 * function, executes a string or steps a frame with update. Calls that wait for a delay are driven
 * by moving the fixture's clock `now`, not by the time passed to update. Later tests add trigger
 * boxes and controlled objects, whose helpers below log into one string so that the order of calls
 * can be compared as text.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/scripting/scriptfixture.h"
#include "world/controllableobject.h"
#include "world/heroineposition.h"
#include "world/logicbox.h"
#include "world/tracker.h"

namespace {

using ScriptManager = ScriptFixture;

struct Expected {
  std::string text;
  float r, g, b;
};

// Compares the whole console, in order, so an extra line fails as surely as a missing one. The
// size is asserted before the loop because indexing past the shorter list would be invalid; a
// failed ASSERT leaves this helper but not the test that called it.
void expectlines(const std::vector<Expected>& expected) {
  const auto& lines = CConsole::getinstance().lines;
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].text, expected[i].text);
    EXPECT_EQ(lines[i].r, expected[i].r);
    EXPECT_EQ(lines[i].g, expected[i].g);
    EXPECT_EQ(lines[i].b, expected[i].b);
  }
}

}  // namespace

// The code selects the prefix put before the name: 1 gives OnEnterVol, 0 gives OnExitVol, 3 gives
// OnStayVol, and -2 calls the bare name. With "gate", code 1 therefore reaches OnEnterVolgate and
// returns 11.
TEST_F(ScriptManager, CallFunctionNamesTheFunctionByItsCode) {
  loadlevel(3,
            "calls = 0\n"
            "function OnEnterVolgate() calls = calls + 1 return 11 end\n"
            "function OnExitVolgate() calls = calls + 1 return 10 end\n"
            "function OnStayVolgate() calls = calls + 1 return 13 end\n"
            "function gate() calls = calls + 1 return 42 end\n");
  struct Case {
    int code;
    int result;
    int calls;  // running total of calls made
  };
  // The last three codes select no function. Their result is -1 and the running total stays at 4,
  // which shows that no Lua function was entered by mistake.
  const Case cases[] = {{1, 11, 1}, {0, 10, 2}, {3, 13, 3}, {-2, 42, 4}, {-1, -1, 4}, {-7, -1, 4}, {2, -1, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(manager().callfunction(c.code, "gate"), c.result) << "code " << c.code;
    EXPECT_EQ(global("calls"), std::to_string(c.calls)) << "code " << c.code;
  }
  EXPECT_TRUE(console().lines.empty());
}

TEST_F(ScriptManager, CallFunctionOfAnUndefinedFunctionIsSilent) {
  loadlevel(3, "x = 1\n");
  lua_State* L = manager().getstate();
  // The height is compared after the calls because the state lives as long as the level; a value
  // left behind by each failed lookup would pile up.
  int top = lua_gettop(L);
  EXPECT_EQ(manager().callfunction(1, "nobox"), -1);
  EXPECT_EQ(manager().callfunction(-2, "nothing"), -1);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(console().lines.empty());
}

// A missing function is silent, but one that exists and goes wrong writes a red line. Both return
// -1, so the console is what tells them apart.
TEST_F(ScriptManager, CallFunctionPassesNumbersBackAndReportsEveryOtherOutcomeInRed) {
  loadlevel(3,
            "function zero() return 0 end\n"
            "function two() return 2 end\n"
            "function negative() return -3 end\n"
            "function fraction() return 2.9 end\n"
            "function raises() local lever = nil return lever.turns end\n"
            "function text() return 'done' end\n"
            "function nothing() end\n"
            "function huge() return 1e20 end\n"
            "notafunction = 5\n");
  struct Case {
    const char* name;
    int result;
    const char* line;  // null: no line
  };
  // The edge cases are in the conversion: 2.9 is cut to 2 and -3 passes unchanged, while 1e20 does
  // not fit an int and is refused rather than converted. "raises" is the fifth line of the script,
  // hence the 5 in its message. "notafunction" is defined, though not as a function, so it is
  // reported instead of being passed over like an undefined name.
  const Case cases[] = {
      {"zero", 0, nullptr},
      {"two", 2, nullptr},
      {"negative", -3, nullptr},
      {"fraction", 2, nullptr},
      {"raises", -1, "<FAILED> Function 'raises' stopped with an error: "
                     "./data/level3/scripts/main.lua:5: attempt to index local 'lever' (a nil value)"},
      {"text", -1, "<FAILED> Function 'text' did not return a number"},
      {"nothing", -1, "<FAILED> Function 'nothing' did not return a number"},
      {"huge", -1, "<FAILED> Function 'huge' returned a number out of range"},
      {"notafunction", -1, "<FAILED> Function 'notafunction' stopped with an error: "
                           "attempt to call a number value"},
  };
  lua_State* L = manager().getstate();
  for (const Case& c : cases) {
    // Emptied for each case, since expectlines compares the complete list and would otherwise also
    // see the lines of earlier cases.
    console().lines.clear();
    int top = lua_gettop(L);
    EXPECT_EQ(manager().callfunction(-2, c.name), c.result) << c.name;
    EXPECT_EQ(lua_gettop(L), top) << c.name;
    if (c.line)
      expectlines({{c.line, 255, 0, 0}});
    else
      EXPECT_TRUE(console().lines.empty()) << c.name;
  }
}

// executestring answers true for failure and false for success, the reverse of what a reader may
// expect.
TEST_F(ScriptManager, ExecuteStringRunsChunksAndReportsFailuresWithTheStackUntouched) {
  loadlevel(3, "a = 0\n");
  lua_State* L = manager().getstate();
  lua_pushinteger(L, 7);  // something of the caller's on the stack
  int top = lua_gettop(L);

  // The three returned values must be dropped: the height has to come back to the caller's single
  // entry.
  EXPECT_FALSE(manager().executestring("a = 5 return 1, 2, 3"));
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_EQ(global("a"), "5");
  EXPECT_TRUE(console().lines.empty());

  // The strings fail at different stages: the first does not compile, the next two raise an error
  // while running, and the last begins with the mark of a precompiled chunk but has no body. The
  // console line is the same for each.
  for (const char* bad : {"a = = 1", "local t = nil t.x = 1", "undefinedfunction()", "\x1bLua"}) {
    console().lines.clear();
    EXPECT_TRUE(manager().executestring(bad)) << bad;
    EXPECT_EQ(lua_gettop(L), top) << bad;
    expectlines({{"<FAILED> Cannot execute function", 255, 0, 0}});
  }
  EXPECT_EQ(global("a"), "5");
}

// Before a level is loaded there is no Lua state, so both entry points have to test for null
// before they touch the stack.
TEST_F(ScriptManager, ExecuteStringWithoutALevelReportsTheFailure) {
  ASSERT_EQ(manager().getstate(), nullptr);
  EXPECT_TRUE(manager().executestring("a = 1"));
  expectlines({{"<FAILED> Cannot execute function", 255, 0, 0}});
  EXPECT_EQ(manager().callfunction(-2, "a"), -1);
}

TEST_F(ScriptManager, ScriptsRunInNameOrderAndABrokenFileIsSkipped) {
  // A byte order mark and a first line starting with '#' are not Lua text.
  writescript(4, "1_first.lua", "\xEF\xBB\xBF#!/usr/bin/lua\norder = 1\n");
  writescript(4, "2_syntax.lua", "function broken( return 0 end\n");
  // Assignments made before the error stay in force. The order goes from 1 to 1 * 10 + 3 = 13, the
  // error then stops the file before it can reset the order to 0, and the next file makes 13 * 10
  // + 4 = 134.
  writescript(4, "3_raises.lua", "order = order * 10 + 3\nlocal stop = nil stop.here = 1\norder = 0\n");
  writescript(4, "4_last.lua", "order = order * 10 + 4\nfunction OnEnterVoldoor() return 0 end\n");
  writescript(4, "notes.txt", "this is not Lua (");
  GSEngine::getinstance().level = 4;
  manager().init();
  EXPECT_EQ(global("order"), "134");
  // A file with a syntax error never runs, so it defines nothing, not even the function whose
  // header is wrong.
  EXPECT_EQ(global("broken"), "nil");
  EXPECT_EQ(manager().callfunction(1, "door"), 0);
  EXPECT_EQ(lua_gettop(manager().getstate()), 0);
}

// A broken script is not the same as a level without scripts: the state is still created, and the
// function that was never defined is treated as any undefined one.
TEST_F(ScriptManager, ALevelWhoseOnlyScriptIsBrokenStillStarts) {
  loadlevel(5, "function OnEnterVolgate( return 0 end\n");
  ASSERT_NE(manager().getstate(), nullptr);
  EXPECT_EQ(manager().callfunction(1, "gate"), -1);
  EXPECT_TRUE(console().lines.empty());
}

// The checks are made inside Lua, where an absent library is just a nil global. The loop, 1 + 2 +
// 3 + 4 = 10, shows that the language itself works without them.
TEST_F(ScriptManager, ScriptsSeeNoStandardLibrary) {
  loadlevel(3,
            "hastostring = tostring ~= nil\n"
            "hasstring = string ~= nil\n"
            "hasmath = math ~= nil\n"
            "hasrequire = require ~= nil\n"
            "function sum() local t = 0 for i = 1, 4 do t = t + i end return t end\n");
  for (const char* name : {"hastostring", "hasstring", "hasmath", "hasrequire"}) EXPECT_EQ(global(name), "false") << name;
  EXPECT_EQ(manager().callfunction(-2, "sum"), 10);
}

TEST_F(ScriptManager, EveryLevelGetsAFreshState) {
  loadlevel(3, "leftover = 1\n");
  EXPECT_EQ(global("leftover"), "1");
  manager().clear();
  EXPECT_EQ(manager().getstate(), nullptr);
  loadlevel(6, "other = 2\n");
  EXPECT_EQ(global("leftover"), "nil");
  EXPECT_EQ(global("other"), "2");
}

// EXPECT_EXIT runs init in a child process, so the test goes on after the exit. The expected text
// is a regular expression, which is why the star and the dots are escaped. Level 2 has a folder
// without Lua files; nothing is written here for level 8.
TEST_F(ScriptManager, ALevelWithoutScriptsEndsTheProcess) {
  writescript(2, "readme.txt", "no scripts here");
  GSEngine::getinstance().level = 2;
  EXPECT_EXIT(manager().init(), ::testing::ExitedWithCode(255), "no \"\\*\\.lua\" file in \\./data/level2/scripts/");
  GSEngine::getinstance().level = 8;
  EXPECT_EXIT(manager().init(), ::testing::ExitedWithCode(255), "level8");
}

// An entry that has run is erased while the index still moves on, so its successor is skipped for
// that frame. From a, b, c, d the first walk runs a, skips b, finds c not due and runs d.
TEST_F(ScriptManager, DelayedCallsRunOnePerFrameAndAZeroDelayWaitsForTheNextUpdate) {
  loadlevel(3, "log = ''\n");
  manager().queuedelayedcall("log = log .. 'a'", 0);
  EXPECT_EQ(global("log"), "");  // queuing runs nothing
  manager().queuedelayedcall("log = log .. 'b'", 0);
  manager().queuedelayedcall("log = log .. 'c'", 50);
  manager().queuedelayedcall("log = log .. 'd'", 0);

  manager().update(0.016f);
  // "a" runs and "b" moves into its slot, to wait for the next frame; "d" is reached.
  EXPECT_EQ(global("log"), "ad");
  manager().update(0.016f);
  EXPECT_EQ(global("log"), "adb");
  manager().update(0.016f);
  EXPECT_EQ(global("log"), "adb");
  // The limit is exact: 49 ticks after queuing the call still waits, and at 50 it runs.
  now += 49;
  manager().update(0.016f);
  EXPECT_EQ(global("log"), "adb");
  now += 1;
  manager().update(0.016f);
  EXPECT_EQ(global("log"), "adbc");
  EXPECT_TRUE(manager().delayed.empty());
}

// The due time is 0xFFFFFF00 + 0x200, which in 32 bits wraps to 0x100. A plain comparison of the
// clock with that value would fire at once. Here 0x1FF elapsed ticks are too few and 0x200 are
// enough, and the last step checks that the call does not fire again.
TEST_F(ScriptManager, ADelayAcrossTheClockWrapFiresNeitherEarlyNorNever) {
  loadlevel(3, "fired = 0\n");
  now = 0xFFFFFF00u;
  manager().queuedelayedcall("fired = fired + 1", 0x200);
  const struct {
    uint64_t at;
    const char* fired;
  } steps[] = {{0xFFFFFF10u, "0"}, {0xFFFFFFFFu, "0"}, {0x1000000FFull, "0"}, {0x100000100ull, "1"}, {0x100000400ull, "1"}};
  for (const auto& step : steps) {
    now = step.at;
    manager().update(0.016f);
    EXPECT_EQ(global("fired"), step.fired) << std::hex << step.at;
  }
}

namespace {

// A stand-in for the script function delay, which the script interface brings.
int luadelay(lua_State* L) {
  // The luaL_check functions raise a Lua error on a wrong argument, in which case nothing is
  // queued.
  CScriptManager::getinstance().queuedelayedcall(luaL_checkstring(L, 1), static_cast<uint32_t>(luaL_checknumber(L, 2)));
  return 0;
}

}  // namespace

// Strings are appended to the queue while update is walking it, so the walk must not hold a
// reference or iterator into the queue across the execution of a chunk.
TEST_F(ScriptManager, AChunkThatQueuesCallsJoinsTheSameWalk) {
  loadlevel(3, "log = ''\n");
  lua_register(manager().getstate(), "delay", luadelay);
  // Enough calls queued from inside the walk to make the queue grow and move.
  std::string chain = "log = log .. 'x' ";
  for (int i = 0; i < 20; ++i) chain += "delay(\"log = log .. 'y'\", 0) ";
  manager().queuedelayedcall(chain, 0);
  manager().queuedelayedcall("log = log .. 'z'", 10);
  manager().update(0.016f);
  // Removing each run entry leaves its successor for the next frame, so every
  // other queued call runs in this walk.
  EXPECT_EQ(global("log"), "xyyyyyyyyyy");
  // The chain and 20 new calls plus "z" make 22 entries. The chain and ten y calls have run, which
  // leaves ten y calls and "z".
  EXPECT_EQ(manager().delayed.size(), 11u);
}

TEST_F(ScriptManager, AFailingDelayedCallIsReportedOnceAndDropped) {
  loadlevel(3, "x = 0\n");
  manager().queuedelayedcall("x = = 2", 0);
  manager().update(0.016f);
  // The second update would add a second line if the failed entry had stayed in the queue.
  manager().update(0.016f);
  expectlines({{"<FAILED> Cannot execute function", 255, 0, 0}});
  EXPECT_TRUE(manager().delayed.empty());
}

// The queue holds text, not a compiled function, so it can outlive the state it was queued under.
// `level` is looked up when the text runs and gives 4, not 3.
TEST_F(ScriptManager, WaitingDelayedCallsRunInTheNextLevel) {
  loadlevel(3, "level = 3\n");
  manager().queuedelayedcall("seen = level", 500);
  manager().update(0.016f);
  manager().clear();
  ASSERT_EQ(manager().delayed.size(), 1u);
  loadlevel(4, "level = 4\n");
  now += 500;
  manager().update(0.016f);
  EXPECT_EQ(global("seen"), "4");
}

namespace {

LogicBox* makebox(const std::string& name, D3DXVECTOR3 mines, D3DXVECTOR3 maxes) {
  LogicBox* box = new LogicBox();
  box->name = name;
  box->mines = mines;
  box->maxes = maxes;
  return box;
}

// Supplies the position the boxes are tested against. The registered function captures `this`, so
// the object must not be copied or moved, and the destructor withdraws it before `at` is gone.
// Assigning to `at` is enough to move her.
struct Heroine {
  explicit Heroine(D3DXVECTOR3 start) : at(start) {
    setheroinepositionsource([this](D3DXVECTOR3* p) {
      *p = at;
      return true;
    });
  }
  ~Heroine() { setheroinepositionsource(nullptr); }
  D3DXVECTOR3 at;
};

}  // namespace

TEST_F(ScriptManager, TriggerBoxesCallTheirFunctionsInNameOrder) {
  loadlevel(3,
            "log = ''\n"
            "function OnEnterVolbeta() log = log .. '+beta ' return 0 end\n"
            "function OnExitVolbeta() log = log .. '-beta ' return 0 end\n"
            "function OnStayVolbeta() log = log .. '=beta ' return 0 end\n"
            "function OnEnterVolalpha() log = log .. '+alpha ' return 0 end\n"
            "function OnExitVolalpha() log = log .. '-alpha ' return 0 end\n"
            "function OnStayVolalpha() log = log .. '=alpha ' return 0 end\n"
            "function OnExitVolgamma() log = log .. '-gamma ' return 0 end\n");
  Heroine heroine(D3DXVECTOR3(1, 1, 1));
  // Added out of order; "gamma" is never reset, so it stays inactive.
  manager().addtrigger(makebox("beta", D3DXVECTOR3(10, 0, 0), D3DXVECTOR3(12, 2, 2)));
  manager().addtrigger(makebox("alpha", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(2, 2, 2)));
  manager().addtrigger(makebox("gamma", D3DXVECTOR3(20, 0, 0), D3DXVECTOR3(22, 2, 2)));
  for (const char* name : {"alpha", "beta"}) {
    // After a reset the box counts her as inside. That is why the first frame gives a stay for
    // alpha and an exit for beta, with no enter for either.
    manager().gettrigger(name)->reset();
    manager().gettrigger(name)->on();
  }

  // Clears the log first, so the text returned holds the calls of that one frame.
  auto frame = [&] {
    manager().executestring("log = ''");
    manager().update(0.016f);
    return global("log");
  };
  EXPECT_EQ(frame(), "=alpha -beta ");
  EXPECT_EQ(frame(), "=alpha ");
  heroine.at = D3DXVECTOR3(11, 1, 1);
  EXPECT_EQ(frame(), "-alpha +beta ");
  // Switches off just the stay call of beta; she is still inside, so the frame is empty.
  manager().gettrigger("beta")->onstayoff();
  EXPECT_EQ(frame(), "");
  // While beta is off she leaves it unnoticed. The box keeps its old idea that she is inside, so
  // switching it on again two steps later brings the exit call then.
  manager().gettrigger("beta")->off();
  heroine.at = D3DXVECTOR3(1, 1, 1);
  EXPECT_EQ(frame(), "+alpha ");
  manager().gettrigger("beta")->on();
  EXPECT_EQ(frame(), "=alpha -beta ");
}

// Indexing a std::map with an unknown key would insert a null entry, which later walks over the
// lists would meet; the sizes show that a lookup does not do this.
TEST_F(ScriptManager, LookupsNeverAddEntries) {
  loadlevel(3, "x = 1\n");
  manager().addtrigger(makebox("door", D3DXVECTOR3(), D3DXVECTOR3()));
  EXPECT_EQ(manager().gettrigger("window"), nullptr);
  EXPECT_EQ(manager().getcontroller("lever"), nullptr);
  EXPECT_EQ(manager().triggers.size(), 1u);
  EXPECT_TRUE(manager().controllables.empty());
  EXPECT_NE(manager().gettrigger("door"), nullptr);
}

TEST_F(ScriptManager, ALaterBoxUnderTheSameNameReplacesTheEarlier) {
  loadlevel(3, "x = 1\n");
  LogicBox* first = makebox("door", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1));
  LogicBox* second = makebox("door", D3DXVECTOR3(5, 5, 5), D3DXVECTOR3(6, 6, 6));
  manager().addtrigger(first);
  manager().addtrigger(first);  // the same box again changes nothing
  EXPECT_EQ(manager().gettrigger("door"), first);
  manager().addtrigger(second);
  EXPECT_EQ(manager().gettrigger("door"), second);
  EXPECT_EQ(manager().triggers.size(), 1u);
}

TEST_F(ScriptManager, ClearClosesTheStateAndEmptiesTheLevelsLists) {
  loadlevel(3, "x = 1\n");
  manager().addtrigger(makebox("door", D3DXVECTOR3(), D3DXVECTOR3()));
  manager().trackers["path"] = new TTracker("path");
  // A null entry is put in on purpose: clear has to empty the list without following it.
  manager().teleports.push_back(nullptr);
  manager().queuedelayedcall("x = 2", 100);
  manager().clear();
  EXPECT_EQ(manager().getstate(), nullptr);
  EXPECT_TRUE(manager().triggers.empty());
  EXPECT_TRUE(manager().trackers.empty());
  EXPECT_TRUE(manager().teleports.empty());
  EXPECT_EQ(manager().delayed.size(), 1u);
  // Nothing reaches Lua between levels.
  manager().update(0.016f);
  EXPECT_EQ(manager().delayed.size(), 1u);
}

namespace {

// Records each frame it runs in a shared log and may run one extra step on
// the manager's map, as a lever's Lua function can.
class aic_logger : public aicontroller {
 public:
  aic_logger(std::string tag, std::string* log) : tag(std::move(tag)), log(log) {}
  // The state has to be registered before it is selected by name.
  void init() override {
    aicontroller::init();
    registerstate("run", &aic_logger::run);
    changestate("run");
  }
  void run() {
    *log += tag + " ";
    // Runs after the tag is logged, so what it changes can affect only the controllers still to
    // come in the walk. The test for an empty function matters, because calling one throws.
    if (step) step();
  }
  std::string tag;
  std::string* log;
  std::function<void()> step;
};

struct Controllable {
  Controllable(const std::string& name, const std::string& tag, std::string* log) {
    TGameObj source;
    source.name = name;
    object = std::make_unique<ControllableObject>(source);
    controller = new aic_logger(tag, log);
    object->setcontroller(controller);
    object->initcontroller();
  }
  // Owns the object, while the manager is given just the bare pointer; `controller` is kept beside
  // it so that a test can set its step.
  std::unique_ptr<ControllableObject> object;
  aic_logger* controller;
};

}  // namespace

TEST_F(ScriptManager, ControllersRunEachFrameInNameOrder) {
  loadlevel(3, "x = 1\n");
  std::string log;
  Controllable c("crane", "c", &log), a("arm", "a", &log), b("bridge", "b", &log), c2("crane", "c2", &log);
  for (Controllable* o : {&c, &a, &b}) manager().addcontrollable(o->object->name, o->object.get());
  manager().update(0.02f);
  EXPECT_EQ(log, "a b c ");

  // What runs during the walk may replace or drop objects by name.
  log.clear();
  // "arm" runs first and, before the walk gets further, replaces "crane" and erases "bridge". The
  // walk therefore has to find its next entry afresh rather than from a saved list: b is gone and
  // c2 runs in place of c.
  a.controller->step = [&] {
    manager().addcontrollable("crane", c2.object.get());
    manager().controllables.erase("bridge");
  };
  manager().update(0.02f);
  EXPECT_EQ(log, "a c2 ");
  EXPECT_EQ(manager().getcontroller("crane"), c2.object.get());

  // Leaving the level forgets them without deleting them (their owner does).
  manager().clear();
  EXPECT_TRUE(manager().controllables.empty());
  EXPECT_EQ(a.object->getcontroller(), a.controller);
}
