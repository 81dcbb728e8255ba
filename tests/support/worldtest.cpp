/*
 * Runs the shared world and in-level state with a manager, clock, seed and save file of the test's
 * own. The world and the engine are single instances that outlast each test, so TearDown unloads
 * the level and detaches the manager before destroying it. Loading passes the level number through
 * the engine, and loadbare() first writes the files of an almost empty level.
 */
#include "tests/support/worldtest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/inputmanager.h"
#include "platform/testing/clock.h"
#include "platform/testing/input_script.h"
#include "platform/testing/pad.h"
#include "tests/support/testlevel.h"

namespace {

// A screen that only lets itself be entered and left.
class QuietScreen : public GameState {
 public:
  void update(float) override {}
  void render() override {}
  void enter() override {}
  void exit() override {}
};

}  // namespace

void WorldTest::SetUp() {
  ticks = 100 * 10000000LL;  // 100 s after the start of the process
  testing_setclock([this] { return ticks; });
  testing_clearkeys();
  testing_setpad(nullptr);
  testing_setcursor(true, 512, 384);
  manager = std::make_unique<CStateManager>(CStateManager::ForTesting{});
  engine.testmanager = manager.get();
  // The process id keeps test processes that run in parallel from sharing one save file.
  savepath = std::string(MOSSVALE_BINARY_DIR) + "/worldtest_" + std::to_string(getpid()) + ".xml";
  world.savegame = CSaveGame(savepath);
  world.seedsource = [this] { return seed; };
}

void WorldTest::TearDown() {
  // The in-level state is left while its manager still exists and before the level is unloaded.
  if (manager->current == "engine") manager->exitcurrent();
  world.unloadlevel();
  world.ontrace = nullptr;
  engine.testmanager = nullptr;
  engine.skipfirst = false;
  manager.reset();
  screens.clear();
  testing_clearkeys();
  testing_setcursor(false);
  testing_setclock(nullptr);
  world.savegame = CSaveGame();
  std::remove(savepath.c_str());
  // Empty unless loadbare() ran, so a level of the data set is not removed.
  if (!barefolder.empty()) std::filesystem::remove_all(barefolder);
}

void WorldTest::loadbare() {
  const int level = levelfortest();
  // The number, 100 to 9099, comes from the test's name; the path is relative to the working
  // folder.
  barefolder = "data/level" + std::to_string(level);
  std::filesystem::create_directories(barefolder + "/scripts");
  std::ofstream(barefolder + "/scene.xml") << "<scene center=\"0 0 0\" length=\"40\" width=\"40\"/>\n";
  std::ofstream(barefolder + "/lights.xml") << "<lights>\r\n</lights>";
  std::ofstream(barefolder + "/scripts/bare.lua") << "-- A level with nothing in it.\n";
  load(level);
}

void WorldTest::load(int level) {
  // loadlevel() takes no number, so the level is set first.
  engine.level = level;
  world.loadlevel();
}

void WorldTest::advance(uint32_t ms) { ticks += static_cast<int64_t>(ms) * 10000; }

// Whole milliseconds: 100000 at the start of a test.
uint32_t WorldTest::now() const { return static_cast<uint32_t>(ticks / 10000); }

void WorldTest::registerflowscreens() {
  manager->registerstate("engine", &engine);
  for (const char* name : {"main_menu", "level_menu", "loading", "intro", "ending", "start_game"}) {
    screens.push_back(std::make_unique<QuietScreen>());
    manager->registerstate(name, screens.back().get());
  }
}
