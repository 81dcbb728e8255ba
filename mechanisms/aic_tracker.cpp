// The tracker controller. Along a path it heads straight for the current knot
// (spinning steadily) until one step would pass it, then waits the knot's wait
// in "nextwpt" and takes the next knot; with turn set it steers toward the
// knot instead and never arrives by itself. An empty or finished path stops;
// a path without a speed holds the object.
#include "mechanisms/aic_tracker.h"

#include "platform/timer.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"
#include "world/tracker.h"

namespace {

// What a path gives past its end.
const D3DXVECTOR3 PATH_END(-1, -1, -1);

}  // namespace

aic_tracker::aic_tracker(const D3DXVECTOR3& point, int32_t v, bool t)
    : mode(POINT), destination(point), value(v), turn(t) {
  id = "tracker";
}

aic_tracker::aic_tracker(CEntidad3D* object, bool t) : mode(OBJECT), followed(object), turn(t) { id = "tracker"; }

aic_tracker::aic_tracker(TTracker* p, int32_t passes, bool t) : mode(PATH), path(p), turn(t) {
  id = "tracker";
  if (path) {
    path->setpasses(passes);
    path->nextknot();
  }
}

void aic_tracker::init() {
  aicontroller::init();
  registerstate("stop", &aic_tracker::stop);
  registerstate("start", &aic_tracker::start);
  registerstate("nextwpt", &aic_tracker::nextwaypoint);
  if (auto* object = getowner<ControllableObject>()) home = object->position;
  // The point target starts at home, so the first "nextwpt" heads for the destination.
  target = home;
  changestate("stop");
}

void aic_tracker::changestate(std::string state) {
  if (state == "nextwpt" && mode == PATH && path) {
    waitduration = path->getcurrentwait();
    waitstart = timeGetTime();
  }
  aicontroller::changestate(state);
}

void aic_tracker::start() {
  if (mode == OBJECT) {
    if (followed) target = followed->position;
  } else if (mode == PATH) {
    followpath();
  }
}

void aic_tracker::followpath() {
  ControllableObject* object = getowner<ControllableObject>();
  if (!path || !object) return;
  if (path->getcurrentindex() < 0 || path->getcurrentindex() >= path->getknotcount()) {
    changestate("stop");
    return;
  }
  const D3DXVECTOR3 p = object->position;
  const float step = dt * path->getcurrentspeed();
  // A path that has no speed yet (a scene's path until a script gives one)
  // holds the object where it is, instead of driving it away from the knot.
  if (!(step > 0)) return;
  const float turnstep = dt * path->getcurrentrotspeed();
  const D3DXVECTOR3 knot = path->getcurrentknot();
  if (turn) {
    float a = object->angleto(knot);
    if (a > turnstep) a = turnstep;
    if (a < -turnstep) a = -turnstep;
    moveto(p + object->front * step, a);
    return;
  }
  const D3DXVECTOR3 d = knot - p;
  if (step > D3DXVec3Length(&d)) {
    changestate("nextwpt");
    return;
  }
  D3DXVECTOR3 direction;
  D3DXVec3Normalize(&direction, &d);
  moveto(p + direction * step, path->forward ? turnstep : -turnstep);
}

void aic_tracker::moveto(const D3DXVECTOR3& position, float angle) {
  ControllableObject* object = getowner<ControllableObject>();
  object->setlocation(position, angle);
  const auto& objects = CSceneManager::getinstance().objects;
  auto twin = objects.find(object->name);
  if (twin != objects.end() && twin->second && twin->second != object) twin->second->setlocation(position, angle);
}

void aic_tracker::nextwaypoint() {
  if (mode == PATH) {
    if (!path) {
      changestate("stop");
      return;
    }
    if (timeGetTime() - waitstart < waitduration) return;
    target = path->nextknot();
    changestate(target == PATH_END ? "stop" : "start");
  } else if (mode == POINT) {
    target = target != destination ? destination : home;
    changestate("start");
  } else {
    changestate("start");
  }
}
