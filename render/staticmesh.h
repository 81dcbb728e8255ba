// A render mesh read from the binary mesh format (".mesh", ".smesh" and the
// particle batch mesh built in memory), with its draw calls and the physics
// triangle mesh made from it.
//
// Header words (44 bytes): magic, version 2, triangle count, vertex count,
// vertex type, reserved, vertex size, index count, index size (2: 16-bit, 4:
// 32-bit), group count, end magic. Then the group table, a separator, the
// vertex block, a separator, the index block, and while the next word is the
// palette mark, one bone-palette section (per group a count and that many
// bone identifiers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct3d9.h"
#include "render/dataprovider.h"
#include "render/meshframe.h"

class btTriangleIndexVertexArray;

// A triangle list starting at first, with count / 3 triangles.
struct TMeshGroup {
  uint32_t first = 0;
  uint32_t count = 0;
};

// Vertex format code of a vertex type of the frame; 0 for an unknown type.
DWORD meshvertexformat(uint32_t vertextype);
// Bytes a vertex of that type needs at least; 0 for an unknown type.
uint32_t meshvertexbytes(uint32_t vertextype);

class CStaticMesh {
 public:
  enum headerword {
    HW_MAGIC,
    HW_VERSION,
    HW_TRIANGLES,
    HW_VERTICES,
    HW_VERTEXTYPE,
    HW_RESERVED,
    HW_VERTEXSIZE,
    HW_INDICES,
    HW_INDEXSIZE,
    HW_GROUPS,
    HW_END,
    HW_COUNT
  };

  CStaticMesh();
  ~CStaticMesh();
  CStaticMesh(const CStaticMesh&) = delete;
  CStaticMesh& operator=(const CStaticMesh&) = delete;

  // Fills the mesh from the source and makes its device buffers with the given
  // usage and pool. Without a device the mesh keeps its data and no buffers.
  // False (with the reason in error) leaves an empty mesh.
  bool read(CDataProvider& source, DWORD usage, D3DPOOL pool);
  // The data half of read: header, groups, vertex and index blocks, palettes,
  // all checked so that no draw and no physics mesh reads outside them.
  bool readdata(CDataProvider& source);

  void draw();
  void drawnostream();
  void drawtriangles(uint32_t n);
  void drawgroup(size_t group);
  void drawgroupnostream(size_t group);

  // The bone identifiers of a group; empty when the file has no palettes or
  // the group does not exist.
  const std::vector<uint32_t>& getpalette(size_t group) const;

  // A new triangle array over the mesh's own vertex and index data (owned by
  // the caller; the mesh must outlive it). Null, with the reason in error, when
  // the mesh has no triangles or its vertices cannot hold a position.
  btTriangleIndexVertexArray* makephysicsmesh();

  void release();

  uint32_t trianglecount() const { return header[HW_TRIANGLES]; }
  uint32_t vertexcount() const { return header[HW_VERTICES]; }
  uint32_t vertexsize() const { return header[HW_VERTEXSIZE]; }
  uint32_t indexcount() const { return header[HW_INDICES]; }
  uint32_t indexsize() const { return header[HW_INDEXSIZE]; }
  // The triangles the index data can hold of the header's triangle count.
  uint32_t drawabletriangles() const;
  // Vertex index i of the index data (16- or 32-bit as the header says).
  uint32_t index(size_t i) const;

  IDirect3DVertexBuffer9* vertexbuffer;
  IDirect3DIndexBuffer9* indexbuffer;
  DWORD vertexformat;
  uint32_t header[HW_COUNT];
  std::vector<TMeshGroup> groups;
  std::vector<std::vector<uint32_t>> palettes;
  // Processor-side copies of the blocks: the physics shapes read them, and the
  // device buffers are write-only.
  std::vector<unsigned char> vertexdata;
  std::vector<unsigned char> indexdata;
  // Why the last read or physics mesh failed.
  std::string error;

 private:
  bool refuse(const std::string& reason);
  bool checkindices();
  bool readpalettes(CMeshFrameReader& frame);
  void drawrange(bool bindstream, uint32_t start, uint32_t triangles);
};
