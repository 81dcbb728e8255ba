/*
 * Gives a placed object a controller and measures how far each frame carries it. The constructor
 * shares the source's mesh and body and copies its placement and settings. Each update runs the
 * controller first, then optionally takes the body's pose, and finally derives the displacement
 * and yaw change from the states saved at the start.
 */
#include "world/controllableobject.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "scripting/console.h"
#include "world/physicsconversions.h"

ControllableObject::ControllableObject(const TGameObj& source) : TGameObj(SharedFrom{}, source) {
  name = source.name;
  setfrommatrix(source.world);
  radius = source.radius;
  visible = source.visible;
  response = source.response;
  teleportid = source.teleportid;
  glowy = source.glowy;
  mix = source.mix;
  alphatest = source.alphatest;
  flag = source.flag;
  glowlevel = source.glowlevel;
  baseglowlevel = source.baseglowlevel;
  glowjitter = source.glowjitter;
  glowkind = source.glowkind;
  glowon = source.glowon;
  physicssync = false;
  // Contacts find their object through this pointer. The source's destructor clears it only while
  // it still names the source, so the source may go first.
  if (body) body->setUserPointer(this);
}

ControllableObject::~ControllableObject() = default;

void ControllableObject::setcontroller(aicontroller* c) {
  controller.reset(c);
  // The owner is kept as a void pointer, so handlers must ask getowner for the same type that is
  // passed here.
  if (controller) controller->setowner(this);
}

void ControllableObject::initcontroller() {
  if (controller) controller->init();
}

namespace {

// The yaw of a body's front axis, as the placement's yaw is measured.
float bodyyaw(const btTransform& pose) {
  const btVector3 front = pose.getBasis().getColumn(2);
  return std::atan2(front.x(), front.z());
}

}  // namespace

void ControllableObject::update(float dt) {
  const D3DXVECTOR3 before = position;
  const float yawbefore = yaw;
  // A copy, not a reference: the controller may move the body before the two poses are compared.
  const btTransform bodybefore = body ? body->getWorldTransform() : btTransform::getIdentity();
  if (controller) controller->update(dt);
  if (physicssync && body) {
    D3DXMATRIX pose;
    matrixfromtransform(pose, body->getWorldTransform());
    setfrommatrix(pose);
  }
  // An object that follows its body moved as its body did in the step.
  if (!body || physicssync) {
    lastdisplacement = position - before;
    lastyawchange = yaw - yawbefore;
    return;
  }
  // What stands on the object stands on its body: a move of the placement
  // alone (moveandturn) carries nothing.
  const btTransform& bodyafter = body->getWorldTransform();
  const btVector3 moved = bodyafter.getOrigin() - bodybefore.getOrigin();
  lastdisplacement = D3DXVECTOR3(moved.x(), moved.y(), moved.z());
  // The remainder keeps a turn across the half circle small: from 3.1 to -3.1 the plain difference
  // is -6.2, the result about 0.083.
  lastyawchange = std::remainder(bodyyaw(bodyafter) - bodyyaw(bodybefore), 6.2831853f);
}

std::string ControllableObject::getstate() const { return controller ? controller->getstate() : std::string(); }

void ControllableObject::changestate(std::string state) {
  if (!controller) {
    CConsole::getinstance().print("<FAILED> Object '" + name + "' has no controller", 255, 0, 0);
    return;
  }
  controller->changestate(state);
  CConsole::getinstance().print("<OK> Changed '" + name + "' controller's state to '" + state + "'", 0,
                                255, 0);
}
