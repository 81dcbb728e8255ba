/*
 * Reduces a skinned mesh to one box per bone, then bounds a pose by placing those boxes instead of
 * its vertices. skinboxes does the slow walk over indices and weights, and its result can be
 * reused for every pose. posedbounds costs only a few sums per bone. usable links the two: it is
 * set at the very end, so a walk that stops early leaves boxes that posedbounds refuses.
 */
#include "characters/skinbounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "characters/skinnedvertex.h"
#include "render/staticmesh.h"

TSkinBoxes skinboxes(const CStaticMesh& mesh) {
  TSkinBoxes skin;
  const uint32_t stride = mesh.vertexsize();
  const size_t vertices = mesh.vertexcount();
  if (mesh.header[CStaticMesh::HW_VERTEXTYPE] != skinnedvertextype || stride < skinnedindicesoffset + 4 ||
      mesh.vertexdata.size() < vertices * stride)
    return skin;
  struct Extent {
    // Starts inside out, so the first vertex sets both corners.
    D3DXVECTOR3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  };
  std::map<uint32_t, Extent> extents;
  for (size_t g = 0; g < mesh.groups.size(); ++g) {
    // Index bytes mean something only within their group: with the palette {4, 7, 9}, byte 2 is
    // bone 9.
    const std::vector<uint32_t>& palette = mesh.getpalette(g);
    const TMeshGroup& group = mesh.groups[g];
    for (size_t i = group.first; i < static_cast<size_t>(group.first) + group.count && i < mesh.indexcount(); ++i) {
      const uint32_t v = mesh.index(i);
      if (v >= vertices) continue;  // the draw does not reach it either
      const unsigned char* vertex = mesh.vertexdata.data() + static_cast<size_t>(v) * stride;
      float position[3];
      std::memcpy(position, vertex, sizeof position);
      const unsigned char* weights = vertex + skinnedweightsoffset;
      const unsigned char* indices = vertex + skinnedindicesoffset;
      unsigned sum = 0;
      for (int k = 0; k < 4; ++k) {
        // An unused slot moves nothing, and its index byte may lie outside the palette.
        if (weights[k] == 0) continue;
        sum += weights[k];
        if (indices[k] >= palette.size()) return TSkinBoxes{};
        Extent& e = extents[palette[indices[k]]];
        for (int c = 0; c < 3; ++c) {
          e.low[c] = std::min(e.low[c], position[c]);
          e.high[c] = std::max(e.high[c], position[c]);
        }
      }
      // Weights are bytes, with 255 for 1. A sum of 254 clears the flag, but maxweight stays at
      // its starting 1.
      if (sum != 255) skin.weightsaddtoone = false;
      skin.maxweight = std::max(skin.maxweight, static_cast<float>(sum) / 255.0f);
    }
  }
  for (const auto& [bone, e] : extents) {
    TBoneBox box;
    box.bone = bone;
    box.centre = (e.low + e.high) * 0.5f;
    box.half = (e.high - e.low) * 0.5f;
    skin.boxes.push_back(box);
  }
  skin.usable = true;
  return skin;
}

bool posedbounds(const TSkinBoxes& skin, const std::vector<TBonePlacement>& placements, D3DXVECTOR3* low,
                 D3DXVECTOR3* high) {
  if (!skin.usable) return false;
  D3DXVECTOR3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (const TBoneBox& box : skin.boxes) {
    if (box.bone >= placements.size()) return false;
    const TBonePlacement& p = placements[box.bone];
    // The placed box's bounds: its placed centre, and half extents through
    // the rotation's absolute values, which holds for any linear part.
    for (int r = 0; r < 3; ++r) {
      // With translation 5, rotation row (0,-1,0), centre (1,2,0) and half (1,3,0), the centre
      // lands at 3 with reach 3, so this axis spans 0 to 6.
      float centre = p.translation[r], reach = 0;
      for (int c = 0; c < 3; ++c) {
        centre += p.rotation[r][c] * box.centre[c];
        reach += std::fabs(p.rotation[r][c]) * box.half[c];
      }
      lo[r] = std::min(lo[r], centre - reach);
      hi[r] = std::max(hi[r], centre + reach);
    }
  }
  // Without boxes the corners are still inside out and bound nothing.
  if (skin.boxes.empty()) return false;
  if (!skin.weightsaddtoone) {
    // A vertex at w times a point of the hull, for w from 0 to the largest sum.
    for (int r = 0; r < 3; ++r) {
      // For 2 to 4 with maxweight 1.1, the products are 2.2 and 4.4, and the range widens to 0 to
      // 4.4.
      const float a = lo[r] * skin.maxweight, b = hi[r] * skin.maxweight;
      lo[r] = std::min({lo[r], a, b, 0.0f});
      hi[r] = std::max({hi[r], a, b, 0.0f});
    }
  }
  *low = lo;
  *high = hi;
  return true;
}
