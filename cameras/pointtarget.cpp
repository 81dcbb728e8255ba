#include "cameras/pointtarget.h"

#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"
#include "world/entidad3d.h"

TPointTarget TPointTarget::named(const std::string& who) {
  TPointTarget t;
  t.name = who;
  if (who == "player") t.kind = PLAYER;
  else if (who.compare(0, 6, "minion") == 0) t.kind = MINION;
  else t.kind = OBJECT;
  return t;
}

bool TPointTarget::locate(D3DXVECTOR3* position) const {
  const TCameraFeeds& feeds = CameraManager::getinstance().feeds;
  const CEntidad3D* entity = nullptr;
  switch (kind) {
    case PLAYER:
      entity = feeds.heroine ? &feeds.heroine->getentity() : nullptr;
      break;
    case MINION:
      entity = feeds.findminion ? feeds.findminion(name) : nullptr;
      break;
    case OBJECT:
      entity = feeds.findobject ? feeds.findobject(name) : nullptr;
      break;
  }
  if (!entity) return false;
  *position = entity->position;
  return true;
}
