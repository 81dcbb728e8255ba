// The puzzle flower: clipped steps of travel x dt along its up axis and of
// turn rate x dt for the branch, which turns about the axis through the stalk
// "-2" square to the line from the flower to the stalk; down bends it one way,
// up the other. A branch axis of zero length turns nothing.
#include "mechanisms/aic_puzzleflower.h"

#include "mechanisms/controllerfactory.h"
#include "render/particlesystem.h"
#include "world/controllableobject.h"

namespace {

// Below this length the branch's axis has no direction.
constexpr float ZERO_AXIS = 1e-6f;

}  // namespace

aic_puzzleflower::aic_puzzleflower() {
  id = "room5-puzzleflower";
  skipentryonce = true;
}

void aic_puzzleflower::init() {
  aicontroller::init();
  registerstate("idledown", &aic_puzzleflower::waitforcommand);
  registerstate("idleup", &aic_puzzleflower::waitforcommand);
  registerstate("switchdown", &aic_puzzleflower::switchdown);
  registerstate("switchup", &aic_puzzleflower::switchup);
  system = nullptr;
  changestate("idledown");
}

void aic_puzzleflower::takeresources(const TControllerResources& given) { system = given.systems[0]; }

void aic_puzzleflower::bind() {
  leaves = findsceneobject(named("-leaves"));
  two = findsceneobject(named("-2"));
  twoleaves = findsceneobject(named("-2-leaves"));
  branch = findsceneobject(named("-branch"));
  branchleaves = findsceneobject(named("-branch-leaves"));
}

void aic_puzzleflower::step(const D3DXVECTOR3& v, float angle) {
  ControllableObject* flower = object();
  flower->setlocation(flower->position + v, 0);
  if (leaves) leaves->setlocation(flower->position, 0);
  if (system) system->translate(v.x, v.y, v.z);
  if (!two) return;
  D3DXVECTOR3 towards = two->position - flower->position, direction, axis;
  D3DXVec3Normalize(&direction, &towards);
  D3DXVec3Cross(&axis, &direction, &two->up);
  if (D3DXVec3Length(&axis) < ZERO_AXIS) return;
  for (TGameObj* part : {branch, branchleaves})
    if (part) part->rotatearound(angle, two->position, axis);
}

void aic_puzzleflower::shift(int sign, const char* idle) {
  const float d = travel * dt;
  const float r = turnrate * dt;
  const D3DXVECTOR3 up = object()->up * static_cast<float>(sign);
  // Down turns the branch by +r, up by -r.
  const float s = static_cast<float>(-sign);
  if (moved + d < travel) {
    step(up * d, s * r);
    turned += r;
    moved += d;
    return;
  }
  step(up * (travel - moved), s * (turnrate - turned));
  changestate(idle);
}
