// How a minion's states move it: a displacement and a turn handed to its
// agent each frame, with a push away from the minions close by.
#include <algorithm>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/statenames.h"
#include "world/gameworld.h"

namespace {

// Minions closer than this push each other apart at this speed (units/s).
constexpr float separationdistance = 1.8f, separationspeed = 1.5f;

}  // namespace

void aic_minion::move(const D3DXVECTOR3& displacement, float turn) {
  Minion& minion = agent();
  minion.velocity = displacement;
  minion.desiredyaw = minion.yaw + turn;
  // Thrown and flying minions are not pushed.
  if (iscounterflystate(current) ||
      isstatein(current, {"countercrashforwards", "countercrashbackwards", "counterthrowforwards",
                          "counterthrowbackwards"}))
    return;
  speed = separationspeed * dt;
  D3DXVECTOR3 sum(0, 0, 0);
  for (const Minion* other : CGameWorld::getinstance().minions) {
    if (other->getid() == minion.getid() || !minion.isnear(other->position, separationdistance)) continue;
    if (iscounterflystate(other->getstate())) continue;
    sum.x -= other->position.x - minion.position.x;
    sum.z -= other->position.z - minion.position.z;
  }
  const float length = D3DXVec3Length(&sum);
  if (length > 0) minion.velocity += speed * (sum / length);
}

float aic_minion::turntoward(const D3DXVECTOR3& p, float rate) const {
  const float limit = rate * dt;
  return std::clamp(agent().angleto(p), -limit, limit);
}

void aic_minion::forward(float turn) { move(agent().front * speed, turn); }

void aic_minion::backward(float turn) { move(-agent().front * speed, turn); }
