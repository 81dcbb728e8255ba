/*
 * Forwards the cameras' questions to the player object at each call and keeps no copy of the
 * answers, so the heroine pointer must be valid for as long as this object is used.
 */
#include "cameras/heroinesubject.h"

#include "characters/player.h"
#include "world/logictriangle.h"

const CEntidad3D& HeroineSubject::getentity() const { return *heroine; }

D3DXQUATERNION HeroineSubject::getorientation() const {
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &heroine->orientation);
  return q;
}

std::string HeroineSubject::getstate() const { return heroine->getstate(); }

D3DXVECTOR3 HeroineSubject::getgroundnormal() const {
  // Both the controller and its ground may be null; either one missing gives world up.
  aic_player* controller = heroine->getplayercontroller();
  if (controller && controller->ground) return controller->ground->worldnormal;
  return D3DXVECTOR3(0, 1, 0);
}

bool HeroineSubject::isburied() const { return heroine->isburied(); }

void HeroineSubject::setcameraleft(const D3DXVECTOR3& left) {
  if (aic_player* controller = heroine->getplayercontroller()) controller->cameraleft = left;
}
