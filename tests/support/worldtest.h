// A fixture for tests of the world and the in-level state without the game's
// screens or a display:
//   - a state manager of the test's own (its input manager, no screens, no
//     effect, no sound), which the in-level state and the world use instead of
//     the game's;
//   - the millisecond clock and the counter under the test's control (advance);
//   - the save game written to a file of the test's own;
//   - the random seed of the level load fixed (seed).
// load() loads the level of that index into the world (loadbare() an empty
// one of the test's own); the fixture unloads
// whatever is loaded when the test ends. For whole runs of the game's loop
// use PlayTest (tests/support/playtest.h) instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gsengine.h"
#include "app/statemanager.h"
#include "world/gameobj.h"
#include "world/gameworld.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void load(int level = 1);
  // Loads a level of the test's own, below the data folder, that holds an
  // empty scene and one script: for tests of the world itself, which the data
  // set's levels (their objects, spawn points and scripts) would disturb.
  void loadbare();
  // Moves the clock on by that many milliseconds.
  void advance(uint32_t ms);
  uint32_t now() const;
  // Registers the in-level state and silent screens under the game's other
  // names, so that the in-level state can be entered and can leave for them.
  void registerflowscreens();
  // Keeps an object that nothing of the level owns (a controllable object)
  // until the end of the test, after the level's unload.
  template <class T>
  T* keep(T* object) {
    owned.emplace_back(object);
    return object;
  }

  CGameWorld& world = CGameWorld::getinstance();
  GSEngine& engine = GSEngine::getinstance();
  std::unique_ptr<CStateManager> manager;
  uint32_t seed = 1234;
  std::string savepath;
  int64_t ticks = 0;

 private:
  std::vector<std::unique_ptr<TGameObj>> owned;
  std::vector<std::unique_ptr<GameState>> screens;
  std::string barefolder;
};
