// The energy ball: "startmoving" picks the way from the sign of the speed (a
// speed of 0 keeps it waiting there); the ball turns in place without its
// body while its spheres circle it about its own axes.
#include "mechanisms/aic_energyball.h"

#include "world/controllableobject.h"

namespace {

// The spheres' rates in radians per second, turning left and right.
constexpr float LEFT_UP_RATE = 1.5f;
constexpr float LEFT_FRONT_RATE = 3.0f;
constexpr float RIGHT_RATE = 3.0f;

}  // namespace

aic_energyball::aic_energyball(float speed) : rotationspeed(speed) {
  id = "energyball";
  skipentryonce = true;
}

void aic_energyball::init() {
  aicontroller::init();
  registerstate("stopped", &aic_energyball::waitforcommand);
  registerstate("startmoving", &aic_energyball::startmoving);
  registerstate("rotatingleft", &aic_energyball::rotateleft);
  registerstate("rotatingright", &aic_energyball::rotateright);
  changestate("stopped");
}

void aic_energyball::bind() {
  sphere00 = findsceneobject(named("-sphere00"));
  sphere01 = findsceneobject(named("-sphere01"));
}

void aic_energyball::startmoving() {
  if (rotationspeed > 0) changestate("rotatingleft");
  else if (rotationspeed < 0) changestate("rotatingright");
}

void aic_energyball::rotateleft() {
  ControllableObject* ball = object();
  turnwithoutbody(ball, rotationspeed * dt);
  if (sphere00) sphere00->rotatearound(LEFT_UP_RATE * dt, ball->position, ball->up);
  if (sphere01) sphere01->rotatearound(LEFT_FRONT_RATE * dt, ball->position, ball->front);
}

void aic_energyball::rotateright() {
  ControllableObject* ball = object();
  turnwithoutbody(ball, -rotationspeed * dt);
  if (sphere00) sphere00->rotatearound(-RIGHT_RATE * dt, ball->position, ball->up);
  if (sphere01) sphere01->rotatearound(-RIGHT_RATE * dt, ball->position, ball->right);
}
