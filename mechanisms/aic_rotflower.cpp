// The rotating flower: a switch takes the on-rails camera (looking at the
// flower from "l2_camerapos_flower"), waits (1.5 s to the left, 1 s to the
// right), then tilts the flower about its pivot's up axis by dt a frame up to
// 30 degrees while it rises or sinks, spins and bends its parts; 1.5 s later
// the camera goes back to the player. A missing pivot ends the switch at once.
#include "mechanisms/aic_rotflower.h"

#include "cameras/cameramanager.h"
#include "cameras/onrailscamera.h"
#include "cameras/pointtarget.h"
#include "mechanisms/controllerfactory.h"
#include "render/particlemanager.h"
#include "render/particlesystem.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"

namespace {

// The tilt's end: 30 degrees.
constexpr float TILT = 0.5235988f;
// Waits in milliseconds: before a tilt to the left, to the right, and after either.
constexpr uint32_t WAIT_LEFT_MS = 1500;
constexpr uint32_t WAIT_RIGHT_MS = 1000;
constexpr uint32_t PREIDLE_MS = 1500;
// Per second: the flower's rise along its up axis and its own spin, the
// pivot's turn and the parts' bend about the pivot's front axis.
constexpr float RISE_RATE = 4.5f;
constexpr float SPIN_RATE = 2.5f;
constexpr float PIVOT_RATE = 5.0f;
constexpr float BEND_RATE = 0.55f;
// The shot: the on-rails camera, the player's free camera, the eye's spot and the move's time.
constexpr int CAMERA_ONRAILS_ID = 5;
constexpr int CAMERA_PLAYER_ID = 0;
const char* const CAMERA_EYE = "l2_camerapos_flower";
constexpr float SHOT_MS = 4000;

}  // namespace

aic_rotflower::aic_rotflower() {
  id = "room2-rotflower";
  skipentryonce = true;
}

void aic_rotflower::init() {
  aicontroller::init();
  registerstate("idleleft", &aic_rotflower::waitforcommand);
  registerstate("idleright", &aic_rotflower::waitforcommand);
  registerstate("preidleleft", &aic_rotflower::preidleleft);
  registerstate("preidleright", &aic_rotflower::preidleright);
  registerstate("switchleft", &aic_rotflower::switchleft);
  registerstate("switchright", &aic_rotflower::switchright);
  system = nullptr;
  changestate("idleright");
}

void aic_rotflower::takeresources(const TControllerResources& given) { system = given.systems[0]; }

void aic_rotflower::bind() {
  stem = findsceneobject(named("-stem"));
  petals = findsceneobject(named("-petals"));
  leaves[0] = findsceneobject(named("-leaf1"));
  leaves[1] = findsceneobject(named("-leaf2"));
  leaves[2] = findsceneobject(named("-leaf3"));
  // The instance the scene names for the flower, or a new one when it has none.
  system = TParticleManager::getinstance().createsystem("flower_below", "l2_flower_below03", D3DXVECTOR3(0, 0, 0),
                                                        D3DXVECTOR3(0, 0, 0), false, "common");
}

void aic_rotflower::enter(const std::string& state) {
  if (state != "switchleft" && state != "switchright") return;
  CameraManager& cameras = CameraManager::getinstance();
  cameras.changecamera(CAMERA_ONRAILS_ID, false);
  if (CameraOnrails* rails = cameras.getonrailscamera()) {
    rails->setlookpoint(TPointTarget::named(named("")), SHOT_MS, false);
    rails->seteyepoint(TPointTarget::named(CAMERA_EYE), SHOT_MS, false);
  }
  switchstart = now();
  CSoundManager::getinstance().playsound("teleport_move");
}

void aic_rotflower::rotateparts(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis) {
  for (TGameObj* part : {stem, petals, leaves[0], leaves[1], leaves[2]})
    if (part) part->rotatearound(angle, point, axis);
}

void aic_rotflower::carrysystem(const D3DXVECTOR3& before) {
  const D3DXVECTOR3 moved = object()->position - before;
  if (system) system->translate(moved.x, moved.y, moved.z);
}

void aic_rotflower::tilt(int side) {
  if (since(switchstart) < (side > 0 ? WAIT_LEFT_MS : WAIT_RIGHT_MS)) return;
  ControllableObject* flower = object();
  const D3DXVECTOR3 before = flower->position;
  const float s = static_cast<float>(side);
  TGameObj* pivot = peeksceneobject(named("-pivot"));
  if (!pivot) {
    // Without its pivot the flower cannot tilt: the switch ends where it stands.
    reportmissing(named("-pivot"));
    CameraManager::getinstance().changecamera(CAMERA_PLAYER_ID, true);
    changestate(side > 0 ? "idleleft" : "idleright");
    return;
  }
  // The flower's own rotation: to the left without its body, to the right with it.
  auto rotateflower = [&](float angle) {
    if (side > 0)
      flower->CEntidad3D::rotatearound(angle, pivot->position, pivot->up);
    else
      flower->rotatearound(angle, pivot->position, pivot->up);
  };
  if (turned < TILT) {
    const float a = dt;
    rotateflower(s * a);
    rotateparts(s * a, pivot->position, pivot->up);
    flower->setlocation(flower->position + flower->up * (s * RISE_RATE * dt), s * SPIN_RATE * dt);
    pivot->setlocation(pivot->position, s * PIVOT_RATE * dt);
    rotateparts(-s * BEND_RATE * dt, pivot->position, pivot->front);
    turned += a;
    carrysystem(before);
    return;
  }
  rotateflower(-s * (turned - TILT));
  carrysystem(before);
  preidlestart = now();
  changestate(side > 0 ? "preidleleft" : "preidleright");
}

void aic_rotflower::settle(const char* idle) {
  if (since(preidlestart) < PREIDLE_MS) return;
  CameraManager::getinstance().changecamera(CAMERA_PLAYER_ID, true);
  changestate(idle);
}
