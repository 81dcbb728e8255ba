// The screen rectangle of the shadow pass holds every pixel whose point the
// light camera's z-map window can shadow, for views from behind, above and
// beside the light; the z-map window holds the caster's box.
#include <gtest/gtest.h>

#include <random>

#include "render/shadowbounds.h"

namespace {

constexpr int32_t width = 320, height = 240;
constexpr float fov = 1.2217305f;  // the game's 70 degrees

D3DXMATRIX viewprojection(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float nearplane, float farplane) {
  D3DXMATRIX view, projection, both;
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovRH(&projection, fov, 4.0f / 3, nearplane, farplane);
  D3DXMatrixMultiply(&both, &view, &projection);
  return both;
}

// The shadow-map camera's way: six units above the heroine, looking down.
D3DXMATRIX lightabove(const D3DXVECTOR3& heroine) {
  return viewprojection(heroine + D3DXVECTOR3(-0.2f, 6, -0.2f), heroine, 0.3f, 125);
}

struct Case {
  const char* name;
  D3DXVECTOR3 eye, at;
  TZmapWindow window;
};

// Points of the window's part of the light frustum, from the near plane to
// the far, that the view shows on its screen: each pixel they land on must
// lie in the rectangle.
TEST(ShadowBounds, EveryPixelThatTheWindowCanShadowLiesInTheRectangle) {
  const D3DXMATRIX light = lightabove(D3DXVECTOR3(0, 0, 0));
  D3DXMATRIX fromlight;
  D3DXMatrixInverse(&fromlight, nullptr, &light);
  const TZmapWindow whole, heroine{0.45f, 0.42f, 0.55f, 0.55f, 0.93f}, corner{0.0f, 0.0f, 0.1f, 0.1f, 0.9f};
  const Case cases[] = {
      {"low behind her, whole map", {0, 0.2f, -4.8f}, {0, 1, 0}, whole},
      {"low behind her, her window", {0, 0.2f, -4.8f}, {0, 1, 0}, heroine},
      {"above behind her, her window", {0, 5, -6}, {0, 0, 0}, heroine},
      {"above behind her, a corner", {0, 5, -6}, {0, 0, 0}, corner},
      {"beside the light, looking across", {8, 6, 0}, {-8, 5, 0}, heroine},
      {"inside the light frustum, looking up", {0, 2, 0}, {0, 8, 1}, whole},
  };
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0, 1);
  int smaller = 0;
  for (const Case& c : cases) {
    const D3DXMATRIX view = viewprojection(c.eye, c.at, 0.3f, 125);
    const TScreenRect rect = shadowscreenrect(view, light, c.window, width, height);
    if (rect.x1 - rect.x0 < width || rect.y1 - rect.y0 < height) ++smaller;
    int seen = 0;
    for (int i = 0; i < 20000; ++i) {
      const float u = c.window.u0 + (c.window.u1 - c.window.u0) * unit(random);
      const float v = c.window.v0 + (c.window.v1 - c.window.v0) * unit(random);
      // Depth spread so that points near the light and far below both come up.
      const float z = c.window.nearest + (1 - c.window.nearest) * (1 - std::pow(unit(random), 3.0f));
      D3DXVECTOR4 clip(u * 2 - 1, 1 - v * 2, z, 1), world, shown;
      D3DXVec4Transform(&world, &clip, &fromlight);
      world /= world.w;
      world.w = 1;
      D3DXVec4Transform(&shown, &world, &view);
      if (shown.z < 0 || shown.z > shown.w) continue;  // outside the view's depth range
      const float x = (shown.x / shown.w * 0.5f + 0.5f) * width, y = (0.5f - shown.y / shown.w * 0.5f) * height;
      if (x < 0 || x >= width || y < 0 || y >= height) continue;
      ++seen;
      const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
      ASSERT_TRUE(px >= rect.x0 && px < rect.x1 && py >= rect.y0 && py < rect.y1)
          << c.name << ": pixel " << px << ", " << py << " outside " << rect.x0 << ", " << rect.y0 << " - "
          << rect.x1 << ", " << rect.y1;
    }
    EXPECT_GT(seen, 50) << c.name << ": the case shows too little of the light frustum to prove anything";
  }
  EXPECT_GE(smaller, 3) << "the rectangles should leave out part of the screen in most of these views";
}

TEST(ShadowBounds, ALightFrustumWhollyBehindTheViewGivesNoPixels) {
  const D3DXMATRIX light = lightabove(D3DXVECTOR3(0, 0, 0));
  // Far beyond the light, looking away from it.
  const D3DXMATRIX view = viewprojection(D3DXVECTOR3(0, 0, 300), D3DXVECTOR3(0, 0, 400), 0.3f, 125);
  EXPECT_TRUE(shadowscreenrect(view, light, TZmapWindow{}, width, height).empty());
}

TEST(ShadowBounds, TheZMapWindowHoldsTheCastersBoxWithAMarginOfTexels) {
  const D3DXMATRIX light = lightabove(D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = D3DXVECTOR3(i & 1 ? 0.35f : -0.35f, i & 2 ? 1.9f : 0, i & 4 ? 0.2f : -0.2f);
  const TZmapWindow window = zmapwindow(corners, light, 512);
  for (const D3DXVECTOR3& c : corners) {
    D3DXVECTOR3 s;
    D3DXVec3TransformCoord(&s, &c, &light);
    const float u = s.x * 0.5f + 0.5f, v = 0.5f - s.y * 0.5f;
    EXPECT_GE(u - window.u0, 1.0f / 512);
    EXPECT_GE(window.u1 - u, 1.0f / 512);
    EXPECT_GE(v - window.v0, 1.0f / 512);
    EXPECT_GE(window.v1 - v, 1.0f / 512);
  }
  EXPECT_LT(window.u1 - window.u0, 0.3f) << "a heroine-sized box takes a small part of the map";
  // No point of the box lies nearer the light than the window's depth.
  for (const D3DXVECTOR3& c : corners) {
    D3DXVECTOR3 s;
    D3DXVec3TransformCoord(&s, &c, &light);
    EXPECT_GE(s.z, window.nearest);
  }
  EXPECT_GT(window.nearest, 0.9f) << "her head is four units below the light";
  // A box that reaches above the light's eye: the whole map.
  corners[7] = D3DXVECTOR3(0, 20, 0);
  const TZmapWindow all = zmapwindow(corners, light, 512);
  EXPECT_EQ(all.u0, 0);
  EXPECT_EQ(all.v0, 0);
  EXPECT_EQ(all.u1, 1);
  EXPECT_EQ(all.v1, 1);
  EXPECT_EQ(all.nearest, 0);
}

}  // namespace
