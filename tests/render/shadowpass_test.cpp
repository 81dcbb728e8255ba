// The shadow pass draws only over the screen rectangle that the z-map's
// shadow can reach; the shadow target it leaves is the one a draw over the
// whole screen leaves, pixel for pixel and in every channel, whether the
// rectangle is small, the whole screen or empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "render/device.h"
#include "tests/support/screenshots.h"
#include "tests/support/windowedplay.h"

namespace {

class ShadowPass : public WindowedPlay {
 protected:
  std::vector<float> shadowtarget() {
    int w = 0, h = 0;
    std::vector<float> rgba = screenshots::targetrgba(play->engine().deferred.shadowtarget.gettexture(), &w, &h);
    EXPECT_EQ(w, width);
    EXPECT_FALSE(rgba.empty()) << "no pixels: this test needs a display";
    return rgba;
  }
  // The pass again as the frame runs it, with the shadow drawn over rect.
  std::vector<float> shadowover(const TScreenRect& rect) {
    TDeferredRenderer& deferred = play->engine().deferred;
    GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
    EXPECT_TRUE(SUCCEEDED(deferred.shadowtarget.bind()));
    getdevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    deferred.drawdirectionallight(*camera, rect);
    deferred.shadowtarget.unbind();
    return shadowtarget();
  }
  // The frame's shadow target against the whole screen's; the rectangle's
  // share of the screen.
  float comparewithwholescreen(const std::string& what) {
    TDeferredRenderer& deferred = play->engine().deferred;
    const TScreenRect rect = deferred.shadowrect(*CameraManager::getinstance().getcurrentcamera());
    const std::vector<float> drawn = shadowtarget();
    const std::vector<float> whole = shadowover(TScreenRect{0, 0, width, height});
    EXPECT_EQ(drawn.size(), whole.size()) << what;
    size_t differ = 0, shadowed = 0;
    for (size_t i = 0; i < drawn.size() && i < whole.size(); ++i) {
      if (drawn[i] != whole[i]) ++differ;
      if (i % 4 == 0 && whole[i] > 0) ++shadowed;
    }
    EXPECT_EQ(differ, 0u) << what << ": channels that differ from the whole screen's draw";
    lastshadowed = shadowed;
    return rect.empty() ? 0.0f
                        : static_cast<float>((rect.x1 - rect.x0) * (rect.y1 - rect.y0)) / (width * height);
  }
  // A z-map filled with one depth; the pass then draws with the given window.
  void zmapfilled(float depth, const TZmapWindow& window) {
    GSEngine& engine = play->engine();
    ASSERT_TRUE(SUCCEEDED(engine.zmap.bind()));
    const auto level = static_cast<DWORD>(depth * 255);
    getdevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, level, level, level), 1.0f,
                       0);
    engine.zmap.unbind();
    engine.deferred.zmapcovered = window;
    engine.setsharedparams();
    engine.deferred.renderframe();
  }

  size_t lastshadowed = 0;
};

TEST_F(ShadowPass, LeavesTheShadowTargetAsADrawOverTheWholeScreenDoes) {
  playsecond(1);
  GSEngine& engine = play->engine();
  // As the level draws it: the heroine's shadow at her feet.
  engine.render();
  comparewithwholescreen("the level as played");
  EXPECT_GT(lastshadowed, 0u) << "her shadow should show";

  // Seen from above her, looking down as the light does, the rectangle is a
  // small part of the screen, close around her shadow.
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  const D3DXVECTOR3 her = play->world().heroine->position;
  camera->setlookat(her + D3DXVECTOR3(0, 4, -0.5f), her, D3DXVECTOR3(0, 1, 0));
  engine.render();
  const float above = comparewithwholescreen("seen from above");
  EXPECT_GT(lastshadowed, 0u) << "her shadow should show from above";
  EXPECT_LT(above, 0.5f);
  EXPECT_GT(above, 0.0f);

  // A z-map that hides everything, all of it: a large rectangle, much shadow.
  zmapfilled(0, TZmapWindow{});
  const float all = comparewithwholescreen("a z-map that hides everything");
  EXPECT_GT(all, 0.5f);
  EXPECT_GT(lastshadowed, static_cast<size_t>(width * height / 10));

  // A z-map that hides nothing and covers no window: nothing is drawn.
  zmapfilled(1, TZmapWindow{0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_EQ(comparewithwholescreen("a z-map that covers nothing"), 0.0f);
  EXPECT_EQ(lastshadowed, 0u);
}

}  // namespace
