// What the fuzz targets share: the small level they read scenes in, and the
// seeds of their corpus.
#pragma once

#include <string>

#include "render/meshwriter.h"
#include "world/logicmeshwriter.h"

namespace fuzzlevel {

// A floor mesh of two triangles with vertices of type 4; 16- or 32-bit indices.
CMeshWriter floormesh(uint32_t indexsize);
// A floor of two triangles and a wall of one in two groups of their own kinds.
CLogicMeshWriter groundmesh();
// The scene file that names every element the loader knows.
std::string fullscene();

// Makes a temporary game folder with level 1 (its meshes and collision meshes)
// and enters it as the working directory. Once per process.
void enterlevelfolder();

// Writes the bytes as the file at path (below the working directory), making
// its folder first.
void writefile(const std::string& path, const uint8_t* data, size_t size);

}  // namespace fuzzlevel
