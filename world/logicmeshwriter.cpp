/*
 * Turns groups, vertices and indices into the byte string that TLogicMesh reads. check applies the
 * same range rules as the reader; bytes does not call it, so call check first and write only when
 * it returns an empty string.
 */
#include "world/logicmeshwriter.h"

#include "render/meshframe.h"
#include "render/meshwriter.h"

std::string CLogicMeshWriter::check() const {
  for (uint16_t i : indices)
    if (i >= vertices.size()) return "index " + std::to_string(i) + " names no vertex";
  for (const TLogicGroup& g : groups)
    if (static_cast<uint64_t>(g.first) + g.count > indices.size()) return "a group reaches past the indices";
  return std::string();
}

std::string CLogicMeshWriter::bytes() const {
  std::string out;
  // Words not set here or below stay zero, since the initialiser clears the rest of the array.
  uint32_t words[TLogicMesh::HW_COUNT] = {MESHFRAME_MAGIC, MESHFRAME_COLLISIONVERSION};
  words[TLogicMesh::HW_VERTICES] = static_cast<uint32_t>(vertices.size());
  words[TLogicMesh::HW_INDICES] = static_cast<uint32_t>(indices.size());
  words[TLogicMesh::HW_GROUPS] = static_cast<uint32_t>(groups.size());
  words[TLogicMesh::HW_END] = MESHFRAME_END;
  for (uint32_t w : words) appendword(out, w);
  for (const TLogicGroup& g : groups) {
    appendword(out, g.first);
    appendword(out, g.count);
    appendword(out, g.kind);
  }
  appendword(out, MESHFRAME_END);
  std::vector<unsigned char> floats;
  for (const TLogicVertex& v : vertices)
    appendfloats(floats, {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
  out.append(reinterpret_cast<const char*>(floats.data()), floats.size());
  appendword(out, MESHFRAME_END);
  // Low byte first, whatever the machine: 0x0102 is written as 02 01.
  for (uint16_t i : indices) {
    out.push_back(static_cast<char>(i & 0xff));
    out.push_back(static_cast<char>(i >> 8));
  }
  appendword(out, MESHFRAME_END);
  return out;
}
