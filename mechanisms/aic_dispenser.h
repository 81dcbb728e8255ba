// The minion dispenser of the boss fight: it holds a statue minion, sinks to
// wake it once the boss is awake, and recharges a new one from below while
// the boss is awake and fewer than four agents are about.
#pragma once

#include "mechanisms/aic_mechanism.h"

class Minion;
struct TSpawnPoint;

class aic_dispenser : public aic_mechanism {
 public:
  aic_dispenser();
  // The six states, no effects yet, then "holdminion" (which binds nothing).
  void init() override;
  // The three smoke systems of the scene's controller element.
  void takeresources(const TControllerResources& resources) override;

  // The minion the dispenser carries now: the last one made at the top spawn
  // point until the first recharge, then at the bottom one; null when that
  // point is missing or has none (killed and removed, or never made).
  Minion* heldminion() const;

  // Distance moved in the current state.
  float progress = 0;
  // Clock reading (ms) on entering "wait" and when back up.
  float waitstart = 0;
  // Until the first recharge the minion released is the top spawn point's.
  bool usetop = true;
  TSpawnPoint* topspawn = nullptr;
  TSpawnPoint* bottomspawn = nullptr;
  ControllableObject* gear0 = nullptr;
  ControllableObject* gear1 = nullptr;
  TParticleSystem* effects[3] = {nullptr, nullptr, nullptr};

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { progress = 0; }

 private:
  void holdminion();
  void liberateminion();
  void wait();
  void rechargeminiondown();
  void rechargeminionup();
  // The object and both gears by d along y, and the minion along when given.
  void movevertically(float d, Minion* carried);
  void emissions(bool on);
  void gears(const std::string& state);
  static float clockms();
};
