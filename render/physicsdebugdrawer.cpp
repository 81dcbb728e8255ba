// The physics debug lines: the library's colours turned into device colours
// and each line handed to the device's line helper.
#include "render/physicsdebugdrawer.h"

#include <cmath>
#include <cstdio>

#include "render/device.h"

namespace {

// (-trunc(c)) modulo 256, worked out in floating point so that no value is
// ever converted to an integer out of its range.
uint32_t colorbyte(btScalar c) {
  const double truncated = std::trunc(static_cast<double>(c));
  if (!std::isfinite(truncated)) return 0;
  double byte = std::fmod(-truncated, 256.0);
  if (byte < 0) byte += 256.0;
  return static_cast<uint32_t>(byte);
}

D3DXVECTOR3 point(const btVector3& v) { return D3DXVECTOR3(v.x(), v.y(), v.z()); }

}  // namespace

D3DCOLOR DXDebugDrawer::convertcolor(const btVector3& color) {
  return D3DCOLOR_ARGB(255, colorbyte(color.x()), colorbyte(color.y()), colorbyte(color.z()));
}

void DXDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                             const btVector3& toColor) {
  drawline(point(from), point(to), convertcolor(fromColor), convertcolor(toColor));
}

void DXDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
  const D3DCOLOR converted = convertcolor(color);
  drawline(point(from), point(to), converted, converted);
}

void DXDebugDrawer::reportErrorWarning(const char* text) { std::printf("%s\n", text); }
