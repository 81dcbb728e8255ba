// The skinned mesh file of a character (".smesh"): its core mesh in the binary
// mesh frame, one group and one bone palette per submesh, 56-byte vertices
// with four blend weights and four palette indices each.
#include <cal3d/coremesh.h>
#include <cal3d/coresubmesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "characters/charactercoremodel.h"
#include "characters/skinnedvertex.h"
#include "render/meshframe.h"

namespace {

// Indices are written as 16-bit values, which reach vertices 0 to 65535, so all submeshes together
// may hold exactly this many vertices and no more.
constexpr uint32_t maxvertices = 65536;

// Appends w low byte first, whatever the byte order of the machine: 0x00010203 goes out as 03 02
// 01 00.
void word(std::vector<unsigned char>& out, uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(w >> (8 * i)));
}

void floats(std::vector<unsigned char>& out, std::initializer_list<float> values) {
  for (float f : values) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    word(out, w);
  }
}

// Four bytes in Direct3D colour order: the shader reads them back as b0..b3.
void colourbytes(std::vector<unsigned char>& out, const unsigned char b[4]) {
  // A Direct3D colour lies in memory as blue, green, red, alpha, while the shader sees red first,
  // so b[0] has to be the third byte written.
  out.push_back(b[2]);
  out.push_back(b[1]);
  out.push_back(b[0]);
  out.push_back(b[3]);
}

// Truncates instead of rounding, so the bytes of a normalised vertex tend to fall short of 255 and
// the caller can top up the first one. The negated test also catches NaN, which must not reach the
// cast.
unsigned char weightbyte(float weight) {
  float scaled = weight * 255.0f;
  if (!(scaled > 0)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<unsigned char>(scaled);
}

}  // namespace

