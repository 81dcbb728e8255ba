#include "cameras/heroinesubject.h"

#include "characters/player.h"

const CEntidad3D& HeroineSubject::getentity() const { return *heroine; }

D3DXQUATERNION HeroineSubject::getorientation() const {
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &heroine->orientation);
  return q;
}

std::string HeroineSubject::getstate() const { return heroine->getstate(); }

bool HeroineSubject::isburied() const {
  const std::string state = heroine->getstate();
  return state == "idleburied" || state == "walkburied" || state == "unbury" || state == "backtrack";
}
