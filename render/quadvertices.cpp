/*
 * Works out the corners of a textured screen rectangle and the matrix that projects them, and
 * spares the device render state calls that would change nothing.
 */
#include "render/quadvertices.h"

#include "core/gameparams.h"

void screenquadvertices(float x0, float y0, float x1, float y1, QuadVertex out[4]) {
  // At a width of 800 the shift is 0.5 / 800 = 0.000625 of the screen.
  float hx = 0.5f / static_cast<float>(gameparams.width);
  float hy = 0.5f / static_cast<float>(gameparams.height);
  out[0] = QuadVertex{x1 - hx, y0 - hy, 0, 1, 0};
  out[1] = QuadVertex{x0 - hx, y0 - hy, 0, 0, 0};
  out[2] = QuadVertex{x1 - hx, y1 - hy, 0, 1, 1};
  out[3] = QuadVertex{x0 - hx, y1 - hy, 0, 0, 1};
}

D3DXMATRIX screenprojection() {
  D3DXMATRIX m;
  D3DXMatrixOrthoOffCenterRH(&m, 0, 1, 1, 0, -1, 1);
  return m;
}

void setrenderstateifdifferent(LPDIRECT3DDEVICE9 device, D3DRENDERSTATETYPE state, DWORD value) {
  DWORD current = 0;
  if (FAILED(device->GetRenderState(state, &current)) || current != value) device->SetRenderState(state, value);
}
