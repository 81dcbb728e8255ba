// The scene loader's render list: one item per listed object, with the pair
// of techniques that draws it, sorted so that technique switches and
// vertex-stream binds are as few as possible.
#include <algorithm>
#include <functional>

#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/renderitem.h"
#include "world/scenemanager.h"
#include "world/techniquepairs.h"

namespace {

TRenderItem makeitem(TGameObj* object, const TTechniquePair& pair) {
  TRenderItem item;
  TMeshInstance* instance = object->getmesh();
  item.mesh = instance ? instance->mesh : nullptr;
  if (instance && !instance->materials.empty()) item.material = instance->materials.front();
  item.gbuffertechnique = pair.gbuffer;
  item.compositetechnique = pair.composite;
  item.object = object;
  return item;
}

}  // namespace

void CGameWorld::buildrenderlist() {
  std::vector<TRenderItem>& list = scene->renderlist;
  list.clear();
  for (TGameObj* object : staticobjects) list.push_back(makeitem(object, statictechniques(*object)));
  for (ControllableObject* object : controllables) list.push_back(makeitem(object, controllabletechniques(*object)));
  std::stable_sort(list.begin(), list.end(), [](const TRenderItem& a, const TRenderItem& b) {
    if (a.gbuffertechnique != b.gbuffertechnique) return a.gbuffertechnique < b.gbuffertechnique;
    return std::less<const CStaticMesh*>()(a.mesh, b.mesh);
  });
}
