// The script functions of reporting, flow, the look of the world, sound and
// the HUD, called from Lua in a loaded level: their exact console lines and
// colours, and what each changes.
#include <algorithm>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <lua.hpp>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "platform/testing/audio.h"
#include "render/device.h"
#include "render/hudmanager.h"
#include "render/lightmanager.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "sound/soundmanager.h"
#include "sound/soundtable.h"
#include "tests/support/heardsounds.h"
#include "tests/support/worldtest.h"

namespace {

// A console line: its text and its colour, 'g' green, 'r' red, 'y' yellow.
struct Line {
  std::string text;
  char colour;
  // Needed by the comparison of whole line lists and by std::remove, which filters out reward
  // lines by value.
  bool operator==(const Line& other) const { return text == other.text && colour == other.colour; }
};
using Lines = std::vector<Line>;

// GoogleTest finds this operator through the namespace of Line and uses it to print readable lines
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Line& line) { return out << line.colour << " " << line.text; }

// All three channels must match exactly; any other colour gives '?', which no expected line uses,
// so a wrong shade fails the comparison. For example (255, 255, 0) gives 'y' and (255, 128, 0)
// gives '?'.
char colourof(const TConsoleLine& line) {
  if (line.r == 0 && line.g == 255 && line.b == 0) return 'g';
  if (line.r == 255 && line.g == 0 && line.b == 0) return 'r';
  if (line.r == 255 && line.g == 255 && line.b == 0) return 'y';
  return '?';
}

// Tests call run() and then check either the lines it returns or the objects the functions write
// to: the world, the engine, the HUD, and the light and sound managers. Most of these are reached
// as singletons, so a test that changes them beyond the level puts the values back itself.
class ScriptFunctions : public WorldTest {
 protected:
  // The console is opened only after the level has loaded, and toggle() merely flips it, hence the
  // assertion. Emptying the queue last keeps chunks queued while loading out of the updates a test
  // makes.
  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    console.toggle();
    ASSERT_TRUE(console.isopen());
    scripts.delayed.clear();
  }
  // Recording is switched off here because the test of the tips turns it on and never off; this
  // also holds when that test stops early.
  void TearDown() override {
    testing_recordaudio(false);
    scripts.delayed.clear();
    WorldTest::TearDown();
  }

  // Runs a chunk in the level's Lua state; the console lines it printed.
  Lines run(const std::string& chunk) {
    console.lines.clear();
    // A chunk that raises an error is not reported separately: it shows up as the red line
    // "<FAILED> Cannot execute function", as in the row warp(0/0).
    scripts.executestring(chunk);
    Lines printed;
    for (const TConsoleLine& line : console.lines) printed.push_back(Line{line.text, colourof(line)});
    return printed;
  }
  // Ask only for globals that are nil, numbers or strings: lua_tostring gives null for other
  // types, and a std::string cannot be made from null.
  std::string global(const char* name) {
    lua_State* L = scripts.getstate();
    lua_getglobal(L, name);
    std::string value = lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // Each call gives only what was heard since the call before, which lets a test check one step at
  // a time.
  std::vector<std::string> sounds() { return heardsounds(); }

  CConsole& console = CConsole::getinstance();
  CScriptManager& scripts = CScriptManager::getinstance();
  CHudManager& hud = CHudManager::getinstance();
};

}  // namespace

