// The frame's shaders are written to cost little on a software rasteriser:
// texel reads where a pass reads a texture of its own size, the blur's taps
// folded into filtered reads, the anti-aliasing's corners from one block of
// texels. Their straightforward forms stay beside this test (straightshaders/);
// a fixed frame of each level drawn with both must look the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/statemanager.h"
#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "render/lightmanager.h"
#include "platform/d3d/effect_file.h"
#include "render/device.h"
#include "tests/support/windowedplay.h"
#include "tools/effectbuilder.h"
#include "world/gameworld.h"

namespace {

namespace fs = std::filesystem;
using screenshots::Picture;

// The folder of the straightforward effect file: one for each test process,
// since the tests run side by side and each writes and removes its own.
fs::path straightfolder() {
  return fs::path(MOSSVALE_BINARY_DIR) / ("straightshaders-" + std::to_string(getpid()));
}

// The effect file made from content/effects with the straightforward
// shaders laid over the cheap ones, written where the effect loader reads it.
std::string straighteffectfile() {
  const fs::path folder = straightfolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(MOSSVALE_SOURCE_DIR) / "content" / "effects", folder, fs::copy_options::recursive);
  fs::copy(fs::path(MOSSVALE_SOURCE_DIR) / "tests" / "render" / "straightshaders", folder,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  EffectFileData data;
  std::string errors;
  EXPECT_TRUE(databuilder::readeffectsources(folder.string(), &data, &errors)) << errors;
  const std::vector<uint8_t> bytes = encodeeffectfile(data);
  const std::string path = (folder / "effects.fxo").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string straightpath;

HRESULT createstraighteffect(LPDIRECT3DDEVICE9 device, LPCSTR, const D3DXMACRO* macros, LPD3DXINCLUDE include,
                             DWORD flags, LPD3DXEFFECTPOOL pool, LPD3DXEFFECT* effect, LPD3DXBUFFER* errors) {
  return D3DXCreateEffectFromFileA(device, straightpath.c_str(), macros, include, flags, pool, effect, errors);
}

float luma(const float* c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

// Whether a pixel sits by an edge that the anti-aliasing blurs, where its
// choices may tip either way: its 5x5 neighbourhood spans more than a
// twentieth of the luma range.
bool onedge(const Picture& p, int x, int y) {
  float lo = 1e9f, hi = -1e9f;
  for (int j = std::max(y - 2, 0); j <= std::min(y + 2, p.height - 1); ++j)
    for (int i = std::max(x - 2, 0); i <= std::min(x + 2, p.width - 1); ++i) {
      float l = luma(p.at(i, j));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  return hi - lo > 0.05f;
}

class CheapShaders : public WindowedPlay {
 protected:
  void TearDown() override {
    CStateManager::effectcreator = D3DXCreateEffectFromFileA;
    WindowedPlay::TearDown();
    std::error_code ignored;
    fs::remove_all(straightfolder(), ignored);
  }
  // The frame drawn again with the effect file that creator loads.
  Picture drawnwith(CStateManager::EffectCreator creator) {
    useeffect(creator);
    play->engine().render();
    return redraw();
  }
  void useeffect(CStateManager::EffectCreator creator) {
    CStateManager& manager = CStateManager::getinstance();
    CStateManager::effectcreator = creator;
    manager.loadeffect();
    CGameWorld::getinstance().effect = manager.effect;
  }
  // The light target of the frame drawn with the effect file that creator loads.
  std::vector<float> lightswith(CStateManager::EffectCreator creator) {
    useeffect(creator);
    play->engine().render();
    int w = 0, h = 0;
    std::vector<float> rgba = screenshots::targetrgba(play->engine().deferred.lighttarget.gettexture(), &w, &h);
    EXPECT_FALSE(rgba.empty()) << "no pixels: this test needs a display";
    return rgba;
  }
};

// The pixels of two pictures of one frame: none off any edge may differ by
// more than six levels, and along edges the anti-aliasing may choose
// otherwise, but only now and then.
void expectalike(const Picture& cheap, const Picture& straight, const std::string& what) {
  const float level = 6.5f / 255;  // up to six levels: what a player cannot tell apart
  ASSERT_FALSE(cheap.empty()) << "no pixels: this test needs a display";
  ASSERT_EQ(cheap.width, straight.width);
  int moved = 0, edges = 0;
  float largest = 0;
  for (int y = 0; y < cheap.height; ++y)
    for (int x = 0; x < cheap.width; ++x) {
      float d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(cheap.at(x, y)[c] - straight.at(x, y)[c]));
      if (d <= level) continue;
      if (onedge(straight, x, y)) {
        ++edges;
      } else {
        ++moved;
        largest = std::max(largest, d);
      }
    }
  EXPECT_EQ(moved, 0) << what << ": " << moved << " pixels off any edge moved, by up to " << largest * 255
                      << " levels";
  EXPECT_LT(edges, cheap.width * cheap.height / 100) << what;
}

TEST_F(CheapShaders, DrawEveryLevelsFrameAsTheirStraightforwardFormsDo) {
  straightpath = straighteffectfile();
  for (int n = 1; n <= 6; ++n) {
    playsecond(n);
    Picture cheap = drawnwith(D3DXCreateEffectFromFileA);
    Picture straight = drawnwith(createstraighteffect);
    expectalike(cheap, straight, "level " + std::to_string(n));
    drawnwith(D3DXCreateEffectFromFileA);
    ASSERT_TRUE(play->leavetomenus());
  }
}

// The radial blur toward the centre while she flashes from a blow: its eight
// taps, the first at the pixel itself, as the straightforward form takes them.
TEST_F(CheapShaders, DrawTheHurtHeroinesRadialBlurAsTheStraightforwardFormDoes) {
  straightpath = straighteffectfile();
  playsecond(2);
  CGameWorld& world = CGameWorld::getinstance();
  ASSERT_NE(world.heroine, nullptr);
  Picture still = drawnwith(D3DXCreateEffectFromFileA);
  world.tuning.radialblurstrength = 5;
  world.heroine->damageflash = 1;
  Picture cheap = drawnwith(D3DXCreateEffectFromFileA);
  Picture straight = drawnwith(createstraighteffect);
  expectalike(cheap, straight, "the radial blur");
  // The blur shows: much of the picture differs from the one without it.
  int blurred = 0;
  for (int y = 0; y < cheap.height; ++y)
    for (int x = 0; x < cheap.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::fabs(cheap.at(x, y)[c] - still.at(x, y)[c]) > 2.0f / 255) {
          ++blurred;
          break;
        }
  EXPECT_GT(blurred, cheap.width * cheap.height / 20) << "the radial blur should change the picture";
  world.tuning.radialblurstrength = 0;
  world.heroine->damageflash = 0;
  useeffect(D3DXCreateEffectFromFileA);
}

// The light volumes are drawn against the G-buffer's depth, from their far
// side or their near one; wherever the lights stand, around the eye, across
// the near plane, in front and far off, the light target is the one that
// drawing every volume whole gives.
TEST_F(CheapShaders, LightTheLightTargetAsTheStraightforwardFormsDoWhereverTheLightsStand) {
  straightpath = straighteffectfile();
  playsecond(2);
  auto& lights = TLightManager::getinstance().lights;
  ASSERT_GE(lights.size(), 4u);
  for (TLight& light : lights) light.enabled = false;
  const std::vector<float> ambient = lightswith(D3DXCreateEffectFromFileA);
  const GameCamera& camera = *CameraManager::getinstance().getcurrentcamera();
  struct Placement {
    const char* name;
    float ahead, below, radius;
  };
  const Placement placements[][4] = {
      {{"around the eye", 2, 0, 8}, {"across the near plane", 1, 0, 0.8f}, {"ahead", 8, 1, 4}, {"far off", 20, 3, 6}},
      {{"ahead, low", 4, 2, 3}, {"around the eye, small", 0.2f, 0, 1}, {"far off, wide", 14, 2, 10}, {"just beyond the near plane", 1.8f, 0, 1}},
  };
  for (const auto& arrangement : placements) {
    for (size_t i = 0; i < 4; ++i) {
      const Placement& p = arrangement[i];
      lights[i].enabled = true;
      lights[i].position = camera.eye + camera.front * p.ahead - camera.up * p.below;
      lights[i].currentmaxradius = p.radius;
      lights[i].currentminradius = p.radius / 2;
    }
    const std::vector<float> cheap = lightswith(D3DXCreateEffectFromFileA);
    const std::vector<float> straight = lightswith(createstraighteffect);
    ASSERT_EQ(cheap.size(), straight.size());
    size_t differ = 0, lit = 0;
    for (size_t i = 0; i < cheap.size(); ++i) {
      if (std::fabs(cheap[i] - straight[i]) > 0.5f / 255) ++differ;
      if (i < ambient.size() && std::fabs(straight[i] - ambient[i]) > 2.0f / 255) ++lit;
    }
    EXPECT_EQ(differ, 0u) << arrangement[0].name << ": channels of the light target that differ";
    EXPECT_GT(lit, cheap.size() / 20) << arrangement[0].name << ": the lights should light much of the view";
  }
  useeffect(D3DXCreateEffectFromFileA);
}

}  // namespace
