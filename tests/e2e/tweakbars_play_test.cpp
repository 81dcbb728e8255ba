// The tuning bars in the running game, in a game window under Xvfb: the O key
// shows the three bars inside their rectangles and hides them again with the
// picture as it was, and mouse messages dragging a light's radius slider
// change the lit floor. The pictures are saved beside the build ("tweakbars_*.tga").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/inputmanager.h"
#include "app/winmain.h"
#include "core/gameparams.h"
#include "platform/tweakbar.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "scripting/scriptfunctions.h"
#include "tests/support/playtest.h"
#include "tests/support/screenshots.h"

namespace {

using screenshots::Picture;

class TweakBarsPlay : public ::testing::Test {
 protected:
  // Large enough for the bars' rows to show.
  static constexpr int width = 800;
  static constexpr int height = 600;

  void SetUp() override {
    gameparams.width = width;
    gameparams.height = height;
    PlayTest::Options options;
    options.window = true;
    play = std::make_unique<PlayTest>(options);
    ASSERT_TRUE(play->enterlevel(1));
    play->run(1);
    scriptfunctions::fadeinstantly(0);
    play->run(59);
  }
  void TearDown() override { play.reset(); }
  Picture redraw() {
    play->engine().render();
    return screenshots::backbuffer(getdevice());
  }
  static LPARAM at(float x, float y) {
    return static_cast<LPARAM>((static_cast<int>(y) << 16) | (static_cast<int>(x) & 0xffff));
  }
  const TwBar* bar(const std::string& name) {
    for (const TwBar* b : TwBars())
      if (b->name == name) return b;
    return nullptr;
  }

  std::unique_ptr<PlayTest> play;
};

}  // namespace

TEST_F(TweakBarsPlay, OShowsTheThreeBarsInsideTheirRectanglesAndHidesThemAgain) {
  Picture before = redraw();
  ASSERT_FALSE(before.empty()) << "no pixels: this test needs a display";
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  ASSERT_TRUE(TwDrawing());
  Picture shown = redraw();
  screenshots::save(shown, "tweakbars_shown");
  ASSERT_EQ(TwBars().size(), 3u);
  auto inside = [&](int x, int y) {
    for (const TwBar* b : TwBars())
      if (x >= b->x && x < b->x + b->width && y >= b->y && y < b->y + b->height) return true;
    return false;
  };
  int changedinside = 0, changedoutside = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(shown.at(x, y)[c] - before.at(x, y)[c]));
      if (d > 2.0f / 255) (inside(x, y) ? changedinside : changedoutside) += 1;
    }
  EXPECT_GT(changedinside, 20000) << "the bars show";
  EXPECT_EQ(changedoutside, 0) << "and only inside their rectangles";
  for (const TwBar* b : TwBars()) {
    // Each bar's title bar sits at its top left corner.
    const float x0 = static_cast<float>(b->x) / width, y0 = static_cast<float>(b->y) / height;
    EXPECT_GT(shown.largestdifference(before, x0, y0, x0 + 0.05f, y0 + 0.02f), 0.1f) << b->name;
  }
  EXPECT_FALSE(std::filesystem::exists("imgui.ini")) << "the bars keep no settings file";
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  Picture hidden = redraw();
  EXPECT_LE(hidden.largestdifference(before, 0, 0, 1, 1), 1.0f / 255);
}

TEST_F(TweakBarsPlay, DraggingALightsRadiusSliderChangesTheLitFloor) {
  Picture before = redraw();
  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  redraw();  // lays the rows out
  const TwBar* lights = bar("Lights_Tweakbar");
  ASSERT_NE(lights, nullptr);
  const TwRow& radius = lights->rows[5];
  ASSERT_EQ(radius.name, "start_max_radius");
  ASSERT_GT(radius.area[2], radius.area[0]) << "the slider is drawn";
  TLight& light = TLightManager::getinstance().lights[0];
  const float was = light.maxradius;
  // Press on the slider's left end, drag to its right end, let go.
  const float y = (radius.area[1] + radius.area[3]) / 2;
  const float left = radius.area[0] + 2;
  const float right = radius.area[0] + (radius.area[2] - radius.area[0]) * 0.6f;
  WndProc(nullptr, WM_MOUSEMOVE, 0, at(left, y));
  redraw();
  WndProc(nullptr, WM_LBUTTONDOWN, 1, at(left, y));
  redraw();
  for (int i = 1; i <= 8; ++i) {
    WndProc(nullptr, WM_MOUSEMOVE, 1, at(left + (right - left) * i / 8, y));
    redraw();
  }
  WndProc(nullptr, WM_LBUTTONUP, 0, at(right, y));
  redraw();
  EXPECT_GT(light.maxradius, was + 5) << "the drag widened the light";
  EXPECT_FALSE(play->input().keyboard[ACTION_ATTACK].current) << "the click stayed in the bar";

  WndProc(nullptr, WM_KEYDOWN, 'O', 1);
  play->run(2);  // the light eases to its new radius
  Picture after = redraw();
  screenshots::save(after, "tweakbars_wider_light");
  EXPECT_GT(after.largestdifference(before, 0, 0.5f, 1, 1), 0.05f) << "the floor it reaches is lit otherwise";
}
