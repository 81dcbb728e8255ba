#include "characters/aic_player.h"

#include "characters/player.h"
#include "world/tracker.h"

const std::vector<std::string>& aic_player::statenames() {
  static const std::vector<std::string> names = {
      "nocontrol", "attackin", "attackmid", "attackout", "processimpact", "receivehit", "receiveknockdown",
      "receivedamage", "counter", "preparecountersuccess", "countersuccesslongfront", "countersuccesslongback",
      "countersuccessshortfront", "countersuccessshortback", "upwardattackin", "upwardattackmid",
      "upwardattackout", "idle", "combatidle", "bury", "walk", "turning", "jumpv", "jumpingv", "jumpdoublev",
      "jumpingdoublev", "landingv", "landingf", "landinghard", "idleburied", "unbury", "backtrack", "nosy",
      "falling", "walkburied", "burying", "unburying", "facecounter", "dead", "buryteleport", "teleporting",
      "unburyteleport", "buryingteleport", "unburyingteleport", "evasion_in", "evasion_out", "imbalancein",
      "imbalancemid", "imbalanceout", "airpunishin", "airpunishout", "airattackin", "airattackmid",
      "airattackout", "luaidle", "luawalk"};
  return names;
}

void aic_player::init() {
  aicontroller::init();
  for (const std::string& state : statenames())
    registerstate(state, state == "dead" ? &aic_player::revive : &aic_player::stand);
  id = "player";
}

void aic_player::settracker(TTracker* path, int passes) {
  tracker = path;
  if (!tracker) return;
  tracker->setpasses(passes);
  tracker->nextknot();
}

bool aic_player::isburiedstate() const {
  for (const char* state :
       {"bury", "burying", "idleburied", "walkburied", "backtrack", "buryteleport", "teleporting", "buryingteleport"})
    if (current == state) return true;
  return false;
}

void aic_player::stand() {
  Player* p = agent();
  if (!p) return;
  p->velocity = D3DXVECTOR3(0, 0, 0);
  p->desiredyaw = p->yaw;
}

void aic_player::revive() {
  if (Player* p = agent()) p->revive();
}
