// What the screen-quad helpers share: the vertex of a quad (position and one
// texture set, vertex format 0x102), the corners of a screen rectangle with
// the half-pixel offset, the projection of screen units, and state changes
// that are made only when the state differs.
#pragma once

#include "platform/d3dx.h"

struct QuadVertex {
  float x, y, z;
  float u, v;
};
static_assert(sizeof(QuadVertex) == 20, "position and one texture set");

constexpr DWORD quadfvf = D3DFVF_XYZ | D3DFVF_TEX1;

// In strip order: top right, top left, bottom right, bottom left, each moved
// by half a pixel of the window's size.
void screenquadvertices(float x0, float y0, float x1, float y1, QuadVertex out[4]);
// Screen units to clip space: x 0..1 to the right, y 0..1 downward.
D3DXMATRIX screenprojection();
void setrenderstateifdifferent(LPDIRECT3DDEVICE9 device, D3DRENDERSTATETYPE state, DWORD value);
