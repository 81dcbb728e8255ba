// Levels played in a game window (under Xvfb) and looked at as a player
// would: each sample level lit and shaded, a point light brightening what it
// reaches, the final image without bloom and glow, and the fog over the far
// pixels only. The pictures are saved beside the build ("frame_level<n>.tga").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/gameparams.h"
#include "cameras/cameramanager.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "scripting/scriptfunctions.h"
#include "tests/support/playtest.h"
#include "tests/support/screenshots.h"
#include "tests/support/windowedplay.h"
#include "world/scenemanager.h"

namespace {

using screenshots::Picture;

class LevelFrame : public WindowedPlay {
 protected:
  Picture shown() {
    Picture p = screenshots::backbuffer(getdevice());
    EXPECT_FALSE(p.empty()) << "no pixels: this test needs a display and its own process (ctest runs it so)";
    return p;
  }
};

// Not black and not one flat colour: a grid of cells differs in luminance.
TEST_F(LevelFrame, EverySampleLevelShowsLitShadedGeometry) {
  int looked = 0;
  for (int level = 1; level <= 6; ++level) {
    // Sample levels without a scene yet have nothing to look at.
    if (!std::filesystem::exists("data/level" + std::to_string(level) + "/scene.xml")) continue;
    playsecond(level);
    ASSERT_FALSE(CSceneManager::getinstance().renderlist.empty()) << "level " << level;
    ++looked;
    Picture p = shown();
    ASSERT_FALSE(p.empty());
    screenshots::save(p, "frame_level" + std::to_string(level));
    float darkest = 1, brightest = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        float l = p.luminance(x / 4.0f, y / 4.0f, (x + 1) / 4.0f, (y + 1) / 4.0f);
        darkest = std::min(darkest, l);
        brightest = std::max(brightest, l);
      }
    EXPECT_GT(p.luminance(0, 0, 1, 1), 0.08f) << "level " << level << " is dark";
    EXPECT_GT(brightest - darkest, 0.08f) << "level " << level << " is one flat colour";
    ASSERT_TRUE(play->leavetomenus());
  }
  EXPECT_GE(looked, 1);
}

// Level 1's lamp hangs over the floor in front of the camera.
TEST_F(LevelFrame, APointLightBrightensWhatItReaches) {
  playsecond(1);
  Picture lit = redraw();
  ASSERT_FALSE(lit.empty());
  auto& lights = TLightManager::getinstance().lights;
  ASSERT_FALSE(lights.empty());
  for (TLight& light : lights) light.enabled = false;
  Picture dark = redraw();
  for (TLight& light : lights) light.enabled = true;
  // The floor in the lower middle of the picture.
  float withlight = lit.luminance(0.3f, 0.8f, 0.7f, 0.95f);
  float without = dark.luminance(0.3f, 0.8f, 0.7f, 0.95f);
  EXPECT_GT(withlight, without + 0.15f) << withlight << " against " << without;
  EXPECT_GT(without, 0.0f);
}

// With every bloom and glow weight at 0 (and no corners), the image before the
// anti-aliasing is the composite under the particle composite, pixel for pixel.
TEST_F(LevelFrame, WithoutBloomAndGlowTheFinalImageIsTheCompositeAndItsParticles) {
  playsecond(1);
  TRenderTuning& t = play->world().tuning;
  t.cornersstrengthbase = t.cornersstrengthjitter = t.cornersstrength = 0;
  // The whole picture goes into the bloom, so that its weights show.
  t.bloomthreshold = D3DXVECTOR3(0, 0, 0);
  GSEngine& engine = play->engine();
  auto compare = [&](float* largest, float* brighter) {
    redraw();
    int w = 0, h = 0, pw = 0, ph = 0;
    std::vector<float> composite = screenshots::targetrgba(engine.deferred.compositetarget.gettexture(), &w, &h);
    std::vector<float> particles = screenshots::targetrgba(engine.deferred.particlecomposite.gettexture(), &pw, &ph);
    Picture final = screenshots::target(engine.finalimage.gettexture());
    ASSERT_EQ(w, width);
    ASSERT_EQ(pw, width);
    ASSERT_EQ(final.width, width);
    *largest = 0;
    *brighter = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        float a = particles[i + 3];
        for (int c = 0; c < 3; ++c) {
          float expected = composite[i + c] * (1 - a) + particles[i + c] * a;
          float got = final.at(x, y)[c];
          *largest = std::max(*largest, std::fabs(got - expected));
          *brighter = std::max(*brighter, got - expected);
        }
      }
  };
  float largest = 0, brighter = 0;
  // The default weights add bloom and glow on top...
  compare(&largest, &brighter);
  EXPECT_GT(brighter, 0.02f);
  // ...and with all of them at 0 nothing is added.
  for (int i = 0; i < 4; ++i) t.bloomintensity[i] = t.glowintensity[i] = 0;
  t.bloomopacity = t.glowopacity = 0;
  compare(&largest, &brighter);
  EXPECT_LE(largest, 1.5f / 255);
}

