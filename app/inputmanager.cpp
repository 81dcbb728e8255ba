/*
 * Polls the pad or the keyboard and mouse once a frame and answers questions about actions from
 * the result. poll picks the source and shifts each polled action's current state into previous
 * before reading the new one, and the query methods use the bank that padmode selects. Mouse or
 * right-stick movement ends up in dx and dy, while the menu cursor is written into the owning
 * state manager, whose dt must already hold this frame's time.
 */
#include "app/inputmanager.h"

#include <cmath>

#include "core/debugprint.h"
#include "core/gameparams.h"
#include "app/statemanager.h"
#include "platform/timer.h"
#include "platform/tweakbar.h"
#include "platform/win32.h"

namespace {

// The position in the list is the action number: 'W' at 0 is ACTION_FORWARD. One key may serve two
// actions, as left shift does for 8 and 9.
const int defaultKeys[INPUT_ACTIONS] = {
    'W', 'S', 'D', 'A', VK_UP, VK_RIGHT, VK_LEFT, VK_SPACE, VK_LSHIFT, VK_LSHIFT, VK_LBUTTON,
    VK_RBUTTON, VK_LCONTROL, 0, VK_RETURN, VK_ESCAPE, VK_RETURN,
    'R', 'M', 'C', 'N', 'Y', 'B', 'G', 'H', 'X', 'P', 'I', 'O', VK_F10, 'T', VK_F11, 'L',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// Entries 8, 9 and 12 are zero because pollpad reads those actions from the triggers. A zero mask
// never matches a button, so action 13 is never held on a pad.
const int padMasks[16] = {0, 0, 0, 0,
                          XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_LEFT,
                          XINPUT_GAMEPAD_A, 0, 0, XINPUT_GAMEPAD_X, XINPUT_GAMEPAD_Y, 0, 0,
                          XINPUT_GAMEPAD_BACK, XINPUT_GAMEPAD_START};

constexpr float stickDeadZone = 7864.0796f;  // 0.24 of the full deflection

// Both axes of a stick drop to zero only when both lie inside the dead zone.
void applydeadzone(SHORT* x, SHORT* y, bool enabled) {
  bool inside = *x > -stickDeadZone && *x < stickDeadZone && *y > -stickDeadZone && *y < stickDeadZone;
  if (inside || !enabled) *x = *y = 0;
}

int32_t ignoresmall(int32_t offset) { return offset > -10 && offset < 10 ? 0 : offset; }

}  // namespace

CInputManager::CInputManager(CStateManager* owner_) : owner(owner_) {
  for (int i = 0; i < INPUT_ACTIONS; ++i) {
    keyboard[i] = TActionState{false, false, defaultKeys[i]};
    pad[i] = TActionState{false, false, i < 16 ? padMasks[i] : 0};
  }
  focus = true;
  // ShowCursor lowers a counter and the pointer disappears only below zero, so one call may not be
  // enough.
  while (ShowCursor(FALSE) >= 0) {
  }
  lastactivity = timeGetTime();
}

bool CInputManager::isdown(int action) const {
  if (padmode) return padaction(action) && pad[action].current;
  return keyboard[action].current;
}

// Not the opposite of isdown on a pad: for an action outside 4 to 15 both return false.
bool CInputManager::isup(int action) const {
  if (padmode) return padaction(action) && !pad[action].current;
  return !keyboard[action].current;
}

bool CInputManager::ispressed(int action) const {
  if (padmode) return padaction(action) && pad[action].current && !pad[action].previous;
  return keyboard[action].current && !keyboard[action].previous;
}

bool CInputManager::ismoving() const {
  if (padmode) return padstate.Gamepad.sThumbLX != 0 || padstate.Gamepad.sThumbLY != 0;
  for (int i = ACTION_FORWARD; i <= ACTION_LEFT; ++i)
    if (keyboard[i].current) return true;
  return false;
}

bool CInputManager::movechanged() const {
  // The pad's flag is renewed only in getmovedirection, so this answers for the latest call of
  // that method.
  if (padmode) return movechangedflag;
  for (int i = ACTION_FORWARD; i <= ACTION_LEFT; ++i)
    if (keyboard[i].current != keyboard[i].previous) return true;
  return false;
}

D3DXVECTOR3 CInputManager::getmovedirection() {
  D3DXVECTOR3 direction(0, 0, 0);
  if (padmode) {
    direction = D3DXVECTOR3(-static_cast<float>(padstate.Gamepad.sThumbLX), 0,
                            static_cast<float>(padstate.Gamepad.sThumbLY));
    D3DXVec3Normalize(&direction, &direction);
    movechangedflag = direction.x != lastdirection.x || direction.y != lastdirection.y ||
                      direction.z != lastdirection.z;
    lastdirection = direction;
    return direction;
  }
  // Opposite keys cancel to 0, and normalising gives a diagonal the same length as a straight
  // move: (1, 0, 1) becomes about (0.71, 0, 0.71).
  if (keyboard[ACTION_FORWARD].current) direction.z = 1;
  if (keyboard[ACTION_BACK].current) direction.z -= 1;
  if (keyboard[ACTION_LEFT].current) direction.x = 1;
  if (keyboard[ACTION_RIGHT].current) direction.x -= 1;
  D3DXVec3Normalize(&direction, &direction);
  return direction;
}

void CInputManager::poll() {
  padmode = XInputGetState(0, &padstate) == ERROR_SUCCESS;
  if (padmode) pollpad();
  else pollkeyboard();
}

void CInputManager::pollkeyboard() {
  for (TActionState& action : keyboard) {
    action.previous = action.current;
    // A key or click that a shown tuning bar takes is not the game's.
    action.current = iskeydown(action.source) && inputenabled && !TwCapturesInput();
  }
  int centrex = gameparams.width / 2;
  int centrey = gameparams.height / 2;
  // Without focus the pointer is neither read nor recentred, so it stays free for other windows.
  if (!focus) return;
  POINT cursor;
  GetCursorPos(&cursor);
  dx = ignoresmall(cursor.x - centrex);
  dy = ignoresmall(cursor.y - centrey);
  // Recentring makes the next offset the movement of one frame. The second read then gives the
  // owner the position after the jump.
  if (capture) SetCursorPos(centrex, centrey);
  if (dx != 0 || dy != 0) lastactivity = timeGetTime();
  GetCursorPos(&cursor);
  owner->cursor[0] = cursor.x;
  owner->cursor[1] = cursor.y;
}

void CInputManager::pollpad() {
  XINPUT_GAMEPAD& g = padstate.Gamepad;
  applydeadzone(&g.sThumbLX, &g.sThumbLY, inputenabled);
  applydeadzone(&g.sThumbRX, &g.sThumbRY, inputenabled);
  for (int i = 4; i <= 15; ++i) {
    bool held;
    // The triggers have no button bit; their 0 to 255 travel counts as held above 25.
    if (i == ACTION_BURY || i == ACTION_BACKTRACK) held = g.bLeftTrigger > 25;
    else if (i == ACTION_EVADE) held = g.bRightTrigger > 25;
    else held = (g.wButtons & pad[i].source) != 0;
    pad[i].previous = pad[i].current;
    pad[i].current = held && inputenabled;
  }
  int halfw = gameparams.width / 2;
  int halfh = gameparams.height / 2;
  float aspect = static_cast<float>(gameparams.width / gameparams.height);
  if (!focus) return;
  CStateManager& manager = *owner;
  if (capture) {
    dx = static_cast<int32_t>((g.sThumbRX / halfw) * aspect);
    dy = static_cast<int32_t>(-(g.sThumbRY / halfh) * aspect);
    SetCursorPos(halfw, halfh);
  } else {
    float step = manager.dt * aspect * cursorspeed;
    manager.cursor[0] = movecursor(0, manager.cursor[0], (g.sThumbLX / halfw) * step, gameparams.width);
    manager.cursor[1] = movecursor(1, manager.cursor[1], -(g.sThumbLY / halfh) * step, gameparams.height);
    SetCursorPos(manager.cursor[0], manager.cursor[1]);
  }
  if (dx != 0 || dy != 0) lastactivity = timeGetTime();
}

// Whole pixels move the cursor and the rest of the step waits for the next
// frames: taking the floor of each frame's step alone would lose every step
// under a pixel to the right and round each one to the left up to a whole
// pixel, so at high frame rates the cursor would not move right at all.
int32_t CInputManager::movecursor(int axis, int32_t position, float step, int32_t limit) {
  // Steps of 0.4 add up to 0.4, 0.8 and 1.2: the third frame moves one pixel and keeps 0.2.
  float total = cursorfraction[axis] + step;
  float whole = std::floor(total);
  cursorfraction[axis] = total - whole;
  int32_t moved = static_cast<int32_t>(position + whole);
  if (moved < 0 || moved > limit) cursorfraction[axis] = 0;
  return moved < 0 ? 0 : (moved > limit ? limit : moved);
}
