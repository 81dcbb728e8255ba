// The HUD in the running game (a game window under Xvfb), looked at as a
// player would: the gauges that level 1 shows, the pause screen that Escape
// brings up, the tips that the Up key opens and the arrows page, and a life
// bar half full. Each picture is compared with the same moment drawn without
// the HUD. The pictures are saved beside the build ("hud_<what>.tga").
#include <gtest/gtest.h>

#include "app/inputmanager.h"
#include "characters/player.h"
#include "render/hudmanager.h"
#include "tests/support/windowedplay.h"

namespace {

using screenshots::Picture;

// Differences below this are the same pixel drawn twice.
constexpr float same = 2.0f / 255;
// A HUD image over the level changes its region by at least this much.
constexpr float changed = 0.1f;

struct Region {
  float x0, y0, x1, y1;
};
// Where the HUD draws at 4:3.
constexpr Region bars = {0.045f, 0.06f, 0.16f, 0.2133f};
constexpr Region pause = {0.3f, 0.2333f, 0.7f, 0.7667f};
constexpr Region tips = {0.125f, 0.75f, 0.875f, 1.0f};
// The life bar's band in the bars' rectangle (the data set's "hud_life":
// from 0.66 to 0.88 of its height, 0.03 to 0.97 of its width), left and right
// of its middle, a pixel inside.
constexpr float bandtop = 0.06f + 0.1533f * 0.68f, bandbottom = 0.06f + 0.1533f * 0.86f;
constexpr Region lifeleft = {0.045f + 0.115f * 0.08f, bandtop, 0.045f + 0.115f * 0.45f, bandbottom};
constexpr Region liferight = {0.045f + 0.115f * 0.55f, bandtop, 0.045f + 0.115f * 0.92f, bandbottom};

class HudPlay : public WindowedPlay {
 protected:
  void SetUp() override {
    WindowedPlay::SetUp();
    playsecond(1);
    // The level's start shows the bars; they take 2 s to fade in fully.
    play->run(130);
    ASSERT_EQ(hud().barsalpha, 1.0f);
  }
  void TearDown() override {
    play->engine().hud = true;
    WindowedPlay::TearDown();
  }
  CHudManager& hud() { return play->hud(); }
  // This moment drawn with the HUD, and without it into plain.
  Picture withandwithout(Picture* plain) {
    Picture shown = redraw();
    play->engine().hud = false;
    *plain = redraw();
    play->engine().hud = true;
    EXPECT_FALSE(shown.empty()) << "no pixels: this test needs a display and its own process";
    return shown;
  }
  static float differs(const Picture& a, const Picture& b, const Region& r) {
    return a.largestdifference(b, r.x0, r.y0, r.x1, r.y1);
  }
};

TEST_F(HudPlay, LevelOneShowsTheGaugesAtTheTopLeftAndNothingElse) {
  Picture plain;
  Picture shown = withandwithout(&plain);
  ASSERT_FALSE(shown.empty());
  screenshots::save(shown, "hud_gauges");
  EXPECT_GT(differs(shown, plain, bars), changed);
  // Outside the gauges the picture is the level's own.
  EXPECT_LE(differs(shown, plain, {0.2f, 0, 1, 1}), same);
  EXPECT_LE(differs(shown, plain, {0, 0.25f, 1, 1}), same);
}

TEST_F(HudPlay, EscapeShowsThePauseImageCentred) {
  play->script.press(ACTION_PAUSE, play->frame() + 1);
  play->run(40);
  ASSERT_TRUE(hud().pauseshown);
  ASSERT_EQ(hud().pausealpha, 1.0f);
  Picture plain;
  Picture shown = withandwithout(&plain);
  ASSERT_FALSE(shown.empty());
  screenshots::save(shown, "hud_pause");
  EXPECT_GT(differs(shown, plain, pause), changed);
  // Left and right of it, and above and below it, the level shows.
  EXPECT_LE(differs(shown, plain, {0.2f, 0, 0.29f, 1}), same);
  EXPECT_LE(differs(shown, plain, {0.71f, 0, 1, 1}), same);
  EXPECT_LE(differs(shown, plain, {0.3f, 0.78f, 0.7f, 1}), same);
}

TEST_F(HudPlay, TheTipsShowAtTheBottomQuarterAndPageWithTheArrowKeys) {
  play->script.press(ACTION_MENU_UP, play->frame() + 1);
  play->run(60);
  ASSERT_TRUE(hud().tipsshown);
  ASSERT_EQ(hud().tipsalpha, 1.0f);
  Picture plain;
  Picture first = withandwithout(&plain);
  ASSERT_FALSE(first.empty());
  screenshots::save(first, "hud_tips");
  EXPECT_GT(differs(first, plain, tips), changed);
  EXPECT_LE(differs(first, plain, {0.2f, 0.25f, 1, 0.74f}), same);

  // Right turns to the next page, Left back to the first.
  play->script.press(ACTION_MENU_RIGHT, play->frame() + 1);
  play->run(3);
  EXPECT_EQ(hud().tipindex, 1);
  Picture second = redraw();
  screenshots::save(second, "hud_tips_page2");
  EXPECT_GT(differs(second, first, tips), changed);
  play->script.press(ACTION_MENU_LEFT, play->frame() + 1);
  play->run(3);
  EXPECT_EQ(hud().tipindex, 0);
  EXPECT_LE(differs(redraw(), first, tips), same);

  // Up again closes them.
  play->script.press(ACTION_MENU_UP, play->frame() + 1);
  play->run(60);
  EXPECT_FALSE(hud().tipsshown);
  EXPECT_EQ(hud().tipsalpha, 0.0f);
}

TEST_F(HudPlay, HalfTheLifeLeavesTheRightHalfOfTheLifeBandEmpty) {
  Player& heroine = *play->world().heroine;
  heroine.setlife(0);
  Picture empty = redraw();
  heroine.setlife(100);
  Picture full = redraw();
  heroine.setlife(50);
  Picture half = redraw();
  ASSERT_FALSE(half.empty());
  screenshots::save(half, "hud_half_life");
  EXPECT_GT(differs(full, empty, lifeleft), changed) << "a full bar fills the band";
  EXPECT_GT(differs(full, empty, liferight), changed);
  EXPECT_LE(differs(half, full, lifeleft), same) << "the left half is filled";
  EXPECT_LE(differs(half, empty, liferight), same) << "the right half is empty";
}

}  // namespace
