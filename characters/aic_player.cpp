#include "characters/aic_player.h"

#include "app/angles.h"
#include "app/inputmanager.h"
#include "characters/player.h"
#include "world/gameworld.h"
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

Player* aic_player::agent() const {
  CEntidad3D* entity = getowner<CEntidad3D>();
  return entity ? static_cast<Player*>(entity) : nullptr;
}

void aic_player::init() {
  aicontroller::init();
  for (const std::string& state : statenames())
    registerstate(state, state == "dead"                       ? &aic_player::revive
                         : state == "idle" || state == "walk" ? &aic_player::move
                         : state == "processimpact"           ? &aic_player::sorthit
                         : state == "unbury"                  ? &aic_player::unbury
                                                              : &aic_player::stand);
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

void aic_player::changestate(std::string state) {
  if (Player* p = agent()) {
    bool running = state == "walk";
    p->clearcycle(running ? "idle" : "run");
    p->blendcycle(running ? "run" : "idle");
  }
  aicontroller::changestate(state);
}

void aic_player::move() {
  Player* p = agent();
  CInputManager* input = CGameWorld::getinstance().input;
  if (!p) return;
  if (!input || !input->ismoving()) {
    stand();
    if (current == "walk") changestate("idle");
    return;
  }
  // Forward (+z) and left (+x) of the keys, turned to the camera's view.
  D3DXVECTOR3 direction = input->getmovedirection(), forward, turned;
  D3DXVec3Cross(&forward, &cameraleft, &p->up);
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, vectortoyaw(forward));
  D3DXVec3TransformNormal(&turned, &direction, &turn);
  p->velocity = turned * walkspeed;
  p->desiredyaw = wrapangle(vectortoyaw(turned));
  if (current != "walk") changestate("walk");
}

void aic_player::sorthit() {
  stand();
  if (Player* p = agent()) changestate(p->life <= 0 ? "dead" : "idle");
}

void aic_player::unbury() {
  Player* p = agent();
  if (!p) return;
  if (!p->walking) {
    p->towalkingform();
    p->walking = true;
  }
  stand();
  bool died = damagedout;
  damagedout = 0;
  changestate(died ? "dead" : "idle");
}

void aic_player::revive() {
  if (Player* p = agent()) p->revive();
}
