// Placeholder for the enemies' agent, which the characters issue builds: a
// numbered agent with a capsule body that carries the character flag, life,
// the boss flag and its placement. No model, navigation or effects yet.
#pragma once

#include <cstdint>

#include "characters/gameagent.h"

class Minion : public GameAgentFSM {
 public:
  // Named "minion" followed by the id.
  explicit Minion(int32_t id);

  // The controller's init and a kinematic capsule body at the minion's position.
  void init() override;
  void die() override { life = 0; }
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
