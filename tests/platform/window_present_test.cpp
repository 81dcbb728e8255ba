// How the back buffer reaches the window: what the window shows after Present
// is the back buffer, top row first, drawn straight into it at the same size
// and scaled into a window of another; and programs that read their pixel's
// position see rows from the top on the back buffer as on any target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/testing/graphics_readback.h"
#include "tests/platform/graphicstest.h"

using graphicstest::hex;
using graphicstest::near;

namespace {

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};

constexpr D3DCOLOR red = D3DCOLOR_XRGB(0xff, 0, 0);
constexpr D3DCOLOR green = D3DCOLOR_XRGB(0, 0xff, 0);
constexpr D3DCOLOR blue = D3DCOLOR_XRGB(0, 0, 0xff);

// A shown window in the screen's bottom-right corner, away from the windows
// that other tests show at the top left.
HWND shownwindow(int width, int height) {
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "window present tests";
  RegisterClassExA(&wc);
  HWND made = CreateWindowExA(0, "window present tests", "window present tests", WS_POPUP, 1280 - 8 - width,
                              1024 - 8 - height, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (made) ShowWindow(made, SW_SHOWDEFAULT);
  return made;
}

// Red, a green band over the top third (a clear of a rectangle) and a blue
// quad on the left half below it (a draw in pixels of the back buffer).
void drawpicture(LPDIRECT3DDEVICE9 device, int width, int height) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, red, 1, 0);
  const D3DRECT band{0, 0, width, height / 3};
  device->Clear(1, &band, D3DCLEAR_TARGET, green, 1, 0);
  const float x1 = width / 2.0f - 0.5f, y0 = height / 3.0f - 0.5f, y1 = height - 0.5f;
  const ScreenVertex quad[4] = {
      {-0.5f, y0, 0.5f, 1, blue}, {x1, y0, 0.5f, 1, blue}, {-0.5f, y1, 0.5f, 1, blue}, {x1, y1, 0.5f, 1, blue}};
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

D3DCOLOR at(const ImageLevel& l, int x, int y) {
  const uint8_t* p = &l.bytes[(static_cast<size_t>(y) * l.width + x) * 4];
  return D3DCOLOR_XRGB(p[2], p[1], p[0]);
}

}  // namespace

TEST(WindowPresent, TheWindowShowsTheBackBufferTopRowFirstAtItsOwnSizeAndScaledToAnother) {
  if (!std::getenv("DISPLAY")) GTEST_FAIL() << "drawing tests need a display: run them under xvfb-run";
  struct Case {
    int windowwidth, windowheight, width, height;
  };
  const Case cases[] = {{72, 54, 72, 54}, {144, 108, 72, 54}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " in a window of " +
                             std::to_string(c.windowwidth) + " x " + std::to_string(c.windowheight);
    HWND window = shownwindow(c.windowwidth, c.windowheight);
    LPDIRECT3DDEVICE9 device = graphicstest::makedevice(window, c.width, c.height);
    ASSERT_NE(device, nullptr);
    ImageData back, shown;
    // Another test's window may cover this one for a moment: the picture is
    // presented again until the display shows it whole.
    for (int attempt = 0; attempt < 3; ++attempt) {
      drawpicture(device, c.width, c.height);
      ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
      ASSERT_TRUE(testing_readbackbuffer(device, &back)) << what;
      ASSERT_TRUE(testing_readwindow(window, &shown)) << what;
      if (at(shown.levels[0], 1, 1) == green) break;
    }
    const ImageLevel &b = back.levels[0], &s = shown.levels[0];
    ASSERT_EQ(s.width, c.windowwidth);
    ASSERT_EQ(s.height, c.windowheight);
    EXPECT_EQ(at(b, 1, 1), green) << what << ": the back buffer's top row first";
    EXPECT_EQ(at(b, 1, c.height - 2), blue) << what;
    EXPECT_EQ(at(b, c.width - 2, c.height - 2), red) << what;
    // Each pixel of the window shows the back buffer's pixel under it; where
    // the picture is scaled, away from the edges of its areas.
    int wrong = 0, compared = 0;
    for (int y = 0; y < c.windowheight; ++y)
      for (int x = 0; x < c.windowwidth; ++x) {
        const int bx = x * c.width / c.windowwidth, by = y * c.height / c.windowheight;
        bool inside = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(bx + dx, 0, c.width - 1), ny = std::clamp(by + dy, 0, c.height - 1);
            if (at(b, nx, ny) != at(b, bx, by)) inside = false;
          }
        if (!inside && c.width != c.windowwidth) continue;
        ++compared;
        if (!near(at(s, x, y), at(b, bx, by))) {
          if (wrong == 0) ADD_FAILURE() << what << ": at " << x << ", " << y << " the window shows " << hex(at(s, x, y))
                                        << " and the back buffer " << hex(at(b, bx, by));
          ++wrong;
        }
      }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(compared, c.windowwidth * c.windowheight / 2) << what;
    device->Release();
    DestroyWindow(window);
  }
}

TEST_F(DrawingTest, AProgramThatReadsItsPixelsPositionSeesRowsFromTheTopOnEveryTarget) {
  const char* const position = R"(
layout(location = 0) out vec4 color;
void main()
{
  color = vec4(gl_FragCoord.x / 64.0, gl_FragCoord.y / 48.0, 0.0, 1.0);
}
)";
  std::string path = graphicstest::writeeffect(
      "fragcoord.fxo",
      {{"Position", {graphicstest::clipvertex, position, {{D3DRS_CULLMODE, D3DCULL_NONE}, {D3DRS_ZENABLE, FALSE}}}}});
  LPD3DXEFFECT effect = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr), D3D_OK);
  struct ClipVertex {
    float x, y, z, u, v;
  };
  const ClipVertex quad[4] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
  auto draw = [&] {
    effect->SetTechnique("Position");
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ClipVertex)), D3D_OK);
    effect->EndPass();
    effect->End();
  };
  auto expected = [](int x, int y) {
    return D3DCOLOR_XRGB(std::lround((x + 0.5f) / 64 * 255), std::lround((y + 0.5f) / 48 * 255), 0);
  };
  draw();
  graphicstest::Pixels pixels(device);
  std::vector<float> rgba;
  {
    graphicstest::TargetInPlace target(device, width, height);
    ASSERT_NE(target.surface, nullptr);
    draw();
    ASSERT_TRUE(testing_readsurface(target.surface, &rgba, nullptr, nullptr));
  }
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float* t = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const D3DCOLOR ontarget = D3DCOLOR_XRGB(std::lround(t[0] * 255), std::lround(t[1] * 255), 0);
      if (!near(pixels.at(x, y), expected(x, y)) || !near(ontarget, expected(x, y))) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "pixels whose position reads otherwise than its row from the top; at the top left "
                      << hex(pixels.at(0, 0)) << " on the back buffer";
  effect->Release();
}
