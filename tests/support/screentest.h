// A fixture for tests of the menu, loading and slide-show screens without a
// display:
//   - a state manager of the test's own, which the screens use instead of the
//     game's, with a journal screen under every name that the test does not
//     register itself (journal: "enter <name>", "exit <name>", ...);
//   - the cursor, the keys, the pad and the millisecond clock under the
//     test's control, and a 1024 x 768 window in the game parameters;
//   - optionally (userecordingdevice) a recording device in the program's
//     place, so that textures load from the data set and drawing is logged.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/gameparams.h"
#include "app/statemanager.h"
#include "platform/testing/recording.h"
#include "platform/xinput.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new manager in place of the last, with no screens yet.
  void resetmanager();
  // Registers the screen under its name; call before registerjournalscreens.
  void registerscreen(const std::string& name, GameState* screen);
  // Journal screens under every game name that is still free.
  void registerjournalscreens();
  // One frame of the manager with exactly these keys held and the cursor at (x, y).
  void frame(std::initializer_list<int> keys = {});
  void cursorto(int x, int y);
  // Pad 0 answers with these buttons from now on; null: no pad.
  void pad(const XINPUT_STATE* state);
  void advance(uint32_t ms);
  void userecordingdevice();

  std::unique_ptr<CStateManager> manager;
  std::vector<std::string> journal;
  CallLog log;
  int64_t ticks = 0;
  int cursor[2] = {512, 384};

 private:
  GameParams savedparams;
  std::vector<std::unique_ptr<GameState>> journalscreens;
  LPDIRECT3DDEVICE9 recording = nullptr;
  LPDIRECT3DDEVICE9 replaced = nullptr;
};
