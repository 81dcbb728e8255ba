// Shared by the tests that draw: a window and a device on it, pixels read
// back, textures made from pixels, and effect files made from GLSL sources.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/effect_file.h"
#include "platform/d3dx.h"

namespace graphicstest {

// A hidden window of the size; the same one for every call of one size.
HWND window(int width, int height);
// A device on such a window with an X8R8G8B8 back buffer of that size and an
// automatic D24S8 depth buffer; null (with a failed expectation) without a display.
LPDIRECT3DDEVICE9 makedevice(int width, int height);
// The same on a window of one's own.
LPDIRECT3DDEVICE9 makedevice(HWND window, int width, int height);
// The back buffer's pixel as ARGB.
D3DCOLOR pixel(LPDIRECT3DDEVICE9 device, int x, int y);
// The whole back buffer read once, for tests that look at many pixels.
class Pixels {
 public:
  explicit Pixels(LPDIRECT3DDEVICE9 device);
  D3DCOLOR at(int x, int y) const;

 private:
  int width = 0;
  std::vector<uint8_t> bytes;
};
// A managed A8R8G8B8 texture of one level from ARGB pixels, rows from the top.
LPDIRECT3DTEXTURE9 maketexture(LPDIRECT3DDEVICE9 device, int width, int height, const std::vector<D3DCOLOR>& argb);
// An A8R8G8B8 render target bound as target 0 in place of the one before,
// which it binds again and lets go with the target when it goes.
class TargetInPlace {
 public:
  TargetInPlace(LPDIRECT3DDEVICE9 device, int width, int height);
  ~TargetInPlace();
  IDirect3DSurface9* surface = nullptr;

 private:
  LPDIRECT3DDEVICE9 device;
  IDirect3DTexture9* texture = nullptr;
  IDirect3DSurface9* before = nullptr;
};
// Channels within one step of 8 bits.
bool near(D3DCOLOR a, D3DCOLOR b, int tolerance = 1);
std::string hex(D3DCOLOR c);

struct PassSource {
  std::string vertex;    // GLSL without a version line
  std::string fragment;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
};
// An effect file in the build folder of techniques of one pass each; returns its path.
std::string writeeffect(const std::string& file, const std::vector<std::pair<std::string, PassSource>>& techniques,
                        const std::vector<EffectSampler>& samplers = {});
// A pass-through vertex program: clip-space positions and the first texture set.
extern const char* const clipvertex;

}  // namespace graphicstest

// A test with a device of 64 x 48 pixels on its window, released afterwards.
class DrawingTest : public ::testing::Test {
 protected:
  static constexpr int width = 64;
  static constexpr int height = 48;
  void SetUp() override;
  void TearDown() override;
  LPDIRECT3DDEVICE9 device = nullptr;
};
