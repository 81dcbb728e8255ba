// The menu button: where it hovers, which presses and releases click it, and
// which action clicks with a pad and without.
#include "app/menubutton.h"

#include "app/inputmanager.h"
#include "platform/testing/input_script.h"
#include "platform/win32.h"
#include "tests/support/screentest.h"

namespace {

class MenuButton : public ScreenTest {
 protected:
  // 1024 x 768: x 256 to 512, y 192 to 384, so the hover band runs from
  // y 249.6 to 326.4.
  TMenuButton button{"test", 0.25f, 0.25f, 0.25f, 0.25f, "main_button_quit_n", "main_button_quit_h"};

  // One poll and one button update with the cursor at (x, y) and these keys held.
  void step(int x, int y, std::initializer_list<int> keys = {}) {
    testing_clearkeys();
    for (int key : keys) testing_setkey(key, true);
    testing_setcursor(true, x, y);
    manager->input->poll();
    // With a pad the stick moves the cursor; here it is put where the case wants it.
    manager->cursor[0] = x;
    manager->cursor[1] = y;
    button.update(*manager);
  }
};

}  // namespace

TEST_F(MenuButton, HoversOnlyInTheMiddleFortyPercentOfItsHeight) {
  struct Case {
    int x, y;
    bool hovered;
  };
  const Case cases[] = {
      {384, 249, false}, {384, 250, true}, {384, 326, true}, {384, 327, false},  // the 30 % bands
      {384, 200, false}, {384, 380, false},                                      // over the image, outside the band
      {255, 300, false}, {256, 300, true},  {511, 300, true}, {512, 300, false},  // left and right edges
  };
  for (const Case& c : cases) {
    step(c.x, c.y);
    EXPECT_EQ(button.hovered, c.hovered) << c.x << ", " << c.y;
  }
}

TEST_F(MenuButton, ClicksOnlyOnAPressAndAReleaseBothOverIt) {
  const int over[2] = {384, 300}, outside[2] = {100, 100};
  struct Frame {
    const int* at;
    bool held;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    bool clickedatlast;
  };
  const std::vector<Case> cases = {
      {"pressed and released over it", {{over, true}, {over, true}, {over, false}}, true},
      {"pressed outside, released over it", {{outside, true}, {over, true}, {over, false}}, false},
      {"pressed over it, released outside", {{over, true}, {outside, false}}, false},
      {"pressed over it, released outside, back over it", {{over, true}, {outside, false}, {over, false}}, false},
  };
  for (const Case& c : cases) {
    step(outside[0], outside[1]);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      if (f.held) step(f.at[0], f.at[1], {VK_LBUTTON});
      else step(f.at[0], f.at[1]);
      if (i + 1 < c.frames.size()) EXPECT_FALSE(button.clicked) << c.what << ", frame " << i;
    }
    EXPECT_EQ(button.clicked, c.clickedatlast) << c.what;
    EXPECT_FALSE(button.armed) << c.what << ": a release always drops the press";
  }
  // The click lasts one frame.
  step(over[0], over[1], {VK_LBUTTON});
  step(over[0], over[1]);
  ASSERT_TRUE(button.clicked);
  step(over[0], over[1]);
  EXPECT_FALSE(button.clicked);
}

TEST_F(MenuButton, ThePadClicksWithAAndTheMouseWithItsLeftButton) {
  XINPUT_STATE a{};
  a.Gamepad.wButtons = XINPUT_GAMEPAD_A;
  XINPUT_STATE none{};
  struct Case {
    const char* what;
    const XINPUT_STATE* held;  // the pad's state while held, null without a pad
    int key;                   // the key held, 0 for none
    bool clicks;
  };
  const Case cases[] = {
      {"pad A", &a, 0, true},
      {"left mouse button with a pad", &none, VK_LBUTTON, false},
      {"left mouse button", nullptr, VK_LBUTTON, true},
      {"space without a pad", nullptr, VK_SPACE, false},
  };
  for (const Case& c : cases) {
    pad(c.held ? &none : nullptr);
    step(384, 300);
    pad(c.held);
    if (c.key) step(384, 300, {c.key});
    else step(384, 300);
    pad(c.held ? &none : nullptr);
    step(384, 300);
    EXPECT_EQ(button.clicked, c.clicks) << c.what;
    EXPECT_EQ(TMenuButton::clickaction(*manager), c.held ? ACTION_JUMP : ACTION_ATTACK) << c.what;
  }
}
