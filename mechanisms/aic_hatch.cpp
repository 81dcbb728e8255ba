// The trapdoor: each leaf moves 8 along the object's (not the leaves') up
// axis in whole steps, so it passes its travel by less than one step; at the
// same frame time a close takes as many steps as the open and returns it.
#include "mechanisms/aic_hatch.h"

#include "world/controllableobject.h"

namespace {

// How far each leaf slides.
constexpr float LEAF_TRAVEL = 8;

}  // namespace

aic_hatch::aic_hatch(float s) : speed(s) {
  id = "hatch";
  skipentryonce = true;
}

void aic_hatch::init() {
  aicontroller::init();
  registerstate("open", &aic_hatch::open);
  registerstate("close", &aic_hatch::close);
  registerstate("idleopened", &aic_hatch::waitforcommand);
  registerstate("idleclosed", &aic_hatch::waitforcommand);
  changestate("idleclosed");
}

void aic_hatch::bind() {
  leaf1 = findsceneobject(named("-hatch1"));
  leaf2 = findsceneobject(named("-hatch2"));
}

void aic_hatch::slide(float distance) {
  const D3DXVECTOR3 v = object()->up * distance;
  movewithbody(leaf1, v);
  movewithbody(leaf2, -v);
}

void aic_hatch::open() {
  const float step = speed * dt;
  if (wholestep(travelled, LEAF_TRAVEL, step))
    slide(step);
  else
    changestate("idleopened");
}

void aic_hatch::close() {
  const float step = speed * dt;
  if (wholestep(travelled, LEAF_TRAVEL, step))
    slide(-step);
  else
    changestate("idleclosed");
}
