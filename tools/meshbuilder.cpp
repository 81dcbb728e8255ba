#include "tools/meshbuilder.h"

#include "render/staticmesh.h"
#include "tools/description.h"
#include "tools/meshshapes.h"
#include "world/logicmesh.h"

namespace databuilder {

namespace {

constexpr float big = 10000;

class CMeshDescription : public CDescriptionReader {
 public:
  CMeshDescription(const std::string& path, const std::string& folder, COutputs* outputs, TLevelMeshes* made)
      : CDescriptionReader(path), folder(folder), outputs(outputs), made(made) {}

  void startelement(const std::string& element, const CXMLAttributes& a) override {
    if (element == "meshes") {
      allowonly(element, a, {});
      return;
    }
    const std::string name = a.getstring("name", "");
    const D3DXVECTOR3 center = vector3(a, "center", D3DXVECTOR3(0, 0, 0));
    if (element == "box" || element == "ramp" || element == "stairs") {
      allowonly(element, a, {"name", "size", "center", "uvscale", "steps"});
      const D3DXVECTOR3 size = extent(a);
      const float uv = uvscale(a);
      if (element != "stairs" && a.count("steps")) fault("<" + element + "> has no attribute \"steps\"");
      if (element == "box") render(element, name, boxmesh(size, center, uv));
      else if (element == "ramp") render(element, name, rampmesh(size, center, uv));
      else render(element, name, stairsmesh(size, integer(a, "steps", 4, 1, 100), center, uv));
    } else if (element == "cylinder") {
      allowonly(element, a, {"name", "radius", "height", "segments", "center", "uvscale"});
      render(element, name,
             cylindermesh(number(a, "radius", 1, 0.001f, big), number(a, "height", 1, 0.001f, big),
                          integer(a, "segments", 16, 3, 256), center, uvscale(a)));
    } else if (element == "sphere" || element == "skysphere") {
      allowonly(element, a, {"name", "radius", "rings", "segments"});
      render(element, name,
             spheremesh(number(a, "radius", 1, 0.001f, big), integer(a, "rings", 8, 2, 128),
                        integer(a, "segments", 12, 3, 256), element == "skysphere"));
    } else if (element == "logicplane") {
      allowonly(element, a, {"name", "center", "length", "width", "kind", "divisions"});
      logic(element, name,
            logicplane(center, number(a, "length", 1, 0.001f, big), number(a, "width", 1, 0.001f, big), kind(a),
                       integer(a, "divisions", 1, 1, 100)));
    } else if (element == "logicramp") {
      allowonly(element, a, {"name", "size", "center", "kind", "divisions"});
      logic(element, name, logicramp(extent(a), center, kind(a), integer(a, "divisions", 1, 1, 100)));
    } else {
      fault("unknown shape <" + element + ">");
    }
  }

 private:
  D3DXVECTOR3 extent(const CXMLAttributes& a) {
    if (!a.count("size")) fault("a shape without a size");
    const D3DXVECTOR3 size = vector3(a, "size", D3DXVECTOR3(1, 1, 1));
    if (size.x <= 0 || size.y < 0 || size.z <= 0 || size.x > big || size.y > big || size.z > big)
      fault("size=\"" + a.getstring("size", "") + "\" must be positive (the height may be 0 for a flat ramp)");
    return size;
  }
  float uvscale(const CXMLAttributes& a) { return number(a, "uvscale", 1, 0.0001f, 100); }
  uint32_t kind(const CXMLAttributes& a) { return static_cast<uint32_t>(integer(a, "kind", 1, 0, 31)); }

  bool named(const std::string& element, const std::string& name, std::set<std::string>& names) {
    if (name.empty()) {
      fault("<" + element + "> without a name");
      return false;
    }
    if (!names.insert(name).second) {
      fault("the mesh \"" + name + "\" is described twice");
      return false;
    }
    return true;
  }

  void render(const std::string& element, const std::string& name, const CMeshWriter& mesh) {
    if (!named(element, name, made->render)) return;
    const std::string problem = mesh.check();
    if (!problem.empty()) return fault("mesh " + name + ": " + problem);
    const std::string bytes = mesh.bytes();
    CStaticMesh back;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!back.readdata(source) || back.vertexcount() != mesh.vertexcount() ||
        back.indexcount() != mesh.indices.size())
      return fault("mesh " + name + " does not read back: " + back.error);
    outputs->add(folder + "/meshes/" + name + ".mesh", bytes);
  }

  void logic(const std::string& element, const std::string& name, const CLogicMeshWriter& mesh) {
    if (!named(element, name, made->logic)) return;
    const std::string problem = mesh.check();
    if (!problem.empty()) return fault("collision mesh " + name + ": " + problem);
    const std::string bytes = mesh.bytes();
    TLogicMesh back;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!back.read(source) || back.indices != mesh.indices || back.groups.size() != mesh.groups.size() ||
        back.vertices.size() != mesh.vertices.size())
      return fault("collision mesh " + name + " does not read back: " + back.error);
    outputs->add(folder + "/logicmeshes/" + name + ".lmesh", bytes);
  }

  std::string folder;
  COutputs* outputs;
  TLevelMeshes* made;
};

}  // namespace

bool buildlevelmeshes(const std::string& description, const std::string& levelfolder, COutputs* outputs,
                      TLevelMeshes* made, std::string* errors) {
  CMeshDescription reader(description, levelfolder, outputs, made);
  const bool ok = reader.read();
  *errors += reader.faults;
  return ok;
}

}  // namespace databuilder
