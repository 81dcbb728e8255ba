// Where each part of a vertex lies, from its flexible vertex format code.
#pragma once

#include "platform/direct3d9.h"

struct VertexLayout {
  bool valid = false;
  bool pretransformed = false;  // D3DFVF_XYZRHW: four floats in pixels of the target
  UINT stride = 0;              // bytes of one vertex
  int positionsize = 3;         // floats
  int normaloffset = -1;        // bytes from the start of a vertex; -1 when absent
  int diffuseoffset = -1;
  int specularoffset = -1;
  int texcount = 0;
  int texoffset[8] = {};
  int texsize[8] = {};  // floats of each texture set
};

// Invalid for codes without a position or with bits we do not know.
VertexLayout decodefvf(DWORD fvf);

// Vertices a primitive count takes; 0 for an unknown type.
UINT vertexcount(D3DPRIMITIVETYPE type, UINT primitives);
const char* primitivename(D3DPRIMITIVETYPE type);
