#include "render/shadowbounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels added on each side for the rounding of positions read back from the
// G-buffer and of the half-pixel offsets between quads and pixel centres.
constexpr int32_t roundingmargin = 2;

}  // namespace

TZmapWindow zmapwindow(const D3DXVECTOR3 corners[8], const D3DXMATRIX& lightviewprojection, int32_t texels) {
  // A point reads texels whose centres lie within one texel of it; one more
  // for rounding.
  const float margin = 2.0f / static_cast<float>(std::max(texels, 1));
  TZmapWindow window{1e30f, 1e30f, -1e30f, -1e30f, 1e30f};
  for (int i = 0; i < 8; ++i) {
    D3DXVECTOR4 clip;
    const D3DXVECTOR4 point(corners[i], 1);
    D3DXVec4Transform(&clip, &point, &lightviewprojection);
    if (!(clip.w > 0)) return TZmapWindow{};
    const float u = clip.x / clip.w * 0.5f + 0.5f, v = 0.5f - clip.y / clip.w * 0.5f;
    window.u0 = std::min(window.u0, u);
    window.u1 = std::max(window.u1, u);
    window.v0 = std::min(window.v0, v);
    window.v1 = std::max(window.v1, v);
    // Depth grows with the distance from the light's eye plane, which is
    // least at a corner of the box.
    window.nearest = std::min(window.nearest, clip.z / clip.w);
  }
  window.nearest = std::clamp(window.nearest, 0.0f, 1.0f);
  window.u0 = std::clamp(window.u0 - margin, 0.0f, 1.0f);
  window.v0 = std::clamp(window.v0 - margin, 0.0f, 1.0f);
  window.u1 = std::clamp(window.u1 + margin, 0.0f, 1.0f);
  window.v1 = std::clamp(window.v1 + margin, 0.0f, 1.0f);
  return window;
}

TScreenRect shadowscreenrect(const D3DXMATRIX& viewprojection, const D3DXMATRIX& lightviewprojection,
                             const TZmapWindow& window, int32_t width, int32_t height) {
  const TScreenRect whole{0, 0, width, height};
  D3DXMATRIX fromlight;
  if (!D3DXMatrixInverse(&fromlight, nullptr, &lightviewprojection)) return whole;
  // The corners in the view's clip space; corner i has bit 0 for the right
  // side of the window, bit 1 for its bottom and bit 2 for the far plane.
  D3DXVECTOR4 corners[8];
  for (int corner = 0; corner < 8; ++corner) {
    // The z-map's coordinates back to the light's clip space: x from [0, 1]
    // to [-1, 1], y upward; depth from the window's nearest to the far plane.
    // Nearer points are never shadowed: the z-map holds depths of 0 or more,
    // and the shadow falls only where a point lies deeper than what it holds.
    const float u = corner & 1 ? window.u1 : window.u0;
    const float v = corner & 2 ? window.v1 : window.v0;
    const D3DXVECTOR4 clip(u * 2 - 1, 1 - v * 2, corner & 4 ? 1.0f : window.nearest, 1);
    D3DXVECTOR4 world;
    D3DXVec4Transform(&world, &clip, &fromlight);
    if (!(std::fabs(world.w) > 1e-12f)) return whole;
    world /= world.w;
    world.w = 1;
    D3DXVec4Transform(&corners[corner], &world, &viewprojection);
  }
  // The part in front of the view's near plane (clip z >= 0), where every
  // point of the G-buffer lies: its corners there and the points where its
  // edges cross the plane.
  float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
  auto add = [&](const D3DXVECTOR4& p) {
    const float x = (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (0.5f - p.y / p.w * 0.5f) * static_cast<float>(height);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  };
  for (int corner = 0; corner < 8; ++corner) {
    const D3DXVECTOR4& a = corners[corner];
    if (a.z >= 0) add(a);
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (corner & bit) continue;
      const D3DXVECTOR4& b = corners[corner | bit];
      if ((a.z >= 0) == (b.z >= 0)) continue;
      const float t = a.z / (a.z - b.z);
      add(a + (b - a) * t);
    }
  }
  if (left > right) return TScreenRect{};  // wholly behind the near plane
  auto clamped = [](float value, int32_t limit) {
    return static_cast<int32_t>(std::clamp(value, 0.0f, static_cast<float>(limit)));
  };
  TScreenRect rect;
  rect.x0 = clamped(std::floor(left) - roundingmargin, width);
  rect.y0 = clamped(std::floor(top) - roundingmargin, height);
  rect.x1 = clamped(std::ceil(right) + roundingmargin, width);
  rect.y1 = clamped(std::ceil(bottom) + roundingmargin, height);
  return rect;
}
