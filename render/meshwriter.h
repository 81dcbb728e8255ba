// Writes render meshes in the binary mesh format that CStaticMesh reads. Used
// by the data builder and by tests to make their fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/staticmesh.h"

// Appends floats to a vertex block as little-endian bytes.
void appendfloats(std::vector<unsigned char>& bytes, std::initializer_list<float> values);

class CMeshWriter {
 public:
  uint32_t vertextype = 4;
  uint32_t vertexsize = 32;
  // vertexsize bytes per vertex.
  std::vector<unsigned char> vertices;
  std::vector<uint32_t> indices;
  // 2 or 4.
  uint32_t indexsize = 2;
  std::vector<TMeshGroup> groups;
  // Empty, or one identifier list per group.
  std::vector<std::vector<uint32_t>> palettes;

  // Triangles of the whole-mesh draw: every whole triangle of the indices.
  uint32_t trianglecount() const { return static_cast<uint32_t>(indices.size() / 3); }
  uint32_t vertexcount() const { return vertexsize ? static_cast<uint32_t>(vertices.size() / vertexsize) : 0; }

  // What makes this mesh unwritable (an index that names no vertex or does not
  // fit its index size, a partial vertex), or empty when it can be written.
  std::string check() const;
  // The file's bytes. A mesh without groups gets one group over all indices.
  std::string bytes() const;
};

// Little-endian word helpers shared by the mesh writers.
void appendword(std::string& out, uint32_t word);
