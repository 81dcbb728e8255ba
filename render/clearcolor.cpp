/*
 * Packs a float colour and an alpha byte into a D3DCOLOR, dropping fractions: 0.5 becomes 127.
 */
#include "render/clearcolor.h"

namespace {

DWORD tobyte(float c) {
  if (!(c > 0)) return 0;  // also NaN
  if (c >= 1) return 255;
  return static_cast<DWORD>(c * 255);
}

}  // namespace

D3DCOLOR clearcolor(DWORD alpha, const D3DXVECTOR3& rgb) {
  return D3DCOLOR_ARGB(alpha, tobyte(rgb.x), tobyte(rgb.y), tobyte(rgb.z));
}
