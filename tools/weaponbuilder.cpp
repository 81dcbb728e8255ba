// The weapons step: the meshes are made with the level mesh step into a
// folder of their own and moved to where the weapon reader looks for them.
#include "tools/weaponbuilder.h"

#include <set>

#include "core/xmlparser.h"
#include "tools/meshbuilder.h"

namespace databuilder {

namespace {

const char* const weaponsfolder = "common/weapons";

// The names of the file's weapons, each with its line.
class CWeaponNames : public CXMLParser {
 public:
  void startelement(const std::string& name, const CXMLAttributes& a) override {
    if (name == "weapon") names.push_back({a.getstring("name", "<unnamed>"), line()});
  }
  std::vector<std::pair<std::string, int>> names;
};

}  // namespace

bool buildweapons(const std::string& folder, COutputs* outputs, std::string* errors) {
  const std::string file = folder + "/weapons.xml";
  std::string bytes;
  if (!readfile(file, &bytes)) {
    *errors += file + ": cannot be read\n";
    return false;
  }
  CWeaponNames reader;
  if (!reader.parsefile(file) || !reader.error.empty()) {
    *errors += file + ": " + reader.error + "\n";
    return false;
  }
  COutputs meshes;
  TLevelMeshes made;
  if (!buildlevelmeshes(folder + "/meshes.build.xml", "weapons", &meshes, &made, errors)) return false;
  bool ok = true;
  for (const auto& [name, line] : reader.names) {
    if (made.render.count(name)) continue;
    *errors += file + ":" + std::to_string(line) + ": the weapon \"" + name + "\" has no mesh\n";
    ok = false;
  }
  if (!ok) return false;
  const std::string prefix = "weapons/meshes/";
  for (auto& [path, output] : meshes.files)
    outputs->add(std::string(weaponsfolder) + "/" + path.substr(prefix.size()), std::move(output.bytes));
  outputs->add(std::string(weaponsfolder) + "/weapons.xml", std::move(bytes));
  return true;
}

}  // namespace databuilder
