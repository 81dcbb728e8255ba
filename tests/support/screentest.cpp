/*
 * Puts the process-wide state that screens depend on under a test's control in SetUp, and takes it
 * back in TearDown. Screens are registered with the test's own manager; frame() sets the keys and
 * cursor and then runs one update of it, while journal screens write down each call in order. The
 * clock moves only through advance().
 */
#include "tests/support/screentest.h"

#include "app/gsengine.h"
#include "app/inputmanager.h"
#include "app/screenmanager.h"
#include "platform/testing/clock.h"
#include "platform/testing/input_script.h"
#include "platform/testing/pad.h"
#include "render/device.h"
#include "render/texturemanager.h"

namespace {

const char* const gamescreens[] = {"engine", "main_menu", "loading", "intro", "level_menu", "ending", "start_game"};

// The journal is borrowed, so it must outlive the screen.
class JournalScreen : public GameState {
 public:
  JournalScreen(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}
  void update(float) override { journal->push_back("update " + name); }
  void render() override { journal->push_back("render " + name); }
  void enter() override { journal->push_back("enter " + name); }
  void exit() override { journal->push_back("exit " + name); }

 private:
  std::string name;
  std::vector<std::string>* journal;
};

}  // namespace

void ScreenTest::SetUp() {
  savedparams = gameparams;
  gameparams = GameParams();
  // Ticks are units of 100 ns, so the clock starts at 100 s.
  ticks = 100 * 10000000LL;
  // The clock reads the member on each call, so advance() takes effect at once. It holds this
  // fixture's address, which is why TearDown removes it.
  testing_setclock([this] { return ticks; });
  testing_clearkeys();
  testing_setpad(nullptr);
  testing_setcursor(true, cursor[0], cursor[1]);
  manager = std::make_unique<CStateManager>(CStateManager::ForTesting{});
  testing_setscreenmanager(manager.get());
  CTextureManager::getinstance().releaseall();
}

void ScreenTest::TearDown() {
  // Screens left entered let go of what they hold.
  if (!manager->current.empty() && manager->states.count(manager->current)) manager->exitcurrent();
  // Textures loaded during the test go before the recording device that made them is released.
  CTextureManager::getinstance().releaseall();
  testing_setscreenmanager(nullptr);
  manager.reset();
  journalscreens.clear();
  if (recording) {
    // The program gets its own device back first, so that it never points at a released one.
    testing_replacedevice(replaced);
    recording->Release();
    recording = nullptr;
  }
  testing_clearkeys();
  testing_setpad(nullptr);
  testing_setcursor(false);
  testing_setclock(nullptr);
  GSEngine::getinstance().level = 0;
  gameparams = savedparams;
}

void ScreenTest::resetmanager() {
  manager = std::make_unique<CStateManager>(CStateManager::ForTesting{});
  // The assignment above destroyed the old manager, so the pointer to it is replaced at once.
  testing_setscreenmanager(manager.get());
}

void ScreenTest::registerscreen(const std::string& name, GameState* screen) { manager->registerstate(name, screen); }

void ScreenTest::registerjournalscreens() {
  for (const char* name : gamescreens) {
    if (manager->states.count(name)) continue;
    journalscreens.push_back(std::make_unique<JournalScreen>(name, &journal));
    manager->registerstate(name, journalscreens.back().get());
  }
}

void ScreenTest::frame(std::initializer_list<int> keys) {
  // Keys of the frame before are let go unless they are listed again.
  testing_clearkeys();
  for (int key : keys) testing_setkey(key, true);
  testing_setcursor(true, cursor[0], cursor[1]);
  manager->dt = 1.0f / 60;
  manager->update(1.0f / 60);
}

void ScreenTest::cursorto(int x, int y) {
  cursor[0] = x;
  cursor[1] = y;
}

void ScreenTest::pad(const XINPUT_STATE* state) { testing_setpad(state); }

void ScreenTest::advance(uint32_t ms) { ticks += static_cast<int64_t>(ms) * 10000; }

// Call it once per test: a second call would overwrite the pointer to the program's own device.
void ScreenTest::userecordingdevice() {
  recording = testing_createrecordingdevice(&log, 1024, 768);
  replaced = testing_replacedevice(recording);
}
