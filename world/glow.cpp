// The glow animation of the level's glowing objects, the heroine and the minions.
#include <cmath>

#include "core/crand.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "platform/timer.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

enum TGlowKind { GLOW_SINUS = 0, GLOW_STILL = 1, GLOW_PROX = 2, GLOW_LIQUID = 3, GLOW_FIELD = 4, GLOW_CASCADE = 5 };

// The glow level of one object; still glows flicker only on static objects.
// t is the millisecond clock reading, in double so that the waves keep every
// millisecond for the whole run.
float glowlevel(const CEntidad3D& object, bool flickers, double t, const D3DXVECTOR3& heroine, float reach) {
  switch (object.glowkind) {
    case GLOW_SINUS:
      return static_cast<float>(std::fabs(std::sin(t * 0.000588235294117647)) * 0.8);
    case GLOW_STILL:
    case GLOW_FIELD:
    case GLOW_CASCADE:
      if (!flickers) return object.baseglowlevel;
      return (crand() * (1.0f / 32767) - 0.5f) * object.glowjitter + object.baseglowlevel;
    case GLOW_PROX: {
      if (!(reach > std::fabs(object.position.z - heroine.z))) return 0;
      float dx = object.position.x - heroine.x;
      float dz = object.position.z - heroine.z;
      float d = std::sqrt(dx * dx + dz * dz);
      return (reach - std::fmin(reach, d)) / reach;
    }
    case GLOW_LIQUID:
      return static_cast<float>(std::sin(t * 0.00083333335) + 0.2);
    default:
      // A kind that no table row names keeps its level.
      return object.glowlevel;
  }
}

}  // namespace

void CGameWorld::updateglow() {
  const double t = timeGetTime();
  D3DXVECTOR3 h = heroine ? heroine->position : D3DXVECTOR3(0, 0, 0);
  for (TGameObj* object : staticglow) object->glowlevel = glowlevel(*object, true, t, h, glowdistance);
  for (ControllableObject* object : controllableglow)
    object->glowlevel = glowlevel(*object, false, t, h, glowdistance);
  if (heroine) heroine->glowlevel = static_cast<float>(std::fabs(std::sin(t * 0.00125)) + 0.2);
  for (Minion* minion : minions) minion->glowlevel = minion->glowon ? 1.0f : 0.0f;
}
