// Placeholder for the enemies' agent, which the minions' work builds: a
// numbered agent with the character "minion", a capsule body that carries the
// character flag, life, the boss flag and its placement. No navigation,
// effects or root motion yet.
#pragma once

#include <cstdint>

#include "characters/gameagentfsm.h"

class Minion : public GameAgentFSM {
 public:
  // Named "minion" followed by the id.
  explicit Minion(int32_t id);

  // The controller's init, the minion's model and a kinematic capsule body at
  // the minion's position.
  void init() override;
  void die() override { life = 0; }
  void receivehit(TAttackInfo hit) override { setlife(life - hit.damage); }
  void processimpact(float damage, int) override { setlife(life - damage); }
  // At point (or moved by it when relative), turned by yaw when turn is set,
  // else facing yaw; the body follows.
  void setposition(const D3DXVECTOR3& point, float yaw, bool relative, bool turn);
  int32_t getid() const { return id; }
  float getlife() const { return life; }
  void setlife(float value) { life = value < 0 ? 0 : value; }

  int32_t id;
  float life = 100;
  bool boss = false;
};
