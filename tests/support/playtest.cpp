#include "tests/support/playtest.h"

#include <unistd.h>

#include <cstdio>

#include "core/combatparams.h"
#include "core/gameparams.h"
#include "core/gameparamsreader.h"
#include "app/inputmanager.h"
#include "app/winmain.h"
#include "platform/testing/clock.h"
#include "platform/testing/input_script.h"
#include "platform/testing/pad.h"
#include "platform/testing/recording.h"
#include "platform/timer.h"
#include "render/device.h"
#include "render/hudmanager.h"

namespace {

constexpr int64_t ticksPerMs = 10000;

// The process's play clock in 100 ns ticks. It only ever moves forward, from
// one harness to the next, as the game's own clock would.
int64_t& playticks() {
  static int64_t ticks = 100 * 1000 * ticksPerMs;
  return ticks;
}

bool isbetween(long frame, const std::pair<long, long>& span) {
  return frame >= span.first && frame <= span.second;
}

// The game's drawing for the whole process, set up by the first harness: a
// game window with the real device, or the recording device, whose log holds
// the calls of the last frame.
CallLog& drawlog() {
  static CallLog log;
  return log;
}

HWND& gamewindowhandle() {
  static HWND handle = nullptr;
  return handle;
}

void opendrawing(bool window) {
  static bool opened = false;
  if (opened) return;
  opened = true;
  if (!window) {
    testing_replacedevice(testing_createrecordingdevice(&drawlog(), gameparams.width, gameparams.height));
    return;
  }
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = "D3D Tutorial";
  RegisterClassExA(&wc);
  HWND handle = CreateWindowExA(WS_EX_APPWINDOW, "D3D Tutorial", "Mossvale", WS_OVERLAPPEDWINDOW, 0, 0,
                                gameparams.width, gameparams.height, nullptr, nullptr, nullptr, nullptr);
  gamewindowhandle() = handle;
  if (handle) createdevice(handle);
}

}  // namespace

void PlayScript::hold(int action, long first, long last) { actions.emplace(action, std::make_pair(first, last)); }

void PlayScript::key(int virtualkey, long first, long last) { keys.emplace(virtualkey, std::make_pair(first, last)); }

std::set<int> PlayScript::actionsat(long frame) const {
  std::set<int> held;
  for (auto& [action, span] : actions)
    if (isbetween(frame, span)) held.insert(action);
  return held;
}

std::set<int> PlayScript::keysat(long frame) const {
  std::set<int> held;
  for (auto& [key, span] : keys)
    if (isbetween(frame, span)) held.insert(key);
  return held;
}

void PlayScript::clear() {
  actions.clear();
  keys.clear();
}

PlayTest::PlayTest(const Options& chosen) : options(chosen) {
  testing_setclock([] { return playticks(); });
  testing_clearkeys();
  testing_setpad(nullptr);
  GSEngine::getinstance().testmanager = nullptr;
  // The mouse rests at the centre, so it turns nothing unless a test moves it.
  // It is the test's own before the game first centres it, so that no test
  // moves the display's one pointer under the windows of the tests beside it.
  testing_setcursor(true, gameparams.width / 2, gameparams.height / 2);
  opendrawing(options.window);
  // The enemies' tuning and animation map, read at start-up as the program does.
  combatparams = GameParamsReader(".\\data\\config\\").load().second;
  CStateManager& game = manager();
  testing_setcursor(true, game.cursor[0], game.cursor[1]);
  savepath = std::string(MOSSVALE_BINARY_DIR) + "/playtest_" + std::to_string(getpid()) + ".xml";
  world().savegame = CSaveGame(savepath);
  loop.previous = playticks();
  if (game.current == "start_game") game.changestate("main_menu");
}

PlayTest::~PlayTest() {
  leavetomenus();
  testing_clearkeys();
  testing_setcursor(false);
  testing_setclock(nullptr);
  world().savegame = CSaveGame();
  std::remove(savepath.c_str());
}

CHudManager& PlayTest::hud() const { return CHudManager::getinstance(); }

CInputManager& PlayTest::input() const { return *manager().input; }

uint32_t PlayTest::now() const { return static_cast<uint32_t>(playticks() / ticksPerMs); }

void PlayTest::advance(uint32_t ms) { playticks() += static_cast<int64_t>(ms) * ticksPerMs; }

void PlayTest::applyinput() {
  testing_clearkeys();
  for (int action : script.actionsat(passes)) testing_setkey(input().keyboard[action].source, true);
  for (int key : script.keysat(passes)) testing_setkey(key, true);
}

const CallLog& PlayTest::drawn() const { return drawlog(); }

HWND PlayTest::gamewindow() { return gamewindowhandle(); }

bool PlayTest::pass() {
  applyinput();
  drawlog().clear();
  playticks() += static_cast<int64_t>(options.frametime * 1e7 + 0.5);
  MSG msg{};
  bool going = loop.pass(msg, manager());
  ++passes;
  return going;
}

bool PlayTest::run(long frames) {
  for (long i = 0; i < frames; ++i)
    if (!pass()) return false;
  return true;
}

bool PlayTest::rununtil(const std::string& name, long limit) {
  for (long i = 0; i < limit && screen() != name; ++i)
    if (!pass()) return false;
  return screen() == name;
}

bool PlayTest::runwhilenot(const std::function<bool()>& condition, long limit) {
  for (long i = 0; i < limit && !condition(); ++i)
    if (!pass()) return false;
  return condition();
}

bool PlayTest::enterlevel(int level) {
  engine().level = level;
  manager().changestate("engine");
  return rununtil("engine") && world().isloaded();
}

bool PlayTest::leavetomenus() {
  if (screen() == "main_menu" || screen() == "level_menu") return true;
  manager().changestate("main_menu");
  return rununtil("main_menu");
}
