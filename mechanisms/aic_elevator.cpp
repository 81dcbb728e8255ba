// The lift: each command moves it exactly 15 from wherever it is; its gears
// spin while it moves, "Engranaje 02" plays and "elevator_stop" ends it.
#include "mechanisms/aic_elevator.h"

#include "mechanisms/controllerfactory.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"

namespace {

// The length of one ride.
constexpr float LIFT_TRAVEL = 15;
const char* const L = "spinningleft";
const char* const R = "spinningright";
// How gear1 to gear4 spin going up; going down each spins the other way.
const char* const GEARS_UP[4] = {R, L, L, R};

}  // namespace

aic_elevator::aic_elevator(float s) : speed(s) {
  id = "elevator";
  skipentryonce = true;
}

void aic_elevator::init() {
  aicontroller::init();
  registerstate("up", &aic_elevator::up);
  registerstate("down", &aic_elevator::down);
  registerstate("idleup", &aic_elevator::waitforcommand);
  registerstate("idledown", &aic_elevator::waitforcommand);
  for (TParticleSystem*& s : systems) s = nullptr;
  changestate("idledown");
}

void aic_elevator::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 4; ++i) {
    if (!given.systems[i]) continue;
    systems[i] = given.systems[i];
    switchoff(systems[i]);
  }
}

void aic_elevator::bind() {
  for (int i = 0; i < 4; ++i) gears[i] = findcontrollable(named("-gear" + std::to_string(i + 1)), {L, R, "stopped"});
}

void aic_elevator::enter(const std::string& state) {
  CSoundManager& sounds = CSoundManager::getinstance();
  if (state == "up" || state == "down") {
    sounds.playsound("Engranaje 02");
    for (int i = 0; i < 4; ++i) {
      const bool right = (GEARS_UP[i] == R) == (state == "up");
      command(gears[i], right ? R : L);
    }
  } else if (state == "idleup" || state == "idledown") {
    sounds.pausesound("Engranaje 02");
    sounds.playsound("elevator_stop");
    for (ControllableObject* g : gears) command(g, "stopped");
  }
}

void aic_elevator::travel(float sign, const char* rest) {
  bool ended;
  const float step = clippedstep(travelled, LIFT_TRAVEL, speed * dt, &ended);
  const D3DXVECTOR3 v = object()->up * (sign * step);
  movewithbody(object(), v);
  for (ControllableObject* g : gears) movewithbody(g, v);
  for (TParticleSystem* s : systems) translate(s, v);
  if (ended) changestate(rest);
}

void aic_elevator::up() { travel(1, "idleup"); }

void aic_elevator::down() { travel(-1, "idledown"); }
