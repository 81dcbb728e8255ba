/*
 * Turns a mesh description into mesh files. The XML reader calls startelement, which picks a shape
 * function by the element's name and hands the finished mesh to writerender or writelogic; these
 * check it, turn it into bytes, read the bytes back and then write the file. The shape functions
 * only compute geometry and touch no files. A bad element adds to the caller's error text and sets
 * ok to false, which nothing sets back.
 */
#include "tools/meshbuilder.h"

#include <cmath>

#include "app/xmlparser.h"
#include "render/staticmesh.h"
#include "tools/datafiles.h"
#include "world/logicmesh.h"

namespace databuilder {

namespace {

// Eight floats of 4 bytes give the 32 set as vertexsize in rendermesh; a field added here has to
// change that size and the vertex type too.
void addvertex(CMeshWriter& w, const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v) {
  appendfloats(w.vertices, {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

CMeshWriter rendermesh() {
  CMeshWriter w;
  w.vertextype = 4;
  w.vertexsize = 32;
  w.indexsize = 2;
  return w;
}

// The description's readers hand each element to the step that makes it.
class CMeshDescription : public CXMLParser {
 public:
  CMeshDescription(const std::string& folder, std::string* errors) : folder(folder), errors(errors) {}

  void startelement(const std::string& element, const CXMLAttributes& a) override {
    const std::string name = a.getstring("name", "");
    // The root element carries no mesh name, so it must leave before the name test.
    if (element == "meshes") return;
    if (name.empty()) {
      fail(element + " without a name");
      return;
    }
    if (element == "box") {
      D3DXVECTOR3 size = a.getvector3("size");
      writerender(name, boxmesh(size, a.getvector3("center"), a.getfloat("uvscale", 1)));
    } else if (element == "sphere") {
      writerender(name, spheremesh(a.getfloat("radius", 1), a.getint("rings", 8), a.getint("segments", 12)));
    } else if (element == "logicplane") {
      writelogic(name, logicplane(a.getvector3("center"), a.getfloat("length", 1), a.getfloat("width", 1),
                                  static_cast<uint32_t>(a.getint("kind", 1)), a.getint("divisions", 1)));
    } else {
      fail("unknown element " + element);
    }
  }

  bool ok = true;

 private:
  void fail(const std::string& why) {
    *errors += why + "\n";
    ok = false;
  }
  // A failed step returns at once, so no file is written for a mesh that fails its check or does
  // not read back with the same vertex and index counts.
  void writerender(const std::string& name, const CMeshWriter& mesh) {
    const std::string problem = mesh.check();
    if (!problem.empty()) return fail("mesh " + name + ": " + problem);
    const std::string bytes = mesh.bytes();
    CStaticMesh back;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!back.readdata(source) || back.vertexcount() != mesh.vertexcount() ||
        back.indexcount() != mesh.indices.size())
      return fail("mesh " + name + " does not read back: " + back.error);
    if (!writeifchanged(folder + "/meshes/" + name + ".mesh", bytes)) fail("mesh " + name + " not written");
  }
  void writelogic(const std::string& name, const CLogicMeshWriter& mesh) {
    const std::string problem = mesh.check();
    if (!problem.empty()) return fail("collision mesh " + name + ": " + problem);
    const std::string bytes = mesh.bytes();
    TLogicMesh back;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!back.read(source) || back.indices.size() != mesh.indices.size() || back.groups.size() != mesh.groups.size())
      return fail("collision mesh " + name + " does not read back: " + back.error);
    if (!writeifchanged(folder + "/logicmeshes/" + name + ".lmesh", bytes))
      fail("collision mesh " + name + " not written");
  }

  std::string folder;
  std::string* errors;
};

}  // namespace

CMeshWriter boxmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale) {
  CMeshWriter w = rendermesh();
  const D3DXVECTOR3 half = size * 0.5f;
  // Each face: its outward normal and two axes with u x v = n.
  const D3DXVECTOR3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const D3DXVECTOR3 &n = f[0], &u = f[1], &v = f[2];
    // Each axis has one non-zero part, so this gives the half extent along it. For size (2, 4, 6)
    // the +x face has its middle 1 from the centre, du = (0, 0, -3) and dv = (0, 2, 0), and at
    // uvscale 0.5 it spans 3 by 2 texture repeats.
    auto scaled = [&](const D3DXVECTOR3& axis) {
      return D3DXVECTOR3(axis.x * half.x, axis.y * half.y, axis.z * half.z);
    };
    const D3DXVECTOR3 middle = center + scaled(n), du = scaled(u), dv = scaled(v);
    // Texture repeats once per 1 / uvscale units.
    const float ul = 2 * D3DXVec3Length(&du) * uvscale, vl = 2 * D3DXVec3Length(&dv) * uvscale;
    // Faces share no vertices, since a corner needs the normal of its own face: base runs from 0
    // to 20 in fours, for 24 vertices in all.
    uint16_t base = static_cast<uint16_t>(w.vertexcount());
    addvertex(w, middle - du - dv, n, 0, vl);
    addvertex(w, middle + du - dv, n, ul, vl);
    addvertex(w, middle + du + dv, n, ul, 0);
    addvertex(w, middle - du + dv, n, 0, 0);
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) w.indices.push_back(base + i);
  }
  return w;
}

