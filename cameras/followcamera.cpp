/*
 * Runs one update for five cameras, with a row of tuning choosing the steps each takes. The order
 * matters: the input turns the angles, the angles give a direction, the direction places a wanted
 * eye, and drift and collision change that eye before it is smoothed. The turned angles are not
 * stored here; they act only through the wanted eye and so through the pose given to setlookat.
 * Each camera keeps a reference to its row, so the rows must outlive the cameras.
 */
#include "cameras/followcamera.h"

#include "core/angles.h"
#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"

namespace {

// Radians per pixel per second of the input turns.
constexpr float turnrate = 0.068f;
// Mouse or stick movement this recent (ms) counts as the player steering the camera.
constexpr uint32_t recentinput = 4000;
// After this long idle (ms) the free camera starts drifting in.
constexpr uint32_t idledrift = 3500;
// The focus sits this far above the heroine along her up vector.
constexpr float focusheight = 1.5f;

constexpr float deg15 = 0.2617994f, deg14_9 = 0.26005408f, deg20 = 0.34906587f, deg30 = 0.5235988f,
                deg40 = 0.69813174f, deg60 = 1.0471976f, deg70 = 1.2217305f;

// Normalized so that the orbit distance stays exact when the result is scaled by it.
D3DXVECTOR3 rotated(const D3DXVECTOR3& v, const D3DXQUATERNION& q) {
  D3DXMATRIX m;
  D3DXMatrixRotationQuaternion(&m, &q);
  D3DXVECTOR3 out;
  D3DXVec3TransformNormal(&out, &v, &m);
  D3DXVec3Normalize(&out, &out);
  return out;
}

}  // namespace

const TFollowTuning freetuning = [] {
  TFollowTuning t;
  t.pitchmin = t.pitchminset = -deg40;
  // Above 15 degrees the pitch falls back to 14.9, not to 15.
  t.pitchmax = deg15;
  t.pitchmaxset = deg14_9;
  t.driftback = 4;
  t.driftrise = 3;
  t.idledriftback = 5;
  t.idledriftrise = 0.8f;
  t.handoff = TFollowHandoff::currentwithinput;
  return t;
}();

const TFollowTuning combattuning = [] {
  TFollowTuning t;
  t.pitchmin = t.pitchminset = -deg60;
  t.pitchmax = t.pitchmaxset = -deg20;
  t.distance = 7;
  return t;
}();

const TFollowTuning notsofreetuning = [] {
  TFollowTuning t;
  t.yawlimited = true;
  t.yawmin = -deg30;
  t.yawmax = deg30;
  t.pitchmin = t.pitchminset = -deg40;
  t.pitchmax = t.pitchmaxset = -deg15;
  t.focusweight = 0.4f;
  t.distance = 9;
  t.alwayscollide = true;
  return t;
}();

const TFollowTuning buriedtuning = [] {
  TFollowTuning t;
  t.pitchmin = t.pitchminset = -deg70;
  t.pitchmax = t.pitchmaxset = -deg40;
  t.heroineframe = true;
  t.distance = 5;
  t.drift = TFollowDrift::never;
  t.handoff = TFollowHandoff::ownalways;
  t.leanstoground = true;
  t.upauxkeep = 0.8f;
  return t;
}();

// Both drift pairs are set alike, so standing idle changes nothing for this camera.
const TFollowTuning rollertuning = [] {
  TFollowTuning t;
  t.takesinput = false;
  t.fixedpitch = -0.5f;
  t.heroineframe = true;
  t.focusweight = 0.6f;
  t.distance = 6;
  t.orbitfromheroine = true;
  t.drift = TFollowDrift::always;
  t.driftkeep = 0.9f;
  t.driftback = t.idledriftback = 5;
  t.driftrise = t.idledriftrise = 2;
  t.handoff = TFollowHandoff::ownalways;
  t.eyeweight = 0.7f;
  t.leanstoground = true;
  t.upauxkeep = 0.9f;
  return t;
}();

