// Drawing the render list, once for the G-buffer pass and once for the
// composite pass of every frame.
#include "cameras/cameramanager.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/scenemanager.h"

void CSceneManager::render(bool gbuffer) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!effect || !camera) return;
  std::string& current = gbuffer ? currentgbuffertechnique : currentcompositetechnique;
  UINT passes = 0;
  for (const TRenderItem& item : renderlist) {
    TGameObj* object = item.object;
    const D3DXVECTOR3& p = object->position;
    // Skipping comes before any technique or mesh change, so the current name and lastmesh still
    // describe the last object drawn.
    if (!object->isvisible() || !camera->issphereinfrustum(p.x, p.y, p.z, object->radius)) continue;
    const std::string& technique = gbuffer ? item.gbuffertechnique : item.compositetechnique;
    if (technique != current) {
      // A Begin stays open across neighbouring items of one technique, and passes keeps its count
      // for them. An empty name means none is open yet, so there is nothing to end.
      if (!current.empty()) effect->End();
      effect->SetTechnique(technique.c_str());
      current = technique;
      passes = 0;
      effect->Begin(&passes, 0);
    }
    bool setupstreams = item.mesh != lastmesh;
    if (setupstreams) lastmesh = item.mesh;
    for (UINT pass = 0; pass < passes; ++pass) {
      effect->BeginPass(pass);
      object->draw(setupstreams);
      effect->EndPass();
    }
  }
  if (!current.empty()) effect->End();
  // With the names and the mesh forgotten, the next call starts with no technique open and binds
  // the first drawn mesh again.
  currentgbuffertechnique.clear();
  currentcompositetechnique.clear();
  lastmesh = nullptr;
}