CMeshWriter spheremesh(float radius, int rings, int segments) {
  CMeshWriter w = rendermesh();
  rings = rings < 2 ? 2 : rings;
  segments = segments < 3 ? 3 : segments;
  const float pi = 3.14159265f;
  for (int r = 0; r <= rings; ++r) {
    float polar = pi * r / rings;
    // One column more than there are segments: the last stands on the first but has u = 1, so the
    // texture does not run backwards in the last segment.
    for (int s = 0; s <= segments; ++s) {
      float azimuth = 2 * pi * s / segments;
      D3DXVECTOR3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
      addvertex(w, n * radius, n, float(s) / segments, float(r) / rings);
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // a is on the upper ring and b right below it. With 12 segments a row is 13 vertices, so r =
      // 1, s = 2 gives a = 15 and b = 28.
      uint32_t a = r * row + s, b = a + row;
      // Outward: from the upper ring down, then along the azimuth. The rings
      // at the poles are single points, so each of their quads is one triangle.
      if (r + 1 < static_cast<uint32_t>(rings))
        for (uint32_t i : {a, b, b + 1}) w.indices.push_back(i);
      if (r > 0)
        for (uint32_t i : {a, b + 1, a + 1}) w.indices.push_back(i);
    }
  return w;
}

CLogicMeshWriter logicplane(const D3DXVECTOR3& center, float length, float width, uint32_t kind, int divisions) {
  CLogicMeshWriter w;
  divisions = divisions < 1 ? 1 : divisions;
  const int n = divisions + 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      w.vertices.push_back({D3DXVECTOR3(center.x - length / 2 + length * i / divisions, center.y,
                                        center.z - width / 2 + width * j / divisions),
                            D3DXVECTOR3(0, 1, 0)});
  for (int j = 0; j < divisions; ++j)
    for (int i = 0; i < divisions; ++i) {
      // a and b lie along x, c and d one row further in z. With divisions 4, n is 5 and the square
      // i = 1, j = 2 has corners 11, 12, 16, 17. The numbers fit 16 bits up to divisions 255,
      // which gives 65536 vertices.
      uint16_t a = static_cast<uint16_t>(j * n + i), b = static_cast<uint16_t>(a + 1),
               c = static_cast<uint16_t>(a + n), d = static_cast<uint16_t>(c + 1);
      // (P1 - P0) x (P2 - P1) points up.
      for (uint16_t k : {a, c, d, a, d, b}) w.indices.push_back(k);
    }
  w.groups.push_back({0, static_cast<uint32_t>(w.indices.size()), kind});
  return w;
}

bool buildlevelmeshes(const std::string& description, const std::string& levelfolder, std::string* errors) {
  CMeshDescription reader(levelfolder, errors);
  if (!reader.parsefile(description)) {
    *errors += description + ": " + reader.error + "\n";
    return false;
  }
  // A successful parse says only that the XML could be read; whether the meshes were made is held
  // in ok.
  return reader.ok;
}

}  // namespace databuilder
