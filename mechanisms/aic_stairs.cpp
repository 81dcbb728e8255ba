// The stairs: every part moves at 1.5 per second along the stairs' own up
// axis in whole steps while its counter is not above its limit, so it passes
// the limit by less than one step; each limit is the single-precision value
// just below its figure.
#include "mechanisms/aic_stairs.h"

#include "mechanisms/controllerfactory.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"

namespace {

constexpr float STAIRS_RATE = 1.5f;
// The fences' own travel (0.65), the body's with the fences (3.85) and each
// step's (2.9, 1.95, 1.0), each the single-precision value just below.
constexpr float FENCE_LIMIT = 0.64999998f;
constexpr float BODY_LIMIT = 3.8499999f;
constexpr float STEP_LIMITS[3] = {2.8999999f, 1.9499999f, 0.99999994f};

}  // namespace

aic_stairs::aic_stairs() {
  id = "stairs";
  skipentryonce = true;
}

void aic_stairs::init() {
  aicontroller::init();
  registerstate("idle", &aic_stairs::idle);
  registerstate("deployfence", &aic_stairs::deployfence);
  registerstate("deploy", &aic_stairs::deploy);
  registerstate("retractfence", &aic_stairs::retractfence);
  registerstate("retract", &aic_stairs::retract);
  for (TParticleSystem*& s : systems) s = nullptr;
  changestate("idle");
}

void aic_stairs::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 4; ++i) {
    if (!given.systems[i]) continue;
    systems[i] = given.systems[i];
    switchoff(systems[i]);
  }
}

void aic_stairs::bind() {
  for (int i = 0; i < 3; ++i) steps[i] = findsceneobject(named("-step" + std::to_string(i + 1)));
  fence1 = findsceneobject(named("-fence1"));
  fence2 = findsceneobject(named("-fence2"));
}

void aic_stairs::enter(const std::string& state) {
  CSoundManager& sounds = CSoundManager::getinstance();
  if (state == "deploy" || state == "retract") sounds.playsound("Engranaje 02");
  if (state == "idle") {
    sounds.playsound("elevator_stop");
    sounds.pausesound("Engranaje 02");
  }
}

void aic_stairs::resetcounters() {
  moved = 0;
  for (float& m : stepmoved) m = 0;
}

void aic_stairs::idle() {
  for (TParticleSystem* s : systems) switchoff(s);
}

void aic_stairs::movefences(const D3DXVECTOR3& v) {
  movewithbody(fence1, v);
  if (fence1 && fence2) fence2->setlocation(fence1->position, 0);
}

void aic_stairs::fences(float way, const char* next) {
  for (TParticleSystem* s : systems) switchoff(s);
  if (moved > FENCE_LIMIT) {
    changestate(next);
    return;
  }
  const float step = STAIRS_RATE * dt;
  movefences(object()->up * (way * step));
  moved += step;
}

void aic_stairs::body(float way, const char* next) {
  for (TParticleSystem* s : systems) switchon(s);
  const float step = STAIRS_RATE * dt;
  const D3DXVECTOR3 v = object()->up * (way * step);
  bool anymoved = false;
  if (!(moved > BODY_LIMIT)) {
    movewithbody(object(), v);
    movefences(v);
    moved += step;
    anymoved = true;
  }
  for (int i = 0; i < 3; ++i) {
    if (stepmoved[i] > STEP_LIMITS[i]) continue;
    movewithbody(steps[i], v);
    stepmoved[i] += step;
    anymoved = true;
  }
  if (!anymoved) changestate(next);
}
