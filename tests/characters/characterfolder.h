// A character folder made for a test below the data folder's characters
// (".\data\characters\<name>\") by the data builder's character step, and
// removed again when the test ends. The probe character stands 1.6 units
// tall on its root: "probe" (root), "Bip01 Spine" 1.0 above it and "Bip01
// Head" 0.6 above that, with a box body and a ball head in two groups; "walk"
// carries the root 1.0 along its front in 1 s, "idle" loops in place.
#pragma once

#include <filesystem>
#include <string>

#include "tools/characterbuilder.h"

class CharacterFolder {
 public:
  explicit CharacterFolder(const std::string& name) : name(name) {
    std::filesystem::remove_all(path());
  }
  ~CharacterFolder() { std::filesystem::remove_all(path()); }

  static databuilder::TCharacterDescription probe(const std::string& name) {
    databuilder::TCharacterDescription c;
    c.name = name;
    c.bones = {{name, "", D3DXVECTOR3(0, 0, 0)},
               {"Bip01 Spine", name, D3DXVECTOR3(0, 0, 1.0f)},
               {"Bip01 Head", "Bip01 Spine", D3DXVECTOR3(0, 0, 0.6f)}};
    databuilder::TPartDescription body;
    body.bone = "Bip01 Spine";
    body.from = D3DXVECTOR3(0, 0, 0);
    body.to = D3DXVECTOR3(0, 0, 1.4f);
    body.width = 0.4f;
    body.depth = 0.3f;
    databuilder::TPartDescription head;
    head.bone = "Bip01 Head";
    head.shape = "ball";
    head.from = D3DXVECTOR3(0, 0, 1.5f);
    head.radius = 0.1f;
    head.submesh = 1;
    c.parts = {body, head};
    c.poses["stand"];
    c.poses["bow"] = {{"Bip01 Spine", D3DXVECTOR3(1, 0, 0), -30}};
    databuilder::TAnimationDescription walk;
    walk.name = "walk";
    walk.duration = 1;
    walk.blendout = 0.2f;
    // Forward is -y in the files.
    walk.keys = {{0, "stand", D3DXVECTOR3(0, 0, 0)}, {1, "stand", D3DXVECTOR3(0, -1, 0)}};
    databuilder::TAnimationDescription idle;
    idle.name = "idle";
    idle.duration = 2;
    idle.loop = true;
    idle.blendin = 0.3f;
    idle.keys = {{0, "stand", D3DXVECTOR3(0, 0, 0)}, {1, "bow", D3DXVECTOR3(0, 0, 0)}};
    c.animations = {walk, idle};
    c.skins = {{"_standard", {D3DXVECTOR3(200, 100, 50)}},
               {"_standard_n", {D3DXVECTOR3(128, 128, 255)}},
               {"_standard_s", {D3DXVECTOR3(40, 40, 40)}}};
    return c;
  }

  // Builds the folder from the description, as the data builder writes it;
  // the errors, empty when it was made.
  std::string build(const databuilder::TCharacterDescription& c) {
    std::string errors;
    databuilder::COutputs outputs;
    databuilder::buildcharacter(c, "data/characters", &outputs, &errors);
    for (const auto& [path, file] : outputs.files)
      if (!databuilder::writefile(path, file.bytes)) errors += path + " not written\n";
    return errors;
  }
  std::string path() const { return "data/characters/" + name; }
  std::string file(const std::string& f) const { return path() + "/" + f; }

  const std::string name;
};
