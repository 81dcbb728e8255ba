/*
 * Draws textured quads from vertices on the stack, without a vertex buffer. One way sets the
 * transforms and takes screen units from 0 to 1; the other gives its corners in clip space and
 * leaves transforms, texture and blending as the caller set them.
 */
#include "core/gameparams.h"
#include "render/device.h"
#include "render/quadvertices.h"

void drawscreenquad(LPDIRECT3DTEXTURE9 texture, bool blend, float x0, float y0, float x1, float y1) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  if (blend) {
    setrenderstateifdifferent(device, D3DRS_ALPHABLENDENABLE, TRUE);
    setrenderstateifdifferent(device, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    setrenderstateifdifferent(device, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  D3DXMATRIX identity;
  D3DXMATRIX projection = screenprojection();
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  QuadVertex vertices[4];
  screenquadvertices(x0, y0, x1, y1, vertices);
  // With null the quad uses whatever texture is already bound to stage 0.
  if (texture) device->SetTexture(0, texture);
  device->SetFVF(quadfvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(QuadVertex));
  if (blend) setrenderstateifdifferent(device, D3DRS_ALPHABLENDENABLE, FALSE);
}

void drawscreenquadfull(LPDIRECT3DTEXTURE9 texture, bool blend) { drawscreenquad(texture, blend, 0, 0, 1, 1); }

void drawclipquad() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  // Clip space is 2 units wide, so half a pixel is 1 / width: 0.00125 at 800. Its y grows upward,
  // so moving up adds py.
  float px = 1.0f / static_cast<float>(gameparams.width);
  float py = 1.0f / static_cast<float>(gameparams.height);
  const QuadVertex vertices[4] = {
      {1 - px, 1 + py, 0, 1, 0},
      {-1 - px, 1 + py, 0, 0, 0},
      {1 - px, -1 + py, 0, 1, 1},
      {-1 - px, -1 + py, 0, 0, 1},
  };
  device->SetFVF(quadfvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(QuadVertex));
}
