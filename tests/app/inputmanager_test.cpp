/*
 * Scripts keys, pad and cursor, polls a real input manager and checks what it reports: held and
 * freshly pressed actions, movement direction, mouse offsets and the pad's menu cursor. An Input
 * owns its own state manager and clears the scripted devices before and after, because those are
 * shared by the whole process. A scripted change reaches the manager only at the next poll, so a
 * test sets the devices, polls, and then reads. The last test holds the default bindings against
 * tables written out here.
 */
#include <gtest/gtest.h>

#include "core/gameparams.h"
#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "platform/testing/input_script.h"
#include "platform/testing/pad.h"

namespace {

struct Input {
  // Starts with no key held, no pad and the cursor at 512, 384, the middle of a 1024 x 768 screen,
  // so that a first poll measures no mouse movement.
  Input() : manager(CStateManager::ForTesting{}), input(*manager.input) {
    testing_clearkeys();
    testing_setpad(nullptr);
    testing_setcursor(true, 512, 384);
  }
  ~Input() {
    testing_clearkeys();
    testing_setpad(nullptr);
    testing_setcursor(false);
  }
  void pad(WORD buttons, SHORT lx = 0, SHORT ly = 0, BYTE lt = 0, BYTE rt = 0, SHORT rx = 0, SHORT ry = 0) {
    XINPUT_STATE s{};
    s.Gamepad = XINPUT_GAMEPAD{buttons, lt, rt, lx, ly, rx, ry};
    testing_setpad(&s);
  }
  // Built before input, because input binds to the input manager this one holds.
  CStateManager manager;
  CInputManager& input;
};

}  // namespace

TEST(InputManager, ActionIsPressedOnlyAtTheFirstPollItIsHeld) {
  Input t;
  t.input.poll();
  testing_setkey(VK_SPACE, true);
  t.input.poll();
  EXPECT_TRUE(t.input.ispressed(ACTION_JUMP));
  EXPECT_TRUE(t.input.isdown(ACTION_JUMP));
  t.input.poll();
  EXPECT_FALSE(t.input.ispressed(ACTION_JUMP));
  EXPECT_TRUE(t.input.isdown(ACTION_JUMP));
  testing_setkey(VK_SPACE, false);
  t.input.poll();
  EXPECT_TRUE(t.input.isup(ACTION_JUMP));
}

TEST(InputManager, KeyboardMovementDirection) {
  struct Case {
    std::vector<int> keys;
    D3DXVECTOR3 direction;
  };
  const float h = 0.70710677f;
  // Forward is +z and left is +x. Opposite keys cancel, and a diagonal is scaled to length one:
  // 0.7071 on each axis.
  const Case cases[] = {
      {{'W'}, {0, 0, 1}}, {{'W', 'S'}, {0, 0, 0}}, {{'S'}, {0, 0, -1}}, {{'A'}, {1, 0, 0}},
      {{'D'}, {-1, 0, 0}}, {{'W', 'A'}, {h, 0, h}}, {{}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Input t;
    for (int key : c.keys) testing_setkey(key, true);
    t.input.poll();
    D3DXVECTOR3 d = t.input.getmovedirection();
    EXPECT_NEAR(d.x, c.direction.x, 1e-6);
    EXPECT_NEAR(d.y, 0, 1e-6);
    EXPECT_NEAR(d.z, c.direction.z, 1e-6);
    // Movement follows the keys held, not the direction: W with S gives a zero vector and still
    // counts as moving.
    EXPECT_EQ(t.input.ismoving(), !c.keys.empty());
    EXPECT_EQ(t.input.movechanged(), !c.keys.empty());
  }
}

TEST(InputManager, MouseOffsetIgnoresSmallMovesAndRecentresWhileCaptured) {
  // Nine pixels are ignored, ten count in full: the threshold is not subtracted from the offset.
  const std::pair<int, int> cases[] = {{9, 0}, {-9, 0}, {10, 10}, {-10, -10}, {100, 100}};
  for (auto [move, expected] : cases) {
    Input t;
    t.input.capture = true;
    testing_setcursor(true, 512 + move, 384 + move);
    t.input.poll();
    EXPECT_EQ(t.input.dx, expected) << move;
    EXPECT_EQ(t.input.dy, expected) << move;
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(t.manager.cursor[0], 512);
  }
}

TEST(InputManager, WithoutFocusTheCursorIsLeftAlone) {
  Input t;
  t.input.capture = true;
  // A value this cursor position would not produce, so that an untouched offset can be told from
  // one reset to zero.
  t.input.dx = 33;
  t.input.focus = false;
  testing_setcursor(true, 700, 100);
  t.input.poll();
  EXPECT_EQ(t.input.dx, 33);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 700);
}

