/*
 * Decodes a flexible vertex format code into byte offsets and counts vertices for draw calls.
 * decodefvf walks the parts in their fixed order in memory, position, normal, colours, texture
 * sets, and moves a running offset that ends as the stride. It sets valid last, so an early return
 * leaves a layout that may be partly filled and must not be used.
 */
#include "platform/d3d/vertexformat.h"

VertexLayout decodefvf(DWORD fvf) {
  VertexLayout layout;
  const DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                      D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
  if (fvf & ~known) return layout;
  DWORD position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZ) {
    layout.positionsize = 3;
  } else if (position == D3DFVF_XYZRHW) {
    layout.positionsize = 4;
    layout.pretransformed = true;
  } else {
    return layout;
  }
  int offset = layout.positionsize * 4;
  if (fvf & D3DFVF_NORMAL) {
    // A position already in pixels takes no lighting, so a normal beside it makes the code
    // invalid.
    if (layout.pretransformed) return layout;
    layout.normaloffset = offset;
    offset += 12;
  }
  if (fvf & D3DFVF_DIFFUSE) {
    layout.diffuseoffset = offset;
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    layout.specularoffset = offset;
    offset += 4;
  }
  layout.texcount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // The count field can hold up to 15, but the layout's arrays have room for 8.
  if (layout.texcount > 8) return layout;
  // Indexed by the two-bit size code of each set, from bit 16 up; code 0 means two floats.
  // Position, diffuse and one such set give offsets 0, 12 and 16 and a stride of 24.
  static const int sizes[4] = {2, 3, 4, 1};
  for (int i = 0; i < layout.texcount; ++i) {
    layout.texoffset[i] = offset;
    layout.texsize[i] = sizes[(fvf >> (16 + 2 * i)) & 3];
    offset += layout.texsize[i] * 4;
  }
  layout.stride = static_cast<UINT>(offset);
  layout.valid = true;
  return layout;
}

UINT vertexcount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    // A strip shares vertices: 4 lines take 5, and 4 triangles take 6. No primitives take none,
    // hence the test for 0.
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives ? primitives + 2 : 0;
    default: return 0;
  }
}

const char* primitivename(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return "POINTLIST";
    case D3DPT_LINELIST: return "LINELIST";
    case D3DPT_LINESTRIP: return "LINESTRIP";
    case D3DPT_TRIANGLELIST: return "TRIANGLELIST";
    case D3DPT_TRIANGLESTRIP: return "TRIANGLESTRIP";
    case D3DPT_TRIANGLEFAN: return "TRIANGLEFAN";
    default: return "UNKNOWN";
  }
}
