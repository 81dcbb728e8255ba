#include "cameras/onrailscamera.h"

#include "app/inputmanager.h"  // the numbered input actions
#include "cameras/cameramanager.h"
#include "world/tracker.h"

namespace {

// A knot counts as reached this close.
constexpr float reachdistance = 0.5f;
// Share of the gap a smooth point closes per update.
constexpr float smoothshare = 0.05f;

const D3DXVECTOR3 worldup(0, 1, 0);

D3DXVECTOR3 unit(const D3DXVECTOR3& v) {
  D3DXVECTOR3 u;
  D3DXVec3Normalize(&u, &v);
  return u;
}

float length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

bool hasknot(const TTracker* path) { return path && path->getcurrentindex() >= 0; }

// How far from the first knot, along the path, a point on or near it lies: the
// closest point of the closest segment. Measuring from the nearest knot alone
// would count a point short of that knot as lying beyond it.
float progressalong(const TTracker& path, const D3DXVECTOR3& p) {
  float best = -1, along = 0, sum = 0;
  for (int32_t i = 0; i + 1 < path.getknotcount(); ++i) {
    const D3DXVECTOR3 a = path.getknot(i), ab = path.getknot(i + 1) - a, ap = p - a;
    const float span = length(ab);
    float t = span > 0 ? D3DXVec3Dot(&ap, &ab) / (span * span) : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float gap = length(p - (a + ab * t));
    if (best < 0 || gap < best) {
      best = gap;
      along = sum + t * span;
    }
    sum += span;
  }
  return along;
}

}  // namespace

void CameraOnrails::settracker(TRail& rail, TTracker* path, bool smooth) {
  rail.tracker = path;
  if (path) path->nextknot();
  rail.trackeron = true;
  rail.pointon = false;
  rail.smooth = smooth;
  rail.waiting = false;
}

void CameraOnrails::setpoint(TRail& rail, const TPointTarget& who, float durationMs, bool smooth) {
  rail.point = who;
  rail.pointon = true;
  rail.trackeron = false;
  rail.smooth = smooth;
  rail.duration = durationMs;
  rail.pointstarted = false;
}

void CameraOnrails::seteyetracker(TTracker* path, bool smooth) { settracker(eyerail, path, smooth); }
void CameraOnrails::setlooktracker(TTracker* path, bool smooth) { settracker(lookrail, path, smooth); }
void CameraOnrails::seteyepoint(const TPointTarget& who, float durationMs, bool smooth) {
  setpoint(eyerail, who, durationMs, smooth);
}
void CameraOnrails::setlookpoint(const TPointTarget& who, float durationMs, bool smooth) {
  setpoint(lookrail, who, durationMs, smooth);
}

void CameraOnrails::reset() {
  for (TRail* rail : {&eyerail, &lookrail}) {
    rail->trackeron = rail->pointon = false;
    rail->smooth = false;
    rail->pointstarted = false;
    rail->waiting = false;
  }
}

void CameraOnrails::leave() {
  CameraManager& manager = CameraManager::getinstance();
  manager.changecamera(CAMERA_FREE, manager.inputenabled());
}

bool CameraOnrails::skipped() {
  CameraManager& manager = CameraManager::getinstance();
  if (!manager.isdown(ACTION_ACCEPT) && !manager.isdown(ACTION_PAUSE)) return false;
  leave();
  return true;
}

// The followed point, or where the end stands when the point has gone; the mode
// ends after its duration or when the thing followed no longer exists.
D3DXVECTOR3 CameraOnrails::pointstep(TRail& rail, const D3DXVECTOR3& from) {
  D3DXVECTOR3 at;
  if (!rail.point.locate(&at)) {
    rail.pointon = false;
    rail.pointstarted = false;
    return from;
  }
  const D3DXVECTOR3 next = rail.smooth ? from * (1 - smoothshare) + at * smoothshare : at;
  if (!rail.pointstarted) {
    rail.pointstart = CameraManager::now();
    rail.pointstarted = true;
  }
  if (CameraManager::elapsed(rail.pointstart, rail.duration)) {
    rail.pointon = false;
    rail.pointstarted = false;
  }
  return next;
}

// One step along the path: glide toward the current knot (jump to the first),
// wait there for the knot's wait, then take the next knot. A path with no
// current knot (empty, or run to its end) ends the mode at once.
CameraOnrails::TStep CameraOnrails::trackerstep(TRail& rail, const D3DXVECTOR3& from, float dt, bool stopatknot) {
  TStep step;
  TTracker* path = rail.tracker;
  if (!hasknot(path)) {
    rail.trackeron = false;
    rail.waiting = false;
    return step;
  }
  const float knotspeed = path->getcurrentspeed();
  float s = (knotspeed > -1 ? knotspeed : rail.basespeed) * dt;
  const float wait = path->getcurrentwait();
  const D3DXVECTOR3 knot = path->getcurrentknot();
  const D3DXVECTOR3 d = knot - from;
  const float gap = length(d);
  if (stopatknot && s > gap) s = gap;

  if (gap > reachdistance) {
    step.kind = TStep::moving;
    step.next = path->getcurrentindex() != 0 ? from + unit(d) * s : knot;
    return step;
  }
  if (!rail.waiting) {
    rail.waitstart = CameraManager::now();
    rail.waiting = true;
  }
  if (!CameraManager::elapsed(rail.waitstart, wait)) {
    step.kind = TStep::waiting;
    return step;
  }
  path->nextknot();
  if (path->getcurrentindex() == -1) rail.trackeron = false;
  rail.waiting = false;
  step.kind = TStep::leftknot;
  step.movedon = from + unit(d) * s;
  return step;
}