TEST_F(ScriptFunctions, EachCallReportsItsExactLineInItsColour) {
  // Defined for the exec rows below: a function that returns 0 counts as having run well, while 2
  // is reported as an error. executestring itself returns false on success.
  ASSERT_FALSE(scripts.executestring("function zero() return 0 end function two() return 2 end"));
  struct Case {
    const char* chunk;
    Lines lines;
  };
  // The rows share one level, so a switch stays as an earlier row left it. The limits are probed
  // on both sides: warp takes rooms 0 to 9 and togenemies 0 to 8. 4294967296 is 2 to the power 32,
  // which would become the valid room 0 if it were cut to 32 bits, so its refusal shows that it is
  // not. 0/0 is NaN, which has no whole number, so the call raises an error before warp can print
  // anything of its own.
  const Case cases[] = {
      {"fade(0.5)", {{"<OK> Faded to luminosity 0.500000", 'g'}}},
      {"fadeinstantly(-1)", {{"<OK> Faded to luminosity -1.000000", 'g'}}},
      {"setscreenluminosity(1) setfogcolor(Point(1, 1, 1)) setcolorcor(Point(0, 0, 0))", {}},
      {"delay('x = 1', 2000)", {{"<OK> Waiting 2000.000000 ms before executing instruction...", 'g'}}},
      {"warp(9)", {{"<OK> Warped succesfully to room 9!", 'g'}}},
      {"warp(0)", {{"<OK> Warped succesfully to room 0!", 'g'}}},
      {"warp(10)", {{"<FAILED> Not warped: invalid room number", 'r'}}},
      {"warp(-1)", {{"<FAILED> Not warped: invalid room number", 'r'}}},
      {"warp(4294967296)", {{"<FAILED> Not warped: invalid room number", 'r'}}},
      {"togenemies(8)", {{"<OK> Enemies of room 8 enabled!", 'g'}}},
      {"togenemies(0)", {{"<OK> Enemies of room 0 enabled!", 'g'}}},
      {"togenemies(9)", {{"<FAILED> Invalid room number", 'r'}}},
      {"togenemies(-1)", {{"<FAILED> Invalid room number", 'r'}}},
      // The level start turns the three switches on.
      {"togshaders() togshaders()", {{"<OK> Shaders disabled!", 'g'}, {"<OK> Shaders enabled!", 'g'}}},
      {"togstats()", {{"<OK> Stats disabled!", 'g'}}},
      {"togscene()", {{"<OK> Collision walls disabled!", 'g'}}},
      {"savecheckpoint(Point(1, 2, 3), 90, 100, 50, 0)",
       {{"<OK> Saved checkpoint position at (1.000000, 2.000000, 3.000000)", 'g'}}},
      {"r = exec('two')", {{"<FAILED> Function 'two' ran with errors", 'r'}}},
      {"r = exec('zero')", {{"<OK> Function 'zero' ran succesfully", 'g'}}},
      {"r = exec('missing')", {{"<FAILED> Function 'missing' ran with errors", 'r'}}},
      {"write('')", {}},
      {"write('hello there')", {{"hello there", 'y'}}},
      {"r = getlevel()", {{"<OK> Current room is 1", 'g'}}},
      // Each of level 1's three minions rewards her on dying, reading her gauge through its getter.
      {"explodeallminions()",
       {{"<OK> Player special level is now 100.000000/100.000000", 'g'},
        {"<OK> Player special level is now 100.000000/100.000000", 'g'},
        {"<OK> Player special level is now 100.000000/100.000000", 'g'},
        {"<OK> All minions have been exploded and removed. Yippie ya!", 'g'}}},
      {"p = getwarppoint(10)", {{"<FAILED> No warp point for room 10: rooms are 0 to 9", 'r'}}},
      {"p = getwarppoint(9)", {}},
      {"playsound('jump')", {{"<OK> Sound jump played", 'g'}}},
      {"pausesound('no such sound')", {{"<OK> Sound no such sound paused", 'g'}}},
      {"playmusic('warm')", {{"<OK> Music warm played", 'g'}}},
      {"setmusiclevel(0.5) addtips('combat') addtips('nonsense') activatePS('fire')", {}},
      {"showhud() hidehud()", {{"<OK> HUD shown", 'g'}, {"<OK> HUD hidden", 'g'}}},
      {"showrollercoasterhud() hiderollercoasterhud()",
       {{"<OK> Rollercoaster HUD shown", 'g'}, {"<OK> Rollercoaster HUD hidden", 'g'}}},
      {"showtips() hidetips()", {{"<OK> Tips shown", 'g'}, {"<OK> Tips hidden", 'g'}}},
      {"print('hi', 0, 'Arial')", {{"<FAILED> Cannot print with font height 0: it must be 1 to 128 or -1 to -128", 'r'}}},
      {"print('hi', 20, 'Arial')", {}},
      {"warp(0/0)", {{"<FAILED> Cannot execute function", 'r'}}},
  };
  // EXPECT lets the remaining rows run after a failure, and the chunk is printed to tell which row
  // it was.
  for (const Case& c : cases) EXPECT_EQ(run(c.chunk), c.lines) << c.chunk;
}

TEST_F(ScriptFunctions, ExecReturnsTheFunctionsNumber) {
  // The same value that exec reports as an error in the table above is still handed back to the
  // script unchanged.
  ASSERT_FALSE(scripts.executestring("function two() return 2 end r = exec('two')"));
  EXPECT_EQ(global("r"), "2");
}

