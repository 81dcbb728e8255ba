// The shared pattern of the mechanism controllers: the state-change skeleton,
// the reported lookups of sub-objects, the clock and the movement shapes.
#include "mechanisms/aic_mechanism.h"

#include "platform/timer.h"
#include "render/particlesystem.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

// Runs the state changes of the mechanism controllers and gives them lookups and movement helpers.
// A change binds the sub-objects when due, runs the entry actions on them, resets the counters and
// only then switches the handler. Lookups that fail yield null, and the command and movement
// helpers pass over null, so a mechanism with absent parts keeps running.
aic_mechanism::aic_mechanism() = default;

void aic_mechanism::changestate(std::string state) {
  // While skipentryonce is set, a change neither binds nor enters; the next one binds. The flag is
  // raised before bind() runs, so a change made from inside it would not bind again.
  if (!subobjectsbound && !skipentryonce) {
    subobjectsbound = true;
    bind();
  }
  if (!skipentryonce) enter(state);
  skipentryonce = false;
  // Comes after enter(), so entry actions still read the counters of the state being left.
  resetcounters();
  aicontroller::changestate(state);
}

uint32_t aic_mechanism::now() { return timeGetTime(); }

float aic_mechanism::clippedstep(float& travelled, float limit, float step, bool* ended) {
  // Landing exactly on the limit does not end the movement: from 6 with limit 8, a step of 2
  // returns 2, and the next call returns 0 with ended true.
  if (travelled + step <= limit) {
    travelled += step;
    *ended = false;
    return step;
  }
  float rest = limit - travelled;
  travelled = limit;
  *ended = true;
  return rest;
}

bool aic_mechanism::wholestep(float& travelled, float limit, float step) {
  // With limit 8 and step 3, travelled goes 3, 6, 9 and the fourth call refuses, an overshoot of
  // 1.
  if (!(travelled < limit)) return false;
  travelled += step;
  return true;
}

std::string aic_mechanism::named(const std::string& suffix) const {
  return (object() ? object()->name : std::string()) + suffix;
}

TGameObj* aic_mechanism::peeksceneobject(const std::string& name) {
  const auto& objects = CSceneManager::getinstance().objects;
  // find() is used because operator[] would insert a null entry for an unknown name.
  auto it = objects.find(name);
  return it == objects.end() ? nullptr : it->second;
}

TGameObj* aic_mechanism::findsceneobject(const std::string& name) {
  TGameObj* found = peeksceneobject(name);
  if (!found) reportmissing(name);
  return found;
}

ControllableObject* aic_mechanism::findcontrollable(const std::string& name,
                                                    std::initializer_list<const char*> states) {
  ControllableObject* found = CScriptManager::getinstance().getcontroller(name);
  // An empty list of states asks only that the object has a controller.
  bool answers = found && found->getcontroller();
  for (const char* state : states)
    if (answers && !found->getcontroller()->hasstate(state)) answers = false;
  if (answers) return found;
  reportmissing(name);
  return nullptr;
}

void aic_mechanism::command(ControllableObject* sub, const std::string& state) {
  if (sub) sub->changestate(state);
}

void aic_mechanism::reportmissing(const std::string& what) {
  // insert() yields false for a name already in the set, which keeps per-frame lookups from
  // flooding the console.
  if (!reported.insert(what).second) return;
  CConsole::getinstance().print("<FAILED> The controller of '" + named("") + "' finds no '" + what + "'", 255, 0, 0);
}

void aic_mechanism::turnwithbody(TGameObj* o, float angle) {
  if (o) o->setlocation(o->position, angle);
}

void aic_mechanism::turnwithoutbody(TGameObj* o, float angle) {
  if (o) o->moveandturn(o->position, angle);
}

void aic_mechanism::movewithbody(TGameObj* o, const D3DXVECTOR3& v) {
  if (o) o->setlocation(o->position + v, 0);
}

void aic_mechanism::movewithoutbody(TGameObj* o, const D3DXVECTOR3& v) {
  if (o) o->moveandturn(o->position + v, 0);
}

void aic_mechanism::translate(TParticleSystem* system, const D3DXVECTOR3& v) {
  if (system) system->translate(v.x, v.y, v.z);
}

void aic_mechanism::restart(TParticleSystem* system) {
  if (system) system->restart();
}

void aic_mechanism::switchon(TParticleSystem* system) {
  if (system) system->emitting = true;
}

void aic_mechanism::switchoff(TParticleSystem* system) {
  if (system) system->emitting = false;
}