TEST(InputManager, DisabledInputHoldsNothing) {
  Input t;
  t.input.inputenabled = false;
  testing_setkey('W', true);
  t.input.poll();
  EXPECT_FALSE(t.input.isdown(ACTION_FORWARD));
  // The pad goes through the same switch: neither its button nor its stick gets through.
  t.pad(XINPUT_GAMEPAD_A, 20000, 20000);
  t.input.poll();
  EXPECT_FALSE(t.input.isdown(ACTION_JUMP));
  EXPECT_FALSE(t.input.ismoving());
}

TEST(InputManager, PadAnswersOnlyForMenuAndActionButtons) {
  Input t;
  testing_setkey('W', true);
  t.pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, 0, 0, 30, 20);
  t.input.poll();
  EXPECT_TRUE(t.input.padmode);
  EXPECT_TRUE(t.input.ispressed(ACTION_JUMP));
  EXPECT_TRUE(t.input.isdown(ACTION_PAUSE));
  EXPECT_TRUE(t.input.isdown(ACTION_BURY));     // left trigger above 25
  EXPECT_FALSE(t.input.isdown(ACTION_EVADE));   // right trigger at 20
  // With a pad, actions outside 4 to 15 are neither down nor up, so a false isdown does not mean
  // released. Action 0 is W, which is held here.
  for (int action : {0, 3, 16, 42}) {
    EXPECT_FALSE(t.input.isdown(action)) << action;
    EXPECT_FALSE(t.input.isup(action)) << action;
  }
}

TEST(InputManager, StickDeadZoneKeepsBothAxesWhenEitherIsOutside) {
  struct Case {
    SHORT x, y;
    SHORT keptx, kepty;
  };
  // Each axis is tested by itself, not the length of the pair: 7864 on both axes is dropped,
  // though that is about 11121 long, while 7865 on x also keeps the y of 100.
  const Case cases[] = {{7864, -7864, 0, 0}, {7865, 100, 7865, 100}, {-3000, -9000, -3000, -9000}};
  for (const Case& c : cases) {
    Input t;
    t.pad(0, c.x, c.y);
    t.input.poll();
    EXPECT_EQ(t.input.padstate.Gamepad.sThumbLX, c.keptx);
    EXPECT_EQ(t.input.padstate.Gamepad.sThumbLY, c.kepty);
    EXPECT_EQ(t.input.ismoving(), c.keptx != 0 || c.kepty != 0);
  }
}

TEST(InputManager, PadStickGivesDirectionAndItsChange) {
  Input t;
  // Stick left gives +x, as the A key does; the same stick at the next poll is no change.
  t.pad(0, -20000, 0);
  t.input.poll();
  D3DXVECTOR3 d = t.input.getmovedirection();
  EXPECT_FLOAT_EQ(d.x, 1);
  EXPECT_TRUE(t.input.movechanged());
  t.input.poll();
  t.input.getmovedirection();
  EXPECT_FALSE(t.input.movechanged());
}

// Pixels the menu cursor travels in one second of a stick held at lx.
int cursortravel(SHORT lx, int framespersecond) {
  Input t;
  t.manager.cursor[0] = 512;
  t.manager.dt = 1.0f / framespersecond;
  t.pad(0, lx, 0);
  // At 1000 frames a second a poll moves the cursor by 0.2535 pixels, so the fractions have to be
  // carried from poll to poll or it would never leave 512.
  for (int i = 0; i < framespersecond; ++i) t.input.poll();
  return t.manager.cursor[0] - 512;
}

TEST(InputManager, PadCursorCoversTheSameDistanceAtAnyFrameRate) {
  // 20000 / 512 = 39 stick units, times 6.5 pixels a second each: 253.5.
  for (int fps : {30, 60, 144, 1000}) {
    EXPECT_NEAR(cursortravel(20000, fps), 253, 1) << fps;
    EXPECT_NEAR(cursortravel(-20000, fps), -253, 1) << fps;
  }
}

TEST(InputManager, PadCursorStaysOnTheScreen) {
  Input t;
  t.manager.cursor[0] = 3;
  t.manager.cursor[1] = 765;
  t.manager.dt = 0.1f;
  t.pad(0, -32768, -32768);  // left and down
  // Each poll pushes about 41 pixels left and 55 down, well past both edges. The lower limit is
  // 768 itself, not 767.
  for (int i = 0; i < 5; ++i) t.input.poll();
  EXPECT_EQ(t.manager.cursor[0], 0);
  EXPECT_EQ(t.manager.cursor[1], 768);
  t.pad(0, 32767, 32767);
  // Back inside at once, nothing pushed past the edge kept: x moves by
  // 63 units x 0.65 = 40.95 and y by -85 x 0.65 = -55.25, to whole pixels.
  t.input.poll();
  EXPECT_EQ(t.manager.cursor[0], 40);
  EXPECT_EQ(t.manager.cursor[1], 768 - 56);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 40);
}

