#include "core/angles.h"

#include <cmath>

namespace {

constexpr float pi = 3.1415927f;
constexpr float twopi = 6.2831855f;
// Below this the turns are taken off one by one, exactly as the game always
// has; above it a remainder comes first (subtracting 2 pi from a large float
// may not change it at all).
constexpr float largeangle = 1024.0f;

float dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

float vectortoyaw(const D3DXVECTOR3& v) { return std::atan2(v.x, v.z); }

D3DXVECTOR3 yawtovector(float a) { return D3DXVECTOR3(std::sin(a), 0, std::cos(a)); }

float wrapangle(float a) {
  if (!std::isfinite(a)) return 0;
  if (std::fabs(a) > largeangle) a = std::fmod(a, twopi);
  while (a > pi) a -= twopi;
  while (a < -pi) a += twopi;
  return a;
}

void vectortoyawpitch(const D3DXVECTOR3& v, float& yaw, float& pitch) {
  yaw = std::atan2(v.x, v.z);
  pitch = std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z));
}

D3DXVECTOR3 yawpitchtovector(float yaw, float pitch) {
  return D3DXVECTOR3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

float anglebetween(const D3DXVECTOR3& u, const D3DXVECTOR3& v) {
  float lengths = std::sqrt(dot(u, u)) * std::sqrt(dot(v, v));
  if (lengths == 0) return 0;
  float c = dot(u, v) / lengths;
  if (!std::isfinite(c)) return 0;
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return std::acos(c);
}
