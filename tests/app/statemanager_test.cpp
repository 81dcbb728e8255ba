/*
 * Drives a separate state manager through the game's screen changes and compares the calls it
 * makes with the expected ones. Flow registers a recording screen under each name and replaces the
 * sound hooks; all of them append to one journal, which therefore shows the order of screen and
 * sound calls together. The level index lives in the shared GSEngine, so the path test sets it
 * before each request. Tests that expect the process to end run that part in a child process, so
 * its changes do not reach the other tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gsengine.h"
#include "app/gsloading.h"
#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "platform/testing/input_script.h"

namespace {

// Flow's constructor empties it, so two Flows alive at once would mix their entries.
std::vector<std::string> journal;

class RecordingScreen : public GameState {
 public:
  explicit RecordingScreen(std::string n) : name(std::move(n)) {}
  void update(float) override { journal.push_back("update " + name); }
  void render() override { journal.push_back("render " + name); }
  void enter() override { journal.push_back("enter " + name); }
  void exit() override { journal.push_back("exit " + name); }
  std::string name;
};

const char* const screenNames[] = {"engine", "main_menu", "loading", "intro",
                                   "level_menu", "ending", "start_game"};

struct Flow {
  Flow() : manager(CStateManager::ForTesting{}) {
    for (const char* name : screenNames) {
      screens.push_back(std::make_unique<RecordingScreen>(name));
      // The manager gets a bare pointer; the screens vector keeps ownership, so an object must
      // stay there as long as the manager may call it.
      manager.registerstate(name, screens.back().get());
    }
    manager.loadsounds = [] { journal.push_back("load sounds"); };
    manager.shutdownsounds = [] { journal.push_back("shut sound down"); };
    journal.clear();
  }
  // Without this, a shutdownsounds call made while the manager is destroyed would still write to
  // the journal.
  ~Flow() { manager.shutdownsounds = [] {}; }

  CStateManager manager;
  std::vector<std::unique_ptr<RecordingScreen>> screens;
};

// One request and its outcome; calls is the whole journal, so an extra call fails just as a
// missing one does. A trip through the loading screen takes two rows: from engine at level 2,
// main_menu leads to loading with level -1, and the same request from there enters main_menu and
// level_menu.
struct Path {
  const char* from;
  int levelBefore;
  const char* request;
  std::vector<std::string> calls;
  const char* current;
  int levelAfter;
  bool capture;
};

// The paths the game takes through the switch rules, one request at a time;
// a request from "loading" is what the loading screen's next update asks for.
const std::vector<Path> paths = {
    {"", 5, "start_game", {"enter start_game"}, "start_game", 5, false},
    {"start_game", 5, "main_menu", {"exit start_game", "enter main_menu", "enter level_menu"}, "main_menu", 5, false},
    {"main_menu", 5, "level_menu", {}, "level_menu", 5, false},
    {"level_menu", 5, "main_menu", {}, "main_menu", 5, false},
    {"level_menu", 3, "engine", {"exit main_menu", "exit level_menu", "shut sound down", "enter loading"}, "loading", 3, true},
    {"loading", 3, "engine", {"exit loading", "shut sound down", "enter engine"}, "engine", 3, true},
    {"main_menu", 5, "intro", {"exit main_menu", "exit level_menu", "enter loading"}, "loading", 0, false},
    {"loading", 0, "intro", {"exit loading", "load sounds", "enter intro"}, "intro", 0, false},
    {"intro", 1, "engine", {"exit intro", "shut sound down", "enter loading"}, "loading", 1, true},
    {"engine", 2, "main_menu", {"exit engine", "enter loading"}, "loading", -1, false},
    {"loading", -1, "main_menu", {"exit loading", "enter main_menu", "enter level_menu"}, "main_menu", -1, false},
    {"loading", -1, "level_menu", {"exit loading", "enter main_menu", "enter level_menu"}, "level_menu", -1, false},
    {"engine", 2, "loading", {"exit engine", "enter loading"}, "loading", 2, false},
    {"engine", 6, "ending", {"exit engine", "enter loading"}, "loading", 7, false},
    {"loading", 7, "ending", {"exit loading", "load sounds", "enter ending"}, "ending", 7, false},
    {"ending", 7, "main_menu", {"exit ending", "enter loading"}, "loading", -1, false},
};

}  // namespace

TEST(StateManager, EveryPathOfTheGameFlow) {
  for (const Path& p : paths) {
    Flow flow;
    // Set directly and not through changestate, so the start screen's own enter is not in the
    // journal.
    flow.manager.current = p.from;
    // Starts as the opposite of the expected value, so a change that leaves capture alone fails.
    // In the table it ends true just for requests for engine.
    flow.manager.input->capture = !p.capture;
    GSEngine::getinstance().level = p.levelBefore;
    flow.manager.changestate(p.request);
    std::string label = std::string(p.from) + " -> " + p.request;
    EXPECT_EQ(journal, p.calls) << label;
    EXPECT_EQ(flow.manager.current, p.current) << label;
    EXPECT_EQ(GSEngine::getinstance().level, p.levelAfter) << label;
    EXPECT_EQ(flow.manager.input->capture, p.capture) << label;
  }
}

TEST(StateManager, LoadingScreenTurnsTheLevelIndexIntoTheNextScreen) {
  // The limits lie between 0 and 1 and between 6 and 7; 9 shows that an index past 7 still leads
  // to the ending.
  const std::pair<int, const char*> cases[] = {{-1, "main_menu"}, {0, "intro"},  {1, "engine"},
                                               {6, "engine"},     {7, "ending"}, {9, "ending"}};
  for (auto [level, next] : cases) EXPECT_EQ(GSLoading::nextstate(level), next) << level;
}

TEST(StateManager, UpdatePollsInputBeforeTheScreenAndRenderDrawsIt) {
  Flow flow;
  flow.manager.changestate("start_game");
  journal.clear();
  testing_setkey(VK_SPACE, true);
  flow.manager.update(0.5f);
  // The key is up again before the check, so ispressed must answer from what update polled. The
  // key state is not part of Flow and would otherwise stay down for later tests.
  testing_setkey(VK_SPACE, false);
  flow.manager.render();
  EXPECT_TRUE(flow.manager.input->ispressed(ACTION_JUMP));
  EXPECT_EQ(journal, (std::vector<std::string>{"update start_game", "render start_game"}));
}

// Flow has already taken "intro", so a second object under that name is refused. The empty pattern
// accepts any error output.
TEST(StateManagerDeathTest, SecondRegistrationEndsTheProcess) {
  EXPECT_EXIT(
      {
        Flow flow;
        RecordingScreen again("again");
        flow.manager.registerstate("intro", &again);
      },
      testing::ExitedWithCode(255), "");
}

TEST(StateManagerDeathTest, UnknownScreenEndsTheProcess) {
  EXPECT_EXIT(
      {
        Flow flow;
        flow.manager.changestate("options");
      },
      testing::ExitedWithCode(255), "");
}

namespace {

// Matches the signature of effectcreator and fails with a null error buffer, the case for which
// the test below expects "FILE not found?".
struct FailingEffect {
  static int calls;
  static HRESULT create(LPDIRECT3DDEVICE9, LPCSTR, const D3DXMACRO*, LPD3DXINCLUDE, DWORD,
                        LPD3DXEFFECTPOOL, LPD3DXEFFECT*, LPD3DXBUFFER* errors) {
    ++calls;
    *errors = nullptr;
    return E_FAIL;
  }
};
int FailingEffect::calls = 0;

}  // namespace

// The pattern is anchored at both ends, so the error output must match as a whole and a repeated
// message fails.
TEST(StateManagerDeathTest, EffectThatCannotLoadWithNobodyToAskEndsTheProcess) {
  // With no one to answer the box the retry loop would never end.
  EXPECT_EXIT(
      {
        setenv("MOSSVALE_NO_DIALOGS", "1", 1);
        Flow flow;
        CStateManager::effectcreator = FailingEffect::create;
        flow.manager.loadeffect();
      },
      // The text once, as the box's line, and the end on a line of its own.
      testing::ExitedWithCode(1),
      "^ERROR SHADER COMPILER: FILE not found\\?\nThe effect file cannot be loaded and no one can be asked "
      "to retry; ending.\n$");
}
