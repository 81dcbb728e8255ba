/*
 * Builds one level's outputs: makes its meshes, checks its XML files and scripts against each
 * other, and copies the folder. The order carries data: the mesh steps fill meshes, which the
 * scene check gets through facts, and that check fills summary, whose lights and functions the
 * next checks take. The radii come last, as they work on the copied scene and the collected
 * outputs.
 */
#include "tools/levelbuilder.h"

#include "tools/lightscheck.h"
#include "tools/meshbuilder.h"
#include "tools/particlescheck.h"
#include "tools/sceneradii.h"
#include "tools/scenecheck.h"
#include "tools/scriptcheck.h"

namespace databuilder {

bool buildlevel(const std::string& content, int level, const std::set<std::string>& textures, COutputs* outputs,
                std::string* errors) {
  const std::string name = "level" + std::to_string(level);
  const std::string folder = content + "/" + name;
  TLevelMeshes meshes;
  bool ok = true;
  // The meshes every level has, then the level's own.
  if (exists(content + "/meshes.build.xml"))
    ok = buildlevelmeshes(content + "/meshes.build.xml", name, outputs, &meshes, errors);
  // The call stands left of "&& ok" here and below, so a step still runs and reports its errors
  // after an earlier one has failed.
  if (exists(folder + "/meshes.build.xml"))
    ok = buildlevelmeshes(folder + "/meshes.build.xml", name, outputs, &meshes, errors) && ok;
  TSceneFacts facts{meshes.render, meshes.logic, textures};
  TSceneSummary summary;
  ok = checkscene(folder + "/scene.xml", facts, &summary, errors) && ok;
  ok = checklights(folder + "/lights.xml", summary.lights, errors) && ok;
  if (exists(content + "/particles.xml"))
    ok = checkscenemodels(folder + "/scene.xml", content + "/particles.xml", errors) && ok;
  ok = checkscripts({content + "/scripts", folder + "/scripts"}, folder + "/scene.xml", summary.functions, errors) && ok;
  // The scripts every level has go beside the level's own.
  if (exists(content + "/scripts")) ok = copyfolder(content + "/scripts", name + "/scripts", outputs, errors) && ok;
  ok = copyfolder(folder, name, outputs, errors) && ok;
  // The scene as written, with every object's bounding radius from its mesh.
  auto scene = outputs->files.find(name + "/scene.xml");
  if (scene != outputs->files.end()) scene->second.bytes = withobjectradii(scene->second.bytes, name, *outputs);
  return ok;
}

}  // namespace databuilder