// Checks the whole mesh before writing a byte, then appends header, groups, vertices, indices and
// palettes in that order. A failure returns an empty vector with the reason in error, if one was
// passed; success clears error.
std::vector<unsigned char> CCharacterCoreModel::buildSkinnedMesh(CalCoreMesh* mesh, std::string* error) {
  std::vector<unsigned char> out;
  if (!mesh) {
    if (error) *error = "there is no core mesh";
    return out;
  }
  std::vector<CalCoreSubmesh*>& submeshes = mesh->getVectorCoreSubmesh();
  uint64_t faces = 0, vertices = 0;
  // Indices are checked per submesh because they are later shifted by the vertices of the
  // submeshes before it: one out of range would silently point into a neighbour.
  for (CalCoreSubmesh* s : submeshes) {
    for (const CalCoreSubmesh::Face& f : s->getVectorFace())
      for (CalIndex v : f.vertexId)
        if (v < 0 || v >= s->getVertexCount()) {
          if (error) *error = "a face names vertex " + std::to_string(v) + " of a submesh of " +
                              std::to_string(s->getVertexCount());
          return out;
        }
    faces += s->getFaceCount();
    vertices += s->getVertexCount();
  }
  if (vertices > maxvertices) {
    if (error) *error = std::to_string(vertices) + " vertices are more than 16-bit indices reach";
    return out;
  }

  const uint32_t header[] = {MESHFRAME_MAGIC, MESHFRAME_RENDERVERSION, static_cast<uint32_t>(faces),
                             static_cast<uint32_t>(vertices), skinnedvertextype, 0, skinnedvertexsize,
                             static_cast<uint32_t>(3 * faces), 2, static_cast<uint32_t>(submeshes.size()),
                             MESHFRAME_END};
  for (uint32_t w : header) word(out, w);
  // Each group is a first index and an index count, three indices per face: submeshes of 10 and 4
  // faces give (0, 30) and (30, 12).
  uint32_t first = 0;
  for (CalCoreSubmesh* s : submeshes) {
    word(out, first);
    word(out, 3 * static_cast<uint32_t>(s->getFaceCount()));
    first += 3 * static_cast<uint32_t>(s->getFaceCount());
  }
  word(out, MESHFRAME_END);

  // Every bone that influences a vertex of the submesh, fifth influences
  // and beyond included, in ascending order.
  std::vector<std::vector<uint32_t>> palettes;
  for (CalCoreSubmesh* s : submeshes) {
    // The set removes duplicates and sorts, and the binary search below relies on that order.
    // Influences of bones 7, 2 and 7 give the palette 2, 7, so a vertex names bone 7 as entry 1.
    std::set<int> bones;
    for (const CalCoreSubmesh::Vertex& v : s->getVectorVertex())
      for (const CalCoreSubmesh::Influence& i : v.vectorInfluence) bones.insert(i.boneId);
    palettes.emplace_back(bones.begin(), bones.end());
  }

  for (size_t m = 0; m < submeshes.size(); ++m) {
    CalCoreSubmesh* s = submeshes[m];
    const std::vector<uint32_t>& palette = palettes[m];
    // Tangents need texture coordinates of map 0; without them the defaults stand.
    bool mapped = !s->getVectorVectorTextureCoordinate().empty() && s->enableTangents(0, true);
    for (int v = 0; v < s->getVertexCount(); ++v) {
      const CalCoreSubmesh::Vertex& vertex = s->getVectorVertex()[static_cast<size_t>(v)];
      floats(out, {vertex.position.x, vertex.position.y, vertex.position.z});
      floats(out, {vertex.normal.x, vertex.normal.y, vertex.normal.z});

      unsigned char weights[4] = {0, 0, 0, 0}, indices[4] = {0, 0, 0, 0};
      // The first four influences are kept in their stored order. The weight of those dropped ends
      // up in the first byte through the top-up below.
      size_t n = std::min<size_t>(vertex.vectorInfluence.size(), 4);
      unsigned sum = 0;
      for (size_t i = 0; i < n; ++i) {
        const CalCoreSubmesh::Influence& influence = vertex.vectorInfluence[i];
        weights[i] = weightbyte(influence.weight);
        // The search finds its bone because the palette was gathered from these same influences.
        auto at = std::lower_bound(palette.begin(), palette.end(), static_cast<uint32_t>(influence.boneId));
        indices[i] = static_cast<unsigned char>(at - palette.begin());
        sum += weights[i];
      }
      // The bytes sum to 255: the rest goes to the first weight (a vertex
      // without influences follows palette entry 0 entirely).
      if (n == 0 || sum != 255) weights[0] = static_cast<unsigned char>(weights[0] + (255 - sum));
      colourbytes(out, weights);
      colourbytes(out, indices);

      // Defaults for a vertex without coordinates or a usable tangent: the layout is fixed, so
      // these fields are written regardless.
      float u = 0, tv = 0, tx = 1, ty = 0, tz = 0, cross = 1;
      if (!s->getVectorVectorTextureCoordinate().empty()) {
        const auto& coordinates = s->getVectorVectorTextureCoordinate()[0];
        if (static_cast<size_t>(v) < coordinates.size()) {
          u = coordinates[static_cast<size_t>(v)].u;
          tv = coordinates[static_cast<size_t>(v)].v;
        }
      }
      if (mapped && !s->getVectorVectorTangentSpace().empty()) {
        const auto& tangents = s->getVectorVectorTangentSpace()[0];
        if (static_cast<size_t>(v) < tangents.size()) {
          const CalCoreSubmesh::TangentSpace& t = tangents[static_cast<size_t>(v)];
          // Texture coordinates that do not span a face give no tangent.
          if (std::isfinite(t.tangent.x) && std::isfinite(t.tangent.y) && std::isfinite(t.tangent.z) &&
              std::isfinite(t.crossFactor) && t.tangent.length() > 1e-6f) {
            tx = t.tangent.x;
            ty = t.tangent.y;
            tz = t.tangent.z;
            cross = t.crossFactor;
          }
        }
      }
      // These six floats complete the vertex: 12 + 12 + 4 + 4 + 24 = 56 bytes, the size given in
      // the header.
      floats(out, {u, tv, tx, ty, tz, cross});
    }
  }
  word(out, MESHFRAME_END);

  uint32_t offset = 0;
  for (CalCoreSubmesh* s : submeshes) {
    for (const CalCoreSubmesh::Face& f : s->getVectorFace())
      for (CalIndex v : f.vertexId) {
        // Vertex 5 of a submesh that follows one of 100 vertices becomes 105. The vertex limit
        // checked above keeps the sum within 16 bits.
        uint16_t index = static_cast<uint16_t>(static_cast<uint32_t>(v) + offset);
        out.push_back(static_cast<unsigned char>(index & 0xFF));
        out.push_back(static_cast<unsigned char>(index >> 8));
      }
    offset += static_cast<uint32_t>(s->getVertexCount());
  }
  word(out, MESHFRAME_PALETTE);
  // Palettes follow the order of the groups, each as a count and its bone ids, so that a vertex's
  // index bytes count into the palette of its own submesh.
  for (const std::vector<uint32_t>& palette : palettes) {
    word(out, static_cast<uint32_t>(palette.size()));
    for (uint32_t bone : palette) word(out, bone);
  }
  word(out, MESHFRAME_END);
  if (error) error->clear();
  return out;
}