void CameraOnrails::update(float dt) {
  enum Mode { NONE, POINT, TRACKER };
  auto mode = [](const TRail& r) { return r.pointon ? POINT : r.trackeron ? TRACKER : NONE; };
  auto is = [&](Mode e, Mode l) { return mode(eyerail) == e && mode(lookrail) == l; };

  // The nine combinations in a fixed order, each tested against the flags as
  // the handler before it left them.
  if (is(NONE, NONE)) leave();
  if (is(POINT, NONE)) {
    if (skipped()) return;
    setlookat(pointstep(eyerail, eye), target, worldup);
  }
  if (is(NONE, POINT)) {
    if (skipped()) return;
    setlookat(eye, pointstep(lookrail, target), worldup);
  }
  if (is(POINT, POINT)) {
    if (skipped()) return;
    const D3DXVECTOR3 e = pointstep(eyerail, eye), t = pointstep(lookrail, target);
    setlookat(e, t, worldup);
  }
  if (is(TRACKER, NONE)) {
    if (skipped()) return;
    const TStep step = trackerstep(eyerail, eye, dt, false);
    if (step.kind == TStep::moving) setlookat(step.next, target, worldup);
    if (step.kind == TStep::leftknot) setlookat(step.movedon, target, worldup);
  }
  if (is(NONE, TRACKER)) {
    if (skipped()) return;
    const TStep step = trackerstep(lookrail, target, dt, false);
    if (step.kind == TStep::moving) setlookat(eye, step.next, worldup);
  }
  if (is(TRACKER, POINT)) {
    if (skipped()) return;
    const D3DXVECTOR3 t = pointstep(lookrail, target);
    const TStep step = trackerstep(eyerail, eye, dt, true);
    if (step.kind == TStep::moving) setlookat(step.next, t, worldup);
  }
  if (is(POINT, TRACKER)) {
    if (skipped()) return;
    const D3DXVECTOR3 e = pointstep(eyerail, eye);
    const TStep step = trackerstep(lookrail, target, dt, false);
    if (step.kind == TStep::moving) setlookat(e, step.next, worldup);
  }
  if (is(TRACKER, TRACKER)) {
    if (skipped()) return;
    bothtrackers(dt);
  }
}

// The look point travels along its path in step with the eye's progress along
// its own, as a share of the two paths' lengths.
void CameraOnrails::bothtrackers(float dt) {
  TTracker* eyepath = eyerail.tracker;
  TTracker* lookpath = lookrail.tracker;
  D3DXVECTOR3 e = eye, t = target;
  auto endboth = [this] {
    eyerail.trackeron = lookrail.trackeron = false;
    eyerail.waiting = false;
  };

  if (!hasknot(eyepath)) {
    endboth();
  } else if (!hasknot(lookpath)) {
    lookrail.trackeron = false;
  } else if (eyepath->getcurrentindex() == 0) {
    e = eyepath->getcurrentknot();
    t = lookpath->getcurrentknot();
    eyepath->nextknot();
  } else {
    const float s = eyerail.basespeed * dt;
    const float wait = eyepath->getcurrentwait();
    const D3DXVECTOR3 d = eyepath->getcurrentknot() - eye;
    if (length(d) > reachdistance) {
      const float eyelength = eyepath->getlength();
      if (eyelength <= 0) {
        // A path without length gives no progress for the look point to keep step with.
        endboth();
      } else {
        e = eye + unit(d) * s;
        const float share = progressalong(*eyepath, e) * lookpath->getlength() / eyelength;
        const int32_t ahead = lookpath->knotatdistance(share) - lookpath->knotatdistance(progressalong(*lookpath, target));
        if (ahead > 0) {
          for (int32_t i = 0; i < ahead; ++i) lookpath->nextknot();
          t = lookpath->getcurrentknot();
        }
        const int32_t index = lookpath->getcurrentindex();
        if (index < 0) {
          lookrail.trackeron = false;
          t = target;
        } else if (index < lookpath->getknotcount() - 1) {
          const float along = progressalong(*lookpath, t);
          t = t + unit(lookpath->getknot(index + 1) - lookpath->getknot(index)) * (share - along);
        } else {
          t = target;
        }
      }
    } else {
      if (!eyerail.waiting) {
        eyerail.waitstart = CameraManager::now();
        eyerail.waiting = true;
      }
      if (CameraManager::elapsed(eyerail.waitstart, wait)) {
        eyepath->nextknot();
        lookpath->nextknot();
        if (eyepath->getcurrentindex() == -1) endboth();
        else e = eye + unit(eyepath->getcurrentknot() - eye) * s;
        eyerail.waiting = false;
      }
    }
  }
  setlookat(e, t, worldup);
}