void CameraFollow::update(float dt) {
  CameraManager& manager = CameraManager::getinstance();
  CameraSubject& heroine = manager.heroine();
  const CEntidad3D& her = heroine.getentity();
  const D3DXVECTOR3 P = her.position, F = her.front, U = her.up;
  const bool steered = manager.activewithin(recentinput);

  // 1. Angles.
  float newyaw = yaw, newpitch = tuning.fixedpitch;
  if (tuning.takesinput) {
    // At dt 0.02 an offset of 10 pixels lowers the yaw by 10 x 0.02 x 0.068 = 0.0136 radians.
    newyaw = yaw - manager.mousedx() * dt * turnrate;
    newpitch = pitch - manager.mousedy() * dt * turnrate;
    if (tuning.yawlimited) {
      if (newyaw < tuning.yawmin) newyaw = tuning.yawmin;
      if (newyaw > tuning.yawmax) newyaw = tuning.yawmax;
    }
    if (newpitch < tuning.pitchmin) newpitch = tuning.pitchminset;
    if (newpitch > tuning.pitchmax) newpitch = tuning.pitchmaxset;
  }

  // 2. Direction.
  D3DXVECTOR3 D = yawpitchtovector(wrapangle(newyaw), newpitch);
  // The angles count from her orientation here, so the direction turns with her even when the
  // input is still.
  if (tuning.heroineframe) {
    reference = heroine.getorientation();
    D = rotated(D, reference);
  }

  // 3, 4. Focus and wanted eye.
  const D3DXVECTOR3 above = P + U * focusheight;
  const D3DXVECTOR3 L = target * tuning.focusweight + above * (1 - tuning.focusweight);
  const float distance = orbitdistance();
  D3DXVECTOR3 W = (tuning.orbitfromheroine ? above : L) - D * distance;

  // 5. Drift back behind her, and the left vector for her controller.
  const bool drifts = tuning.drift == TFollowDrift::always || (tuning.drift == TFollowDrift::withoutinput && !steered);
  if (drifts) {
    const bool idle = heroine.getstate() == "idle";
    const float back = idle ? tuning.idledriftback : tuning.driftback;
    const float rise = idle ? tuning.idledriftrise : tuning.driftrise;
    // With a keep of 0.975 the wanted eye goes 2.5% of the way to the drift point; the roller's
    // 0.9 makes it 10%.
    W = W * tuning.driftkeep + (L - F * back + U * rise) * (1 - tuning.driftkeep);
  }
  switch (tuning.handoff) {
    case TFollowHandoff::currentwithinput:
      // The free camera also updates while another camera is current, so it hands over the current
      // camera's left; with its own, her movement keys would follow a view that is not on screen.
      if (steered) heroine.setcameraleft(manager.getcurrentcamera()->left);
      break;
    case TFollowHandoff::ownwithinput:
      if (steered) heroine.setcameraleft(left);
      break;
    case TFollowHandoff::ownalways:
      heroine.setcameraleft(left);
      break;
  }

  // 6. Keep out of walls.
  if (tuning.alwayscollide || collision) W = collide(W);

  // 7, 8. Smooth the eye and look.
  const D3DXVECTOR3 E = eye * tuning.eyeweight + W * (1 - tuning.eyeweight);
  D3DXVECTOR3 newupaux(0, 1, 0);
  // upaux still holds the last update's value here, so the lean builds up gradually: the buried
  // camera goes 20% of the way to the ground normal each time.
  if (tuning.leanstoground) newupaux = upaux * tuning.upauxkeep + heroine.getgroundnormal() * (1 - tuning.upauxkeep);
  setlookat(E, L, newupaux);
}

float CameraFree::orbitdistance() {
  const uint32_t now = CameraManager::now();
  if (CameraManager::getinstance().heroine().getstate() == "idle") {
    if (now - idlestart > idledrift) distance = 0.99f * distance + 0.025f;
  } else {
    idlestart = now;
    distance = 0.95f * distance + 0.25f;
  }
  return distance;
}
