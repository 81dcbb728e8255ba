/*
 * Answers the enemies' questions about each other from two sources. update stores what an agent
 * last reported, and firstinstate, countinstate, countattackers and anyincombat read those
 * records; countengaged, orbitangle and activebossid read the world's minion list as it is now.
 * The two can therefore differ for an agent that has changed without reporting. No single record
 * is ever removed, so an agent that is gone counts in its last state until clear.
 */
#include "characters/combatcensus.h"

#include <cmath>

#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "world/gameworld.h"

namespace {

// A quarter turn, as single precision.
constexpr float quarterturn = 1.5707964f;

}  // namespace

CCombatCensus& CCombatCensus::getinstance() {
  static CCombatCensus instance;
  return instance;
}

void CCombatCensus::update(int32_t id, const D3DXVECTOR3& position, float yaw, const std::string& state) {
  TCensusEntry& entry = records[id];
  entry.position = position;
  entry.yaw = yaw;
  entry.state = state;
}

// The map runs in ascending id order, so with 3 and 7 both in the state the answer is 3.
int32_t CCombatCensus::firstinstate(const std::string& state) const {
  for (const auto& [id, entry] : records)
    if (entry.state == state) return id;
  return -1;
}

int CCombatCensus::countinstate(const std::string& state) const {
  int n = 0;
  for (const auto& record : records)
    if (record.second.state == state) ++n;
  return n;
}

// Goes through the records once per name; a record holds one state and the names differ, so none
// is counted twice.
int CCombatCensus::countattackers() const {
  int n = 0;
  for (const char* state : {"gotoattack", "prepareheavyhit", "heavyhit", "preparelighthit", "lighthit",
                            "prepareshorthit", "shorthit"})
    n += countinstate(state);
  return n;
}

// States are compared as text, so a name here must be spelled just as it is reported. A new state
// does not count as combat until it is listed.
bool CCombatCensus::anyincombat() const {
  for (const auto& record : records)
    if (isstatein(record.second.state,
             {"faceplayer",
              "chaseplayer",
              "gotoattack",
              "gotowait",
              "orbitright",
              "orbitleft",
              "combatidle",
              "attitude",
              "prepareshorthit",
              "preparelighthit",
              "prepareheavyhit",
              "processimpact",
              "processcounter",
              "recievehit",
              "recievesecondhit",
              "recieveknockdown",
              "recieveknockdownfallin",
              "recieveknockdownfallout",
              "recieveknockwallin",
              "recieveknockwallout",
              "recieveairhit",
              "recieveairfloatinghitin",
              "recieveairfloatinghitout",
              "recieveupwardhit",
              "recievecounterlongfront",
              "recievecounterlongback",
              "recievecountershortfront",
              "recievecountershortback",
              "counterflylongfront",
              "counterflylongback",
              "counterflyshortfront",
              "counterflyshortback",
              "counterfallforwards",
              "counterfallbackwards",
              "counterthrowforwards",
              "counterthrowbackwards",
              "countercrashforwards",
              "countercrashbackwards"}))
      return true;
  return false;
}

int CCombatCensus::countengaged() const {
  int n = 0;
  // The list names the exceptions: unlike in anyincombat, a new state counts as engaged until it
  // is added here.
  for (const Minion* minion : CGameWorld::getinstance().minions)
    if (!isstatein(minion->getstate(), {"statue", "counterflylongfront", "counterflylongback", "counterflyshortfront",
                                   "counterflyshortback", "gotowait", "idle", "wander", "rest"}))
      ++n;
  return n;
}

// For index 2 and an offset of (3, 0, 4) the length is 5 and c is 0.6, so the result is 3.1416 -
// 0.9273 = 2.2143. The slot follows the list index, so it shifts when an earlier minion leaves the
// list.
float CCombatCensus::orbitangle(int32_t id) const {
  const CGameWorld& world = CGameWorld::getinstance();
  for (size_t i = 0; i < world.minions.size(); ++i) {
    const Minion* minion = world.minions[i];
    if (minion->getid() != id) continue;
    // Without a heroine the offset is measured from the world origin.
    D3DXVECTOR3 d = minion->position - (world.heroine ? world.heroine->position : D3DXVECTOR3(0, 0, 0));
    float length = D3DXVec3Length(&d);
    float c = length > 0 ? d.x / length : 1.0f;
    // Rounding can carry c slightly past 1 or -1, where acos would give NaN.
    float a = std::acos(c < -1 ? -1 : c > 1 ? 1 : c);
    return static_cast<float>(i) * quarterturn - a;
  }
  return 0;
}

int32_t CCombatCensus::activebossid() const {
  for (const Minion* minion : CGameWorld::getinstance().minions) {
    if (!minion->boss) continue;
    // The first boss settles the answer: when it is not awake, later ones are not looked at.
    if (isstatein(minion->getstate(), {"disabled", "idle", "wander", "dead"})) return -1;
    return minion->getid();
  }
  return -1;
}
