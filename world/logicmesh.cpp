/*
 * Loads a collision mesh from a data source and accepts it only when its groups and indices stay
 * inside the loaded arrays. Reading goes strictly front to back: header, size check, groups,
 * vertices, indices, then the range checks. Failures go through refuse, which empties the mesh and
 * keeps the reason, so a failed read leaves no half-loaded data.
 */
#include "world/logicmesh.h"

#include <cstring>

#include "render/meshframe.h"

TLogicMesh::TLogicMesh() { std::memset(header, 0, sizeof(header)); }

void TLogicMesh::release() {
  std::memset(header, 0, sizeof(header));
  groups.clear();
  vertices.clear();
  indices.clear();
}

bool TLogicMesh::refuse(const std::string& reason) {
  release();
  error = reason;
  return false;
}

bool TLogicMesh::read(CDataProvider& source) {
  release();
  error.clear();
  if (!source.isopen()) return refuse("the source is not open");
  CMeshFrameReader frame(source);
  for (uint32_t& w : header) w = frame.word();
  if (header[HW_MAGIC] != MESHFRAME_MAGIC) return refuse("not a collision mesh: bad magic word");
  if (header[HW_VERSION] != MESHFRAME_COLLISIONVERSION)
    return refuse("unknown collision mesh version " + std::to_string(header[HW_VERSION]));
  if (header[HW_END] != MESHFRAME_END) return refuse("bad header end word");
  for (const std::string& e : {meshframe_checkblock("group", header[HW_GROUPS], sizeof(TLogicGroup)),
                               meshframe_checkblock("vertex", header[HW_VERTICES], sizeof(TLogicVertex)),
                               meshframe_checkblock("index", header[HW_INDICES], 2)})
    if (!e.empty()) return refuse(e);
  // The group table, the vertex and index blocks and the separators between.
  const uint64_t blocks = static_cast<uint64_t>(header[HW_GROUPS]) * 12 + 4 +
                          static_cast<uint64_t>(header[HW_VERTICES]) * sizeof(TLogicVertex) + 4 +
                          static_cast<uint64_t>(header[HW_INDICES]) * 2;
  // Tested before the resizes, so that a damaged count cannot claim memory for data the source
  // does not have. With 2 groups, 4 vertices and 6 indices, blocks is 24 + 4 + 96 + 4 + 12 = 140
  // bytes; the last separator is left out because it may be missing.
  if (!frame.holds(blocks)) return refuse(MESHFRAME_ENDSEARLY);

  groups.resize(header[HW_GROUPS]);
  for (TLogicGroup& g : groups) {
    g.first = frame.word();
    g.count = frame.word();
    g.kind = frame.word();
  }
  frame.word();  // separator
  vertices.resize(header[HW_VERTICES]);
  frame.block(vertices.data(), vertices.size() * sizeof(TLogicVertex));
  frame.word();  // separator
  indices.resize(header[HW_INDICES]);
  frame.block(indices.data(), indices.size() * 2);
  if (frame.ranshort()) return refuse(MESHFRAME_ENDSEARLY);
  frame.word();  // separator: a file may end without it

  // The sum is taken in 64 bits: first 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits and
  // could pass.
  for (size_t g = 0; g < groups.size(); ++g)
    if (static_cast<uint64_t>(groups[g].first) + groups[g].count > indices.size())
      return refuse("group " + std::to_string(g) + " reaches past the " + std::to_string(indices.size()) +
                    " indices");
  // TLogicObj looks up vertices through these indices without a check of its own.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size())
      return refuse("index " + std::to_string(i) + " names vertex " + std::to_string(indices[i]) + " of " +
                    std::to_string(vertices.size()));
  return true;
}
