/*
 * Sorts a name into a kind once, then looks the entity up through the camera manager at each
 * locate call.
 */
#include "cameras/pointtarget.h"

#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"
#include "world/entidad3d.h"

TPointTarget TPointTarget::named(const std::string& who) {
  TPointTarget t;
  t.name = who;
  // Only the whole word matches here, so "player2" is an OBJECT, while "minion_3" matches by its
  // first six letters.
  if (who == "player") t.kind = PLAYER;
  else if (who.compare(0, 6, "minion") == 0) t.kind = MINION;
  else t.kind = OBJECT;
  return t;
}

bool TPointTarget::locate(D3DXVECTOR3* position) const {
  CameraManager& cameras = CameraManager::getinstance();
  const CEntidad3D* entity = nullptr;
  switch (kind) {
    case PLAYER:
      entity = &cameras.heroine().getentity();
      break;
    case MINION:
      entity = cameras.findminion(name);
      break;
    case OBJECT:
      entity = cameras.findobject(name);
      break;
  }
  // position is left untouched on failure.
  if (!entity) return false;
  *position = entity->position;
  return true;
}