TEST(InputManager, CapturedPadRightStickGivesTheOffsetsAndRecentres) {
  Input t;
  t.input.capture = true;
  t.pad(0, 0, 0, 0, 0, 20000, -20000);
  t.input.poll();
  EXPECT_EQ(t.input.dx, 20000 / 512);
  EXPECT_EQ(t.input.dy, 20000 / 384);  // the stick's y grows upwards, the screen's downwards
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 512);
  EXPECT_EQ(p.y, 384);
  t.pad(0, 0, 0, 0, 0, 5000, 0);  // inside the dead zone
  t.input.poll();
  EXPECT_EQ(t.input.dx, 0);
}

TEST(InputManager, ReleasingAMovementKeyIsAChangeOfMovement) {
  Input t;
  testing_setkey('A', true);
  t.input.poll();
  // The second poll uses up the change made by the press, leaving only the release to be seen.
  t.input.poll();
  EXPECT_FALSE(t.input.movechanged());
  testing_setkey('A', false);
  t.input.poll();
  EXPECT_TRUE(t.input.movechanged());
  EXPECT_FALSE(t.input.ismoving());
}

namespace {

// The bindings as the game ships them: each action's key, written out here
// apart from the input manager's own table.
const int shippedkeys[INPUT_ACTIONS] = {
    'W', 'S', 'D', 'A', VK_UP, VK_RIGHT, VK_LEFT, VK_SPACE, VK_LSHIFT, VK_LSHIFT, VK_LBUTTON, VK_RBUTTON,
    VK_LCONTROL, 0, VK_RETURN, VK_ESCAPE, VK_RETURN, 'R', 'M', 'C', 'N', 'Y', 'B', 'G', 'H', 'X', 'P',
    'I', 'O', VK_F10, 'T', VK_F11, 'L', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// What moves each pad action 4 to 15: a button, a trigger, or nothing.
struct PadInput {
  WORD buttons;
  BYTE lefttrigger, righttrigger;
};
const PadInput shippedpad[16] = {
    {}, {}, {}, {},
    {XINPUT_GAMEPAD_DPAD_UP, 0, 0}, {XINPUT_GAMEPAD_DPAD_RIGHT, 0, 0}, {XINPUT_GAMEPAD_DPAD_LEFT, 0, 0},
    {XINPUT_GAMEPAD_A, 0, 0}, {0, 255, 0}, {0, 255, 0}, {XINPUT_GAMEPAD_X, 0, 0}, {XINPUT_GAMEPAD_Y, 0, 0},
    {0, 0, 255}, {0, 0, 0}, {XINPUT_GAMEPAD_BACK, 0, 0}, {XINPUT_GAMEPAD_START, 0, 0}};

bool samepadinput(const PadInput& a, const PadInput& b) {
  return a.buttons == b.buttons && a.lefttrigger == b.lefttrigger && a.righttrigger == b.righttrigger;
}

}  // namespace

TEST(InputManager, EachDefaultBindingHeldAloneHoldsExactlyItsActionAndItsTwins) {
  Input t;
  for (int action = 0; action < INPUT_ACTIONS; ++action) {
    // Key 0 marks an action without a key, here action 13.
    if (shippedkeys[action] == 0) continue;
    testing_clearkeys();
    testing_setkey(shippedkeys[action], true);
    t.input.poll();
    // Left shift holds both 8 and 9, and return both 14 and 16; each of the other keys holds one
    // action.
    for (int other = 0; other < INPUT_ACTIONS; ++other)
      EXPECT_EQ(t.input.isdown(other), shippedkeys[other] == shippedkeys[action])
          << "key of action " << action << ", action " << other;
  }
  testing_clearkeys();
  for (int action = 4; action <= 15; ++action) {
    const PadInput& in = shippedpad[action];
    if (samepadinput(in, PadInput{})) continue;
    t.pad(in.buttons, 0, 0, in.lefttrigger, in.righttrigger);
    t.input.poll();
    ASSERT_TRUE(t.input.padmode);
    for (int other = 0; other < INPUT_ACTIONS; ++other) {
      // The range test comes first because other runs past the table's 16 entries.
      const bool twin = other >= 4 && other <= 15 && samepadinput(shippedpad[other], in);
      EXPECT_EQ(t.input.isdown(other), twin) << "pad input of action " << action << ", action " << other;
    }
  }
  // Action 13 has neither key nor button: every key, button and trigger at once leaves it up.
  for (int key = 1; key < 256; ++key) testing_setkey(key, true);
  t.input.poll();
  t.pad(0xFFFF, 0, 0, 255, 255);
  t.input.poll();
  EXPECT_FALSE(t.input.isdown(13));
  // Taking the pad away hands control back to the keys, which are still held.
  testing_setpad(nullptr);
  t.input.poll();
  EXPECT_FALSE(t.input.isdown(13));
  EXPECT_TRUE(t.input.isdown(ACTION_FORWARD)) << "the keys are held";
}
