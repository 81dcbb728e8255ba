// How a minion's states move it: a displacement and a turn handed to its
// agent each frame, with a push away from the minions close by.
#include <algorithm>
#include <initializer_list>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "world/gameworld.h"

namespace {

// Minions closer than this push each other apart at this speed (units/s).
constexpr float separationdistance = 1.8f, separationspeed = 1.5f;

bool isin(const std::string& state, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (state == name) return true;
  return false;
}

bool iscounterfly(const std::string& state) {
  return isin(state, {"counterflylongfront", "counterflylongback", "counterflyshortfront", "counterflyshortback"});
}

}  // namespace

void aic_minion::move(const D3DXVECTOR3& displacement, float turn) {
  Minion& minion = agent();
  minion.velocity = displacement;
  minion.desiredyaw = minion.yaw + turn;
  if (iscounterfly(current) || isin(current, {"countercrashforwards", "countercrashbackwards",
                                              "counterthrowforwards", "counterthrowbackwards"}))
    return;
  speed = separationspeed * dt;
  D3DXVECTOR3 sum(0, 0, 0);
  for (const Minion* other : CGameWorld::getinstance().minions) {
    if (other->getid() == minion.getid() || !minion.isnear(other->position, separationdistance)) continue;
    if (iscounterfly(other->getstate())) continue;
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
