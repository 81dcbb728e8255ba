/*
 * Draws single coloured lines and hands the camera matrices to the Direct3D device; without a
 * device both functions do nothing.
 */
#include "render/device.h"

namespace {

struct LineVertex {
  float x, y, z;
  D3DCOLOR color;
};
// linefvf and the stride given to the draw call need a vertex without padding: 3 * 4 + 4 = 16
// bytes.
static_assert(sizeof(LineVertex) == 16, "position and diffuse colour");

constexpr DWORD linefvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

}  // namespace

void drawline(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DCOLOR fromColor, D3DCOLOR toColor) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  const LineVertex vertices[2] = {{from.x, from.y, from.z, fromColor}, {to.x, to.y, to.z, toColor}};
  device->SetFVF(linefvf);
  // The vertices come straight from this local array. The call leaves stream 0 unset, so a later
  // draw without its own stream, such as drawnostream, needs it bound again.
  device->DrawPrimitiveUP(D3DPT_LINELIST, 1, vertices, sizeof(LineVertex));
}

void setcameratransforms(const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  D3DXMATRIX identity;
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetTransform(D3DTS_WORLD, &identity);
}
