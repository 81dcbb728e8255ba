// Plays the game in-process as a player would, for the tests of every part of
// the game that a level runs: the game's own state manager, screens, world
// and main loop, driven by a script of the actions held on each frame, with a
// fixed frame time and a millisecond clock that moves only with the frames.
// Each harness reads the combat file, as the program does at start-up.
//
//   PlayTest play;                              // the game, at the menus
//   play.enterlevel(1);                         // as the level menu does: loading, then the level
//   int f = play.frame();
//   play.script.hold(ACTION_FORWARD, f, f + 59);  // a second of walking
//   play.script.press(ACTION_PAUSE, f + 90);      // held on that one frame
//   play.run(120);                              // 120 passes of the game's main loop
//   EXPECT_TRUE(play.hud().pauseshown);
//   EXPECT_GT(play.world().levelclock, 1.0f);
//   play.leavetomenus();                        // or let the destructor do it
//
// Frames are the passes of the main loop that this harness has run, counted
// from 0 at its construction (frame()). On each frame the actions held then
// are the ones down (as their keys of the keyboard bank; key() holds any
// other key), the clock moves on by exactly the frame time, and the loop
// takes one window message, updates and renders.
//
// What stays for the whole test process: the game's state manager and its
// screens are made by the first PlayTest and kept, and its drawing decides
// for later ones: the recording device (drawn() holds the calls of the last
// frame), or with Options::window a game window with the real device, which
// needs a display (under Xvfb). The in-level state skips its first
// update once per process, as the game does after start-up. The save game is
// written to a file of the harness's own, not to the data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/gsengine.h"
#include "app/mainloop.h"
#include "app/statemanager.h"
#include "world/gameworld.h"

class CallLog;
class CHudManager;
class CInputManager;

// The actions (and raw keys) held on each frame.
class PlayScript {
 public:
  // Held from frame first to frame last, both included.
  void hold(int action, long first, long last);
  // Held on that one frame: pressed there, released at the next.
  void press(int action, long frame) { hold(action, frame, frame); }
  // A virtual key not in the action table (or any key), held over the frames.
  void key(int virtualkey, long first, long last);
  std::set<int> actionsat(long frame) const;
  std::set<int> keysat(long frame) const;
  void clear();

 private:
  std::multimap<int, std::pair<long, long>> actions;
  std::multimap<int, std::pair<long, long>> keys;
};

class PlayTest {
 public:
  struct Options {
    float frametime = 1.0f / 60;
    // Draw into a game window with the real device; needs a display.
    bool window = false;
  };

  PlayTest() : PlayTest(Options()) {}
  explicit PlayTest(const Options& options);
  // Leaves a level still running for the menus, so it is unloaded.
  ~PlayTest();
  PlayTest(const PlayTest&) = delete;
  PlayTest& operator=(const PlayTest&) = delete;

  // Passes of the main loop; false once the loop has taken the quit message.
  bool run(long frames);
  // Runs passes until the screen of that name is current, at most limit of them.
  bool rununtil(const std::string& screen, long limit = 10);
  // Runs passes until the condition holds, at most limit of them; whether it holds.
  bool runwhilenot(const std::function<bool()>& condition, long limit);
  // From wherever the game is, through the loading screen into that level.
  bool enterlevel(int level);
  // Back to the menus, unloading a running level.
  bool leavetomenus();
  // Moves the clock on without a frame.
  void advance(uint32_t ms);

  long frame() const { return passes; }
  uint32_t now() const;
  const std::string& screen() const { return manager().current; }
  CStateManager& manager() const { return CStateManager::getinstance(); }
  GSEngine& engine() const { return GSEngine::getinstance(); }
  CGameWorld& world() const { return CGameWorld::getinstance(); }
  CHudManager& hud() const;
  CInputManager& input() const;
  // The device calls of the last frame, with the recording device.
  const CallLog& drawn() const;
  // The game window, with Options::window (null otherwise).
  static HWND gamewindow();

  PlayScript script;
  const Options options;

 private:
  void applyinput();
  bool pass();
  MainLoop loop;
  long passes = 0;
  std::string savepath;
};
