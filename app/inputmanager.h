// Keyboard, mouse and game pad 0 as 43 numbered actions with a current and a
// previous state each, the mouse (or right stick) offset from the screen
// centre, and the movement direction. Exactly one source is active a frame:
// the pad whenever it answers, the keyboard and mouse otherwise.
#pragma once

#include <cstdint>

#include "platform/d3dx_math.h"
#include "platform/xinput.h"

enum TInputAction {
  ACTION_FORWARD = 0,
  ACTION_BACK = 1,
  ACTION_RIGHT = 2,
  ACTION_LEFT = 3,
  ACTION_MENU_UP = 4,
  ACTION_MENU_RIGHT = 5,
  ACTION_MENU_LEFT = 6,
  ACTION_JUMP = 7,
  ACTION_BURY = 8,
  ACTION_BACKTRACK = 9,
  ACTION_ATTACK = 10,
  ACTION_COUNTER = 11,
  ACTION_EVADE = 12,
  ACTION_ACCEPT = 14,
  ACTION_PAUSE = 15,
};

constexpr int INPUT_ACTIONS = 43;

struct TActionState {
  bool current = false;
  bool previous = false;
  // A virtual-key code in the keyboard bank, a button mask in the pad bank.
  int32_t source = 0;
};

class CStateManager;

class CInputManager {
 public:
  // The owner is the state manager whose menu cursor this input moves.
  explicit CInputManager(CStateManager* owner);

  bool isdown(int action) const;
  bool isup(int action) const;
  bool ispressed(int action) const;
  bool ismoving() const;
  bool movechanged() const;
  D3DXVECTOR3 getmovedirection();
  void poll();

  // Millisecond clock reading of the last mouse or right-stick movement.
  uint32_t lastactivity = 0;
  TActionState keyboard[INPUT_ACTIONS];
  TActionState pad[INPUT_ACTIONS];
  bool focus = true;
  bool inputenabled = true;
  bool capture = false;
  bool movechangedflag = false;
  float cursorspeed = 6.5f;
  int32_t dx = 0;
  int32_t dy = 0;
  D3DXVECTOR3 lastdirection;
  bool padmode = false;
  XINPUT_STATE padstate{};
  // The part of a pixel that the pad cursor's last steps moved short of a
  // whole pixel, kept so that the cursor covers the same distance a second
  // at any frame rate.
  float cursorfraction[2] = {0, 0};

 private:
  CStateManager* owner;
  void pollkeyboard();
  void pollpad();
  // Moves one cursor axis by a step in pixels, within [0, limit].
  int32_t movecursor(int axis, int32_t position, float step, int32_t limit);
  // Only actions 4 to 15 are read from the pad.
  static bool padaction(int action) { return action >= 4 && action <= 15; }
};
