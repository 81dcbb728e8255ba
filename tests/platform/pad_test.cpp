// Pad 0 read from SDL's game controller as the pad record: a virtual
// controller stands in for a real one.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/testing/pad.h"
#include "platform/xinput.h"

namespace {

// Each test gets a virtual controller of its own, opened through SDL's joystick interface so that
// its axes and buttons can be set by hand. XInputGetState then has to report the same device as
// pad 0.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_setpad(nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "no mapping for a virtual controller";
  }
  void TearDown() override {
    // This also runs when SetUp stopped early, so null and -1 mark what was not acquired. The
    // joystick is closed before its device is detached.
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  XINPUT_STATE read() {
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
    return state;
  }
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

}  // namespace

TEST_F(VirtualPad, SticksPointUpAndTriggersRunTo255) {
  read();  // the pad is plugged in before it is used
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -20000);  // pushed up
  // The y axes are flipped by -y - 1 rather than by plain negation: -20000 becomes 19999, and
  // 32767 becomes -32768, the full range of a signed 16-bit value.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, 32767);   // pulled fully down
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  XINPUT_STATE s = read();
  EXPECT_EQ(s.Gamepad.sThumbLX, 20000);
  EXPECT_EQ(s.Gamepad.sThumbLY, 19999);
  EXPECT_EQ(s.Gamepad.sThumbRY, -32768);
  EXPECT_EQ(s.Gamepad.bLeftTrigger, 255);
  EXPECT_EQ(s.Gamepad.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START);
  // A trigger halfway reads as the same share of 255.
  SDL_GameController* controller = SDL_GameControllerOpen(index);
  // The expected value starts from what SDL itself reports for the axis set to 0. A report of
  // 16383 would give 16383 * 255 / 32767 = 127.
  int half = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  EXPECT_EQ(read().Gamepad.bRightTrigger, half * 255 / 32767);
  // Without this check a trigger stuck at 0 would pass the line above, since both sides would be
  // 0.
  EXPECT_GT(read().Gamepad.bRightTrigger, 100);
  SDL_GameControllerClose(controller);
}

TEST_F(VirtualPad, APadThatGoesAwayNoLongerAnswers) {
  read();
  SDL_JoystickClose(joystick);
  // The fields are reset because TearDown still runs and would otherwise close and detach the same
  // device again.
  joystick = nullptr;
  SDL_JoystickDetachVirtual(index);
  index = -1;
  XINPUT_STATE s{};
  EXPECT_EQ(XInputGetState(0, &s), ERROR_DEVICE_NOT_CONNECTED);
}
