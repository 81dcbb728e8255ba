// The heroine in the running game, in a game window under Xvfb: at level 1's
// start she stands on the floor, animated, drawn lit by the deferred renderer
// and casting a shadow through the shadow map. The picture is saved beside
// the build ("heroine_level1.tga").
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/gameparams.h"
#include "cameras/cameramanager.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "scripting/scriptfunctions.h"
#include "tests/support/playtest.h"
#include "tests/support/screenshots.h"
#include "tests/support/windowedplay.h"

namespace {

using screenshots::Picture;

class HeroineFrame : public WindowedPlay {
 protected:
  void SetUp() override {
    WindowedPlay::SetUp();
    playsecond(1);
    her = play->world().heroine;
    ASSERT_NE(her, nullptr);
  }
  // Her box on the screen, in fractions of the picture: from her feet to her head.
  void box(float* x0, float* y0, float* x1, float* y1) {
    GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
    float xs[2], ys[2];
    for (int i = 0; i < 2; ++i) {
      D3DXVECTOR3 p = her->position + her->up * (i ? 1.8f : 0.0f), s;
      D3DXVec3TransformCoord(&s, &p, &camera->viewprojection);
      xs[i] = (s.x + 1) / 2;
      ys[i] = (1 - s.y) / 2;
    }
    float h = std::fabs(ys[0] - ys[1]);
    *x0 = std::clamp(xs[0] - h * 0.3f, 0.0f, 1.0f);
    *x1 = std::clamp(xs[0] + h * 0.3f, 0.0f, 1.0f);
    *y0 = std::clamp(std::min(ys[0], ys[1]), 0.0f, 1.0f);
    *y1 = std::clamp(std::max(ys[0], ys[1]), 0.0f, 1.0f);
  }

  Player* her = nullptr;
};

// The shadow target's pixels darkened by a shadow.
int shadowed(const Picture& shadow) {
  int n = 0;
  for (int y = 0; y < shadow.height; ++y)
    for (int x = 0; x < shadow.width; ++x)
      if (shadow.at(x, y)[0] > 0.05f) ++n;
  return n;
}

}  // namespace

TEST_F(HeroineFrame, SheStandsAnimatedLitAndCastingAShadowAtTheLevelsStart) {
  // On the floor at the origin.
  EXPECT_NEAR(her->position.y, 0, 1e-3f);
  EXPECT_TRUE(her->getcharactercontroller()->onGround());

  Picture with = redraw();
  ASSERT_FALSE(with.empty()) << "no pixels: this test needs a display";
  screenshots::save(with, "heroine_level1");
  Picture shadow = screenshots::target(play->engine().deferred.shadowtarget.gettexture());
  screenshots::save(shadow, "heroine_level1_shadow");
  float x0, y0, x1, y1;
  box(&x0, &y0, &x1, &y1);
  ASSERT_GT(x1 - x0, 0.02f);
  ASSERT_GT(y1 - y0, 0.05f);

  her->visible = false;
  Picture without = redraw();
  Picture noshadow = screenshots::target(play->engine().deferred.shadowtarget.gettexture());
  her->visible = true;

  // Drawn where she stands, and lit: neither black nor one flat colour.
  EXPECT_GT(with.largestdifference(without, x0, y0, x1, y1), 0.2f);
  EXPECT_LT(without.largestdifference(redraw(), 0, 0, 1, 1), 0.5f);
  EXPECT_GT(with.luminance(x0, y0, x1, y1), 0.1f);
  float darkest = 1, brightest = 0;
  for (int i = 0; i < 4; ++i) {
    float l = with.luminance(x0, y0 + (y1 - y0) * i / 4, x1, y0 + (y1 - y0) * (i + 1) / 4);
    darkest = std::min(darkest, l);
    brightest = std::max(brightest, l);
  }
  EXPECT_GT(brightest - darkest, 0.02f);
  // Her shadow: shadowed pixels that go when she does.
  EXPECT_GT(shadowed(shadow), shadowed(noshadow) + 20);

  // A lamp between her and the eye lights her front: her colours show.
  auto& lights = TLightManager::getinstance().lights;
  ASSERT_FALSE(lights.empty());
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  D3DXVECTOR3 was = lights[0].position;
  lights[0].position = her->position + (camera->eye - her->position) * 0.5f + D3DXVECTOR3(0, 1.2f, 0);
  Picture frontlit = redraw();
  screenshots::save(frontlit, "heroine_level1_frontlit");
  lights[0].position = was;
  // Her torso: the middle of her box, a third of the way down.
  float cx = (x0 + x1) / 2, w = (x1 - x0) * 0.1f, ty = y0 + (y1 - y0) * 0.25f, by = y0 + (y1 - y0) * 0.45f;
  EXPECT_GT(frontlit.luminance(cx - w, ty, cx + w, by), with.luminance(cx - w, ty, cx + w, by) + 0.1f);

  // Drawn at her scale: twice as tall, she reaches above where her head was.
  float above = std::max(0.0f, y0 - (y1 - y0) * 0.6f);
  her->scale = 2;
  Picture taller = redraw();
  her->scale = 1;
  EXPECT_GT(taller.largestdifference(with, x0, above, x1, y0), 0.2f);
  EXPECT_LT(redraw().largestdifference(with, x0, above, x1, y0), 0.05f);

  // Animated: her idle cycle moves her hands.
  D3DXVECTOR3 hand = her->getboneposition("Bip01 L Hand");
  play->run(36);
  D3DXVECTOR3 moved = her->getboneposition("Bip01 L Hand") - hand;
  EXPECT_GT(D3DXVec3Length(&moved), 0.005f);
}