TEST_F(ScriptFunctions, SavingACheckpointTurnsItsYawIntoRadians) {
  run("savecheckpoint(Point(1, 2, 3), 90, 100, 50, 4)");
  // 90 degrees times pi / 180 is 1.5707963. The tolerance allows for float rounding; the other
  // values are passed on without conversion and compared exactly.
  EXPECT_NEAR(world.savegame.getyaw(), 1.5707963f, 1e-6f);
  EXPECT_EQ(world.savegame.getposition(), D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(world.savegame.getlife(), 100);
  EXPECT_EQ(world.savegame.getspecial(), 50);
  EXPECT_EQ(world.savegame.getcamera(), 4);
  // The level is not an argument of savecheckpoint: it comes from the level that is loaded.
  EXPECT_EQ(world.savegame.getlevel(), 1);
}

TEST_F(ScriptFunctions, WarpPlacesTheHeroineOnlyForARoomOfTheTable) {
  // Sets a point of the table to a place the test can recognise, so the warp is checked against
  // known coordinates.
  engine.warppoints[3] = D3DXVECTOR3(4, 5, 6);
  run("warp(3)");
  EXPECT_EQ(world.heroine->position, D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(world.heroine->getstate(), "idle");
  // A refused warp must leave her where the accepted one put her, not only print its red line.
  for (const char* refused : {"warp(10)", "warp(-1)"}) {
    run(refused);
    EXPECT_EQ(world.heroine->position, D3DXVECTOR3(4, 5, 6)) << refused;
  }
  // p.x = 9 changes only the script's copy, so the second getwarppoint(3) still gives 4 and the
  // table keeps its point. A room outside the table gives a Point at the origin rather than nil;
  // indexing nil would raise an error and fail the assertion.
  ASSERT_FALSE(scripts.executestring("p = getwarppoint(3) p.x = 9 x = getwarppoint(3).x y = getwarppoint(-5).y"));
  EXPECT_EQ(global("x"), "4");
  EXPECT_EQ(global("y"), "0");
  EXPECT_EQ(engine.warppoints[3], D3DXVECTOR3(4, 5, 6));
}

TEST_F(ScriptFunctions, WarpTakesHerBodyAlongInEitherForm) {
  Player* her = world.heroine;
  engine.warppoints[2] = D3DXVECTOR3(3, 0, 2);
  run("warp(2)");
  // On foot her position is read back from the capsule, which stands on the
  // floor at her feet: she stays where she was warped.
  EXPECT_EQ(her->body->getWorldTransform().getOrigin(), btVector3(3, her->bodycentreheight(), 2));
  // Half a second of frames. If only her position had moved and not the body, the first updates
  // would pull her back to where the body was.
  for (int frame = 0; frame < 30; ++frame) world.update(1.0f / 60);
  EXPECT_NEAR(her->position.x, 3, 0.05f);
  EXPECT_NEAR(her->position.y, 0, 0.05f);
  EXPECT_NEAR(her->position.z, 2, 0.05f);

  // Buried, the sphere goes to the point itself.
  her->toburiedform();
  her->walking = false;
  // A different place from the first warp, so a body left behind at x 3 would show. No centre
  // height is added this time: the expected origin is the point itself, with y 0.
  engine.warppoints[2] = D3DXVECTOR3(-2, 0, 1);
  run("warp(2)");
  EXPECT_EQ(her->body->getWorldTransform().getOrigin(), btVector3(-2, 0, 1));
  EXPECT_EQ(her->position, D3DXVECTOR3(-2, 0, 1));
}

TEST_F(ScriptFunctions, WarpAndExplodeReportAControllerWithoutTheState) {
  // A heroine and a minion whose controllers have no states at all.
  Player* heroine = world.heroine;
  Player stranger;
  // A plain aicontroller registers no states, so the switch to 'idle' that warp makes has nothing
  // to find.
  stranger.setaicontroller(new aicontroller());
  // The world now points at an object on this test's stack, so the real heroine has to be put back
  // before the function ends. The check in between is an EXPECT, which does not return early and
  // skip that.
  world.heroine = &stranger;
  // The missing state is reported but does not stop the warp: the red line comes first and the
  // green one still follows.
  EXPECT_EQ(run("warp(1)"), (Lines{{"<FAILED> The controller of '" + stranger.name + "' has no state 'idle'", 'r'},
                                   {"<OK> Warped succesfully to room 1!", 'g'}}));
  world.heroine = heroine;

  auto* minion = new Minion(5);
  minion->setaicontroller(new aicontroller());
  world.minions.push_back(minion);
  // The new minion stands among those of the level, so its failure must not keep the call from
  // reaching the closing green line.
  Lines lines = run("explodeallminions()");
  // The level's own minions reward her on dying.
  lines.erase(std::remove(lines.begin(), lines.end(),
                          Lines::value_type{"<OK> Player special level is now 100.000000/100.000000", 'g'}),
              lines.end());
  EXPECT_EQ(lines,
            (Lines{{"<FAILED> The controller of 'minion5' has no state 'dead'", 'r'},
                   {"<OK> All minions have been exploded and removed. Yippie ya!", 'g'}}));
}

TEST_F(ScriptFunctions, FlowFlagsAndDebugSwitches) {
  EXPECT_FALSE(engine.finished);
  run("nextroom() youwin()");
  EXPECT_TRUE(engine.finished);
  EXPECT_TRUE(engine.youwin);
  // Put back at once, so nothing that runs after this sees a finished game.
  engine.finished = engine.youwin = false;
  EXPECT_FALSE(world.enemiesenabled);
  // The refused room has to come before the accepted one: once the flag is on, a wrongly accepted
  // room 9 could no longer be noticed.
  run("togenemies(9)");
  EXPECT_FALSE(world.enemiesenabled);
  run("togenemies(2)");
  EXPECT_TRUE(world.enemiesenabled);
}

TEST_F(ScriptFunctions, ADelayedCallRunsItsChunkOnceItsTimeHasCome) {
  run("delay('later = 1', 500)");
  ASSERT_EQ(scripts.delayed.size(), 1u);
  EXPECT_EQ(scripts.delayed[0].chunk, "later = 1");
  // The start is the clock's time at the moment of the call, and the wait is measured from there.
  EXPECT_EQ(scripts.delayed[0].start, now());
  // No time has passed on the clock, 0 of 500 ms, so the chunk must stay in the queue.
  scripts.update(0);
  EXPECT_EQ(global("later"), "nil");
  advance(500);
  // Exactly 500 ms have passed, which is already enough. The frame time given to update is 0 both
  // times, so it is the clock that decides and not the sum of frame times.
  scripts.update(0);
  EXPECT_EQ(global("later"), "1");
  // The entry leaves the queue when it runs, which is what keeps the chunk from running again on
  // the next update.
  EXPECT_TRUE(scripts.delayed.empty());
}

TEST_F(ScriptFunctions, EveryMinionIsSwitchedToDead) {
  // These two join the minions the level brought along, so the check at the end covers both kinds.
  for (int id : {0, 1}) {
    auto* minion = new Minion(id);
    minion->setaicontroller(new aic_minion());
    minion->init();
    world.minions.push_back(minion);
  }
  run("explodeallminions()");
  for (Minion* minion : world.minions) EXPECT_EQ(minion->getstate(), "dead") << minion->name;
}

TEST_F(ScriptFunctions, TheLookOfTheWorld) {
  // A reference, so the checks after each run read the current values; the colours on the next
  // line are copies, kept to show that they did not move.
  const TRenderTuning& t = world.tuning;
  const D3DXVECTOR3 fog = t.fogcolor, glowfog = t.glowfogcolor, ambient = t.ambientcolor;
  run("setfogcolor(Point(0.1, 0.2, 0.3)) setglowfogcolor(Point(0.4, 0.5, 0.6))"
      " setambientlightcolor(Point(0.7, 0.8, 0.9)) setfognearfar(10, 90) setglowfognearfar(5, 50)"
      " setlightsintensity(0.25) setcolorcor(Point(0.5, 0, 1)) setscreenluminosity(0.75)");
  // The targets change; the world eases the colours toward them.
  EXPECT_EQ(t.fogtarget, D3DXVECTOR3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(t.fogcolor, fog);
  EXPECT_EQ(t.glowfogtarget, D3DXVECTOR3(0.4f, 0.5f, 0.6f));
  EXPECT_EQ(t.glowfogcolor, glowfog);
  EXPECT_EQ(t.ambienttarget, D3DXVECTOR3(0.7f, 0.8f, 0.9f));
  EXPECT_EQ(t.ambientcolor, ambient);
  EXPECT_EQ(t.fogstart, 10);
  EXPECT_EQ(t.fogend, 90);
  EXPECT_EQ(t.glowfogstart, 5);
  EXPECT_EQ(t.glowfogend, 50);
  EXPECT_EQ(TLightManager::getinstance().targetfactor, 0.25f);
  // One call sets the low, middle and high corrections alike.
  for (const D3DXVECTOR3* c : {&colorcorrectionlow, &colorcorrectionmid, &colorcorrectionhigh})
    EXPECT_EQ(*c, D3DXVECTOR3(0.5f, 0, 1));
  EXPECT_EQ(screenluminositytarget, 0.75f);

  // The instant forms write the colour and its target together. With the colour alone, the world
  // would ease it back toward the old target.
  run("setfogcolorinstantly(Point(1, 0, 0)) setglowfogcolorinstantly(Point(0, 1, 0))");
  EXPECT_EQ(t.fogcolor, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(t.fogtarget, D3DXVECTOR3(1, 0, 0));
  EXPECT_EQ(t.glowfogcolor, D3DXVECTOR3(0, 1, 0));
  EXPECT_EQ(t.glowfogtarget, D3DXVECTOR3(0, 1, 0));

  // fade moves only the target and leaves the current luminosity to follow, while fadeinstantly
  // sets both.
  float before = screenluminosity;
  run("fade(0.2)");
  EXPECT_EQ(screenluminositytarget, 0.2f);
  EXPECT_EQ(screenluminosity, before);
  run("fadeinstantly(0.4)");
  EXPECT_EQ(screenluminositytarget, 0.4f);
  EXPECT_EQ(screenluminosity, 0.4f);
  // Undoes the (0.5, 0, 1) set above, so that the tint does not outlast this test.
  colorcorrectionlow = colorcorrectionmid = colorcorrectionhigh = D3DXVECTOR3(0, 0, 0);
}

TEST_F(ScriptFunctions, TipsDuckTheMusicAndTurnThePage) {
  // The track is started before recording begins, so its own start is not among the sounds and the
  // volume changes have music to act on.
  CSoundManager::getinstance().playmusic(SOUND_MUSICTRACKS[0]);
  testing_recordaudio(true);
  run("showtips()");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"music 0.3", "play Paper turn", "pause steps"}));
  EXPECT_TRUE(hud.tipsshown);
  run("hidetips()");
  // Hiding the tips brings the music from 0.3 back to full volume, with a different paper sound
  // from the one for showing them.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"music 1.0", "play Paper shifting"}));
  EXPECT_FALSE(hud.tipsshown);
  // A sound that is not loaded leaves nothing in the record, so only the two calls for 'jump' are
  // heard.
  run("playsound('jump') pausesound('jump') playsound('not loaded')");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"play jump", "pause jump"}));
  run("playmusic('warm')");
  EXPECT_EQ(CSoundManager::getinstance().current, "warm");
}

