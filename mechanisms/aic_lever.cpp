// The lever: in "idle" it is pressed by the heroine's middle kick, the first
// of her attack chain, with the lever within 2 units in front of her; "turn"
// then calls the lever's Lua function, counts the press (after the call, so
// the function reads the count before it) and lights her right-kick effects,
// and turns the arm and handle twice round.
#include "mechanisms/aic_lever.h"

#include "characters/player.h"
#include "render/particlesystem.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

// The kick's reach: a cone of full angle pi (the front half) out to 2 units.
constexpr float KICK_CONE = 3.14159265f;
constexpr float KICK_RANGE = 2.0f;
// The heroine's state and attack-chain step that kick a lever.
const char* const KICK_STATE = "attackmid";
constexpr int KICK_COMBOSTEP = 0;
// The arm's rate in radians per second, and the two full turns of a press.
constexpr float TURN_RATE = 15.0f;
constexpr float PRESS_TURN = 12.566371f;
// Her right-kick effects, lit by a press.
const TPlayerEffect KICK_EFFECTS[] = {EFFECT_KICKR, EFFECT_KICKRDUST, EFFECT_KICKRGLASS};

}  // namespace

aic_lever::aic_lever() {
  id = "gear";
  skipentryonce = true;
}

void aic_lever::init() {
  aicontroller::init();
  registerstate("idle", &aic_lever::idle);
  registerstate("turn", &aic_lever::turnarm);
  changestate("idle");
}

void aic_lever::bind() {
  arm = findsceneobject(named("-lever"));
  handle = findsceneobject(named("-handle"));
}

void aic_lever::enter(const std::string& state) {
  if (state == "turn") CScriptManager::getinstance().callfunction(SCRIPT_PLAINCALL, named(""));
}

bool aic_lever::kicked() const {
  Player* heroine = CGameWorld::getinstance().heroine;
  if (!heroine || !object()) return false;
  aic_player* controller = heroine->getplayercontroller();
  if (!controller) return false;
  return heroine->isinviewcone(object()->position, KICK_CONE, KICK_RANGE) && controller->getstate() == KICK_STATE &&
         controller->combostep == KICK_COMBOSTEP;
}

void aic_lever::idle() {
  if (!kicked()) return;
  changestate("turn");
  ++timespressed;
  Player* heroine = CGameWorld::getinstance().heroine;
  for (TPlayerEffect effect : KICK_EFFECTS)
    if (TParticleSystem* system = heroine ? heroine->effect(effect) : nullptr) {
      system->resetemission();
      switchon(system);
    }
}

void aic_lever::turnarm() {
  const float step = TURN_RATE * dt;
  if (wholestep(turned, PRESS_TURN, step)) {
    turnwithbody(arm, step);
    turnwithbody(handle, step);
    return;
  }
  // Undoes the last step's overshoot.
  turnwithbody(arm, PRESS_TURN - turned);
  turnwithbody(handle, PRESS_TURN - turned);
  changestate("idle");
}
