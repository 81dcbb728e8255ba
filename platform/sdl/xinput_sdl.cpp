// Pad 0 on SDL2's game controller API: the first controller that opens.
#include <SDL.h>

#include <optional>

#include "platform/testing/pad.h"
#include "platform/xinput.h"

namespace {

// What has to last from one poll to the next. The one instance in pads() serves both the test hook
// and the poll, and keeps the controller open between calls.
struct Pads {
  // Set before SDL's controller subsystem is started, so the start is attempted once; if it fails,
  // ready stays false and later polls find no controller.
  bool tried = false;
  bool ready = false;
  SDL_GameController* controller = nullptr;
  DWORD packet = 0;
  std::optional<XINPUT_STATE> injected;
};

Pads& pads() {
  static Pads instance;
  return instance;
}

// Inverting uses -v - 1 because the 16-bit range is lopsided: -32768 becomes 32767 and 32767
// becomes -32768, where plain negation of -32768 would give 32768, one too many. A centred
// inverted axis therefore reads -1.
SHORT axis(SDL_GameController* c, SDL_GameControllerAxis a, bool invert) {
  int v = SDL_GameControllerGetAxis(c, a);
  // SDL's y axes grow downwards; XInput's grow upwards.
  if (invert) v = -v - 1;
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return static_cast<SHORT>(v);
}

BYTE trigger(SDL_GameController* c, SDL_GameControllerAxis a) {
  int v = SDL_GameControllerGetAxis(c, a);
  // Scales 0 to 32767 onto a byte, rounding down: 16384 gives 16384 * 255 / 32767 = 127, and 32767
  // gives 255.
  return static_cast<BYTE>(v <= 0 ? 0 : v * 255 / 32767);
}

SDL_GameController* openController(Pads& p) {
  if (!p.tried) {
    p.tried = true;
    p.ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!p.ready) return nullptr;
  SDL_GameControllerUpdate();
  // An unplugged controller is closed first, so that the search below can take another one in the
  // same poll.
  if (p.controller && !SDL_GameControllerGetAttached(p.controller)) {
    SDL_GameControllerClose(p.controller);
    p.controller = nullptr;
  }
  if (!p.controller)
    for (int i = 0; i < SDL_NumJoysticks() && !p.controller; ++i)
      if (SDL_IsGameController(i)) p.controller = SDL_GameControllerOpen(i);
  return p.controller;
}

}  // namespace

void testing_setpad(const XINPUT_STATE* state) {
  if (state) pads().injected = *state;
  else pads().injected.reset();
}

DWORD XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
  Pads& p = pads();
  // Checked before the injected state, so a test's pad answers for index 0 alone.
  if (userIndex != 0) return ERROR_DEVICE_NOT_CONNECTED;
  // An injected state is returned with its own packet number and without starting SDL.
  if (p.injected) {
    *state = *p.injected;
    return ERROR_SUCCESS;
  }
  SDL_GameController* c = openController(p);
  if (!c) return ERROR_DEVICE_NOT_CONNECTED;
  const std::pair<SDL_GameControllerButton, WORD> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
      {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
      {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
      {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
      {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
      {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
      {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
  };
  XINPUT_STATE s{};
  for (auto [button, mask] : buttons)
    if (SDL_GameControllerGetButton(c, button)) s.Gamepad.wButtons |= mask;
  s.Gamepad.bLeftTrigger = trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  s.Gamepad.bRightTrigger = trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  s.Gamepad.sThumbLX = axis(c, SDL_CONTROLLER_AXIS_LEFTX, false);
  s.Gamepad.sThumbLY = axis(c, SDL_CONTROLLER_AXIS_LEFTY, true);
  s.Gamepad.sThumbRX = axis(c, SDL_CONTROLLER_AXIS_RIGHTX, false);
  s.Gamepad.sThumbRY = axis(c, SDL_CONTROLLER_AXIS_RIGHTY, true);
  s.dwPacketNumber = ++p.packet;
  *state = s;
  return ERROR_SUCCESS;
}
