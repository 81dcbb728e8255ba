/*
 * Turns a mesh byte stream into checked arrays and answers questions about them. readdata empties
 * the mesh, reads and tests the header, fills the groups, vertices and indices, and takes the
 * palettes last. Each failure goes through refuse, which empties the mesh again and keeps the
 * reason. The size accessors read the header array, so it must be filled and tested before the
 * blocks are sized, and the index bytes must be in place before checkindices runs. Group draws
 * rely on these range checks instead of repeating them.
 */
#include "render/staticmesh.h"

#include <cstring>

namespace {

struct TVertexType {
  DWORD format;
  uint32_t bytes;
};

// Vertex types 1 to 6 of the frame.
constexpr TVertexType vertextypes[] = {
    {0x002, 12}, {0x102, 20}, {0x202, 28}, {0x112, 32}, {0x802D2, 56}, {0x200312, 56},
};

const std::vector<uint32_t> nopalette;

}  // namespace

DWORD meshvertexformat(uint32_t vertextype) {
  if (vertextype < 1 || vertextype > 6) return 0;
  return vertextypes[vertextype - 1].format;
}

uint32_t meshvertexbytes(uint32_t vertextype) {
  if (vertextype < 1 || vertextype > 6) return 0;
  return vertextypes[vertextype - 1].bytes;
}

// The null pointers matter as much as the zeroed header: readdata and the destructor both start
// with release, which calls Release on any pointer that is not null.
CStaticMesh::CStaticMesh() : vertexbuffer(nullptr), indexbuffer(nullptr), vertexformat(0) {
  std::memset(header, 0, sizeof(header));
}

CStaticMesh::~CStaticMesh() { release(); }

// release does not touch error, so the reason stored after it survives. The false result lets a
// caller refuse and leave in one statement.
bool CStaticMesh::refuse(const std::string& reason) {
  release();
  error = reason;
  return false;
}

bool CStaticMesh::readdata(CDataProvider& source) {
  release();
  error.clear();
  if (!source.isopen()) return refuse("the source is not open");

  CMeshFrameReader frame(source);
  for (uint32_t& w : header) w = frame.word();
  if (header[HW_MAGIC] != MESHFRAME_MAGIC) return refuse("not a mesh: bad magic word");
  if (header[HW_VERSION] != MESHFRAME_RENDERVERSION)
    return refuse("unknown mesh version " + std::to_string(header[HW_VERSION]));
  if (header[HW_END] != MESHFRAME_END) return refuse("bad header end word");
  if (indexsize() != 2 && indexsize() != 4)
    return refuse("index size " + std::to_string(indexsize()) + " is neither 2 nor 4");
  uint32_t needed = meshvertexbytes(header[HW_VERTEXTYPE]);
  // Larger vertices are accepted: type 4 needs 32 bytes, so a size of 40 passes and 28 is refused.
  if (vertexsize() < needed)
    return refuse("vertex size " + std::to_string(vertexsize()) + " is too small for vertex type " +
                  std::to_string(header[HW_VERTEXTYPE]));
  for (const std::string& e : {meshframe_checkblock("group", header[HW_GROUPS], sizeof(TMeshGroup)),
                               meshframe_checkblock("vertex", vertexcount(), vertexsize()),
                               meshframe_checkblock("index", indexcount(), indexsize())})
    if (!e.empty()) return refuse(e);
  // The group table, the vertex and index blocks and their two separators.
  const uint64_t blocks = static_cast<uint64_t>(header[HW_GROUPS]) * 8 + 4 +
                          static_cast<uint64_t>(vertexcount()) * vertexsize() + 4 +
                          static_cast<uint64_t>(indexcount()) * indexsize();
  // Tested before any resize, so huge counts are refused and not allocated for. One group, 3
  // vertices of 32 bytes and 3 indices of 2 bytes need 8 + 4 + 96 + 4 + 6 = 118 bytes. Palettes
  // are not in this sum; readpalettes tests them itself.
  if (!frame.holds(blocks)) return refuse(MESHFRAME_ENDSEARLY);

  groups.resize(header[HW_GROUPS]);
  for (TMeshGroup& g : groups) {
    g.first = frame.word();
    g.count = frame.word();
  }
  frame.word();  // separator
  vertexformat = meshvertexformat(header[HW_VERTEXTYPE]);
  vertexdata.resize(static_cast<size_t>(vertexcount()) * vertexsize());
  frame.block(vertexdata.data(), vertexdata.size());
  frame.word();  // separator
  indexdata.resize(static_cast<size_t>(indexcount()) * indexsize());
  frame.block(indexdata.data(), indexdata.size());
  if (frame.ranshort()) return refuse(MESHFRAME_ENDSEARLY);

  // The sum is made in 64 bits because first 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits
  // and pass.
  for (size_t g = 0; g < groups.size(); ++g)
    if (static_cast<uint64_t>(groups[g].first) + groups[g].count > indexcount())
      return refuse("group " + std::to_string(g) + " reaches past the " +
                    std::to_string(indexcount()) + " indices");
  if (!checkindices()) return false;
  return readpalettes(frame);
}

bool CStaticMesh::checkindices() {
  for (size_t i = 0; i < indexcount(); ++i)
    if (index(i) >= vertexcount())
      return refuse("index " + std::to_string(i) + " names vertex " + std::to_string(index(i)) +
                    " of " + std::to_string(vertexcount()));
  return true;
}

// Takes one word per turn and stops at the first that is not the palette mark; with no section,
// palettes stays empty. Each count is multiplied in 64 bits before its list is sized, since
// 0x40000000 * 4 would wrap to 0.
bool CStaticMesh::readpalettes(CMeshFrameReader& frame) {
  // A second section overwrites the lists of the first.
  while (frame.word() == MESHFRAME_PALETTE) {
    palettes.assign(groups.size(), std::vector<uint32_t>());
    for (size_t g = 0; g < groups.size(); ++g) {
      uint32_t n = frame.word();
      if (static_cast<uint64_t>(n) * 4 > frame.remaining())
        return refuse("the palette of group " + std::to_string(g) + " promises " +
                      std::to_string(n) + " bones, more than the data holds");
      palettes[g].resize(n);
      for (uint32_t& bone : palettes[g]) bone = frame.word();
    }
  }
  return true;
}

// Copies the bytes out because a byte array promises no alignment for wider integers. The caller
// keeps i below indexcount. Index 3 lies at byte 6 in 16-bit data and at byte 12 in 32-bit data.
uint32_t CStaticMesh::index(size_t i) const {
  if (indexsize() == 2) {
    uint16_t v;
    std::memcpy(&v, &indexdata[i * 2], 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, &indexdata[i * 4], 4);
  return v;
}

// Takes the smaller of the two counts. With 20 bytes of 16-bit indices there are 10 indices, so 3
// whole triangles, even if the header says 5. After release the size is 0, the divisor is 4 and
// the result is 0.
uint32_t CStaticMesh::drawabletriangles() const {
  uint32_t held = static_cast<uint32_t>(indexdata.size() / (indexsize() == 2 ? 2 : 4) / 3);
  return trianglecount() < held ? trianglecount() : held;
}

const std::vector<uint32_t>& CStaticMesh::getpalette(size_t group) const {
  return group < palettes.size() ? palettes[group] : nopalette;
}