TEST_F(ScriptFunctions, HudLayersAndTips) {
  run("showhud() showrollercoasterhud()");
  EXPECT_TRUE(hud.barsshown);
  EXPECT_TRUE(hud.rollercoastershown);
  run("hidehud() hiderollercoasterhud()");
  EXPECT_FALSE(hud.barsshown);
  EXPECT_FALSE(hud.rollercoastershown);

  // Starts the index away from the expected 4, so the check shows that addtips moved it.
  hud.tipindex = 2;
  run("addtips('combat')");
  EXPECT_EQ(hud.tipcount(), 9);
  EXPECT_EQ(hud.tipindex, 4) << "the first combat tip is shown next";
  // A repeated kind, one with a capital letter and an empty one each add nothing, so the count
  // stays at 9. The other three kinds then bring three tips between them, 9 to 12.
  run("addtips('combat') addtips('Combat') addtips('')");
  EXPECT_EQ(hud.tipcount(), 9) << "each kind once, and only the four kinds";
  run("addtips('lever') addtips('flower') addtips('other')");
  EXPECT_EQ(hud.tipcount(), 12);
  EXPECT_TRUE(hud.addedlever && hud.addedflower && hud.addedother && hud.addedcombat);
}

TEST_F(ScriptFunctions, TypedConsoleTextAndDelayedCallsReachTheInterface) {
  console.lines.clear();
  // Goes in character by character as typed; the carriage return at the end is what submits the
  // line.
  for (char c : std::string("fade(0.5) delay('togstats()', 0);\r")) console.onchar(c);
  EXPECT_EQ(screenluminositytarget, 0.5f);
  // The delay is 0 ms, so the queued call is due without moving the clock, but it still waits for
  // an update: its line comes third, after the two printed when the text was submitted.
  scripts.update(0);
  ASSERT_EQ(console.lines.size(), 3u);
  EXPECT_EQ(console.lines[0].text, "<OK> Faded to luminosity 0.500000");
  EXPECT_EQ(console.lines[1].text, "<OK> Waiting 0.000000 ms before executing instruction...");
  EXPECT_EQ(console.lines[2].text, "<OK> Stats disabled!");
}
