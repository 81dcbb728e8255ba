// The one place where the enemies learn about each other: every enemy
// controller reports the state it enters, and the controllers, the minion
// dispenser and the heroine's controller ask how many attack, whether any
// fights, how many are engaged, where each one's orbit slot lies and whether
// the boss is awake. It keeps no timers and does no work per frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/d3dx_math.h"

// An enemy as it was at its last change of state.
struct TCensusEntry {
  D3DXVECTOR3 position{0, 0, 0};
  float yaw = 0;
  // The state it was entering.
  std::string state;
};

class CCombatCensus {
 public:
  static CCombatCensus& getinstance();

  // The record of id becomes these values, made when absent.
  void update(int32_t id, const D3DXVECTOR3& position, float yaw, const std::string& state);
  // The smallest id whose record holds exactly that state; -1 for none.
  int32_t firstinstate(const std::string& state) const;
  int countinstate(const std::string& state) const;
  // Records in the seven attacking states.
  int countattackers() const;
  // At least one record in a state of the fight (the strikes themselves, the
  // calm states and death are not).
  bool anyincombat() const;
  // Agents of the world's minion list whose live state is engaged: none of the
  // calm, waiting and flying states.
  int countengaged() const;
  // Radians: the slot of the agent's index in the world's list (a quarter turn
  // each) less the unsigned angle of its offset from the heroine to the x axis.
  // 0 for an id not in the list; a zero offset counts as angle 0.
  float orbitangle(int32_t id) const;
  // The id of the first boss-flagged agent of the world's list while it is
  // awake; -1 otherwise.
  int32_t activebossid() const;
  // Every record goes; at level unload.
  void clear() { records.clear(); }

  const std::map<int32_t, TCensusEntry>& getrecords() const { return records; }

 private:
  CCombatCensus() = default;
  // Ascending id order, which decides firstinstate.
  std::map<int32_t, TCensusEntry> records;
};
