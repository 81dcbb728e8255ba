// The vertex of a character's skinned mesh (".smesh"): position, normal, four
// blend weights and four palette indices (bytes in Direct3D colour order),
// texture coordinates, tangent and its cross factor; 56 bytes.
#pragma once

#include <cstdint>

constexpr uint32_t skinnedvertextype = 5;
constexpr uint32_t skinnedvertexsize = 56;
// Bytes from the start of a vertex.
constexpr uint32_t skinnedweightsoffset = 24;
constexpr uint32_t skinnedindicesoffset = 28;
