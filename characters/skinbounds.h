// Bounds of a skinned mesh in any pose: the box of the bind-pose vertices
// that each bone moves, so that a pose's bounds follow from its bones alone.
// The shader places each vertex at the weighted sum of its bones' placements,
// which lies within the hull of those bones' placed boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx_math.h"

class CStaticMesh;

// The bind-pose box (centre and half extents) of the vertices a bone moves.
struct TBoneBox {
  uint32_t bone = 0;  // the skeleton's bone id
  D3DXVECTOR3 centre{0, 0, 0};
  D3DXVECTOR3 half{0, 0, 0};
};

struct TSkinBoxes {
  // False when the mesh is not a skinned mesh or a vertex names a palette
  // entry its group lacks (such a vertex follows whatever bone the shader
  // finds there, so no bound holds).
  bool usable = false;
  std::vector<TBoneBox> boxes;
  // The largest sum of a vertex's weights; below or above 1 a vertex is
  // drawn nearer to or farther from the model's origin than its bones place it.
  float maxweight = 1;
  bool weightsaddtoone = true;
};

// The boxes of every bone that moves a drawn vertex of the mesh.
TSkinBoxes skinboxes(const CStaticMesh& mesh);

// A bone's placement in the shader's terms: x' = rotation * x + translation.
struct TBonePlacement {
  float rotation[3][3];
  D3DXVECTOR3 translation;
};

// The model-space box (low and high corners) that holds every vertex of the
// mesh when bone b is placed by placements[b]; false when the boxes are not
// usable or a bone has no placement.
bool posedbounds(const TSkinBoxes& skin, const std::vector<TBonePlacement>& placements, D3DXVECTOR3* low,
                 D3DXVECTOR3* high);