// With a z-map that stands in front of everything, all that the light camera
// (above the heroine, looking down at her) sees is in its shadow, at the
// shadow opacity, and nothing it does not see.
TEST_F(LevelFrame, TheShadowFallsWhereTheZMapHidesTheFloorFromTheLightCamera) {
  playsecond(1);
  GSEngine& engine = play->engine();
  LPDIRECT3DDEVICE9 device = getdevice();
  engine.setsharedparams();
  ASSERT_TRUE(SUCCEEDED(engine.zmap.bind()));
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
  engine.zmap.unbind();
  engine.deferred.zmapcovered = TZmapWindow{};  // all of it hides
  engine.deferred.renderframe();
  Picture shadow = screenshots::target(engine.deferred.shadowtarget.gettexture());
  ASSERT_EQ(shadow.width, width);
  screenshots::save(shadow, "frame_shadow");
  // Where a floor point shows on the screen.
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  auto shadowat = [&](float x, float z) {
    D3DXVECTOR3 p(x, 0, z), screen;
    D3DXVec3TransformCoord(&screen, &p, &camera->viewprojection);
    int px = static_cast<int>((screen.x + 1) / 2 * width), py = static_cast<int>((1 - screen.y) / 2 * height);
    EXPECT_TRUE(px >= 0 && px < width && py >= 0 && py < height) << x << ", " << z << " is off the screen";
    return shadow.at(std::clamp(px, 0, width - 1), std::clamp(py, 0, height - 1))[0];
  };
  float opacity = play->world().tuning.shadowopacity;
  EXPECT_NEAR(shadowat(0, 0), opacity, 2.0f / 255);
  EXPECT_NEAR(shadowat(1, 1), opacity, 2.0f / 255);
  EXPECT_NEAR(shadowat(8, 8), 0, 1.0f / 255);
  EXPECT_NEAR(shadowat(-8, 8), 0, 1.0f / 255);
  EXPECT_NEAR(shadow.mean(0, 0, 1, 0.1f)[0], 0, 1.0f / 255);  // the sky
}

// Level 1's floor near the camera lies within the fog's start; the sky beyond
// its far edge is all fog.
TEST_F(LevelFrame, TurningTheFogColourChangesTheFarPixelsAndNotTheNearOnes) {
  playsecond(1);
  TRenderTuning& t = play->world().tuning;
  t.fogcolor = t.fogtarget = D3DXVECTOR3(0.45f, 0.3f, 0.2f);
  Picture brown = redraw();
  t.fogcolor = t.fogtarget = D3DXVECTOR3(0.2f, 0.3f, 0.45f);
  Picture blue = redraw();
  ASSERT_FALSE(brown.empty());
  screenshots::save(brown, "frame_fog_brown");
  screenshots::save(blue, "frame_fog_blue");
  std::vector<float> farbrown = brown.mean(0.3f, 0.05f, 0.7f, 0.3f), farblue = blue.mean(0.3f, 0.05f, 0.7f, 0.3f);
  EXPECT_GT(farblue[2] - farbrown[2], 0.1f);
  EXPECT_GT(farbrown[0] - farblue[0], 0.1f);
  EXPECT_LE(brown.largestdifference(blue, 0.3f, 0.85f, 0.7f, 1.0f), 2.0f / 255);
}

// Walked forward from the start, the camera looks along level 1's floor with
// the floor's origin behind it: the floor ahead is still drawn, so its near
// pixels keep their own colour whatever the fog's colour is.
TEST_F(LevelFrame, TheFloorAheadIsDrawnWhenItsOriginIsBehindTheCamera) {
  playsecond(1);
  CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, 1.6f, 12), D3DXVECTOR3(0, 0.4f, 17),
                                                             D3DXVECTOR3(0, 1, 0));
  TRenderTuning& t = play->world().tuning;
  t.fogcolor = t.fogtarget = D3DXVECTOR3(0.45f, 0.3f, 0.2f);
  Picture brown = redraw();
  t.fogcolor = t.fogtarget = D3DXVECTOR3(0.2f, 0.3f, 0.45f);
  Picture blue = redraw();
  ASSERT_FALSE(brown.empty());
  screenshots::save(brown, "frame_floor_ahead");
  EXPECT_LE(brown.largestdifference(blue, 0.2f, 0.8f, 0.8f, 1.0f), 2.0f / 255);
}

}  // namespace
