// The rotating platform's thirteen states: the quarter turn's last frame turns
// only what remains of pi/2, the lowering and raising end exactly at 20, and
// the return to the starting height moves towards it from either side, in
// whole steps. "resetrotation" ends in "stoppedtotally", the rest that waits
// for a command.
#include "mechanisms/aic_rotatingplat.h"

#include <cmath>

#include "world/controllableobject.h"

namespace {

constexpr float QUARTER_TURN = 1.5707964f;
constexpr uint32_t PAUSE_MS = 1000;
// The depth of "disconnect" and "connect", the rate of "disconnect" and the
// rate of "connect" in units of the lift speed.
constexpr float DISCONNECT_DEPTH = 20;
constexpr float DISCONNECT_RATE = 3;
constexpr float CONNECT_FACTOR = 2;
const char* const L = "spinningleft";
const char* const R = "spinningright";

}  // namespace

// Entering a turn flips sign before its first step, so the first moving turn uses the opposite of
// the value set here. With rot = -1, sign starts at -1 and becomes 1: the first left turn rises
// and the next one sinks. Plain turns flip it too.
aic_rotatingplat::aic_rotatingplat(float rot, float lift)
    : rotationspeed(rot), liftspeed(lift), sign(rot > 0 ? 1 : -1) {
  id = "rotatingplat";
  skipentryonce = true;
}

void aic_rotatingplat::init() {
  aicontroller::init();
  registerstate("stoppedtotally", &aic_rotatingplat::waitforcommand);
  registerstate("stoppedstandard", &aic_rotatingplat::stoppedstandard);
  registerstate("stoppedmoving", &aic_rotatingplat::stoppedmoving);
  registerstate("rotateleft", &aic_rotatingplat::rotateleft);
  registerstate("rotateright", &aic_rotatingplat::rotateright);
  registerstate("rotateleftandmove", &aic_rotatingplat::rotateleftandmove);
  registerstate("rotaterightandmove", &aic_rotatingplat::rotaterightandmove);
  registerstate("reset", &aic_rotatingplat::reset);
  registerstate("resetelevation", &aic_rotatingplat::resetelevation);
  registerstate("resetrotation", &aic_rotatingplat::resetrotation);
  registerstate("disconnect", &aic_rotatingplat::disconnect);
  registerstate("connect", &aic_rotatingplat::connect);
  registerstate("disconnected", &aic_rotatingplat::waitforcommand);
  // Taken before any move, as the marks that the resets return to. The height is world y while the
  // lift follows the up axis, so the two measures agree only while that axis is vertical.
  baseheight = object()->position.y;
  baseyaw = object()->yaw;
  changestate("stoppedtotally");
}

void aic_rotatingplat::bind() {
  gear0 = findcontrollable(named("-gear0"), {L, R, "stopped"});
  gear1 = findcontrollable(named("-gear1"), {L, R, "stopped"});
  pillar = findsceneobject(named("-pillar"));
}

// The reset states match no branch, so through them the gears keep the last command they were
// given.
void aic_rotatingplat::enter(const std::string& state) {
  if (state == "rotateleft" || state == "rotateleftandmove") {
    command(gear0, L);
    command(gear1, R);
    sign = -sign;
  } else if (state == "rotateright" || state == "rotaterightandmove") {
    command(gear0, R);
    command(gear1, L);
    sign = -sign;
  } else if (state == "stoppedstandard" || state == "disconnect" || state == "disconnected" || state == "connect" ||
             state == "stoppedmoving" || state == "stoppedtotally") {
    command(gear0, "stopped");
    command(gear1, "stopped");
  }
}

void aic_rotatingplat::changestate(std::string state) {
  // On every change, the one init makes included.
  if (state == "stoppedstandard" || state == "stoppedmoving") stopstart = now();
  // Signed: positive when the platform stands above its start. It is measured afresh on each
  // entry, so a second "resetelevation" works on what the first one left.
  if (state == "reset" || state == "resetelevation") elevation = object()->position.y - baseheight;
  aic_mechanism::changestate(state);
}

// The states share these two counters, and each turn or lift has to start from 0: a full count
// left over would end the next one before it moved.
void aic_rotatingplat::resetcounters() {
  turned = 0;
  moved = 0;
}

void aic_rotatingplat::stoppedstandard() {
  if (since(stopstart) >= PAUSE_MS) changestate("rotateleft");
}

void aic_rotatingplat::stoppedmoving() {
  if (since(stopstart) >= PAUSE_MS) changestate(rotationspeed < 0 ? "rotateleftandmove" : "rotaterightandmove");
}

// At 1 radian per second and dt = 0.5 the steps are 0.5, 0.5, 0.5 and a rest of about 0.071.
// Storing QUARTER_TURN itself, not a sum, makes the callers' end test exact.
float aic_rotatingplat::turnstep() {
  const float a = std::fabs(rotationspeed) * dt;
  if (turned + a < QUARTER_TURN) {
    turned += a;
    return a;
  }
  const float rest = QUARTER_TURN - turned;
  turned = QUARTER_TURN;
  return rest;
}

void aic_rotatingplat::turngears(float angle) {
  TGameObj* o = object();
  if (gear0) gear0->rotatearound(angle, o->position, o->up);
  if (gear1) gear1->rotatearound(angle, o->position, o->up);
}

void aic_rotatingplat::moveall(const D3DXVECTOR3& v) {
  movewithbody(object(), v);
  movewithbody(gear0, v);
  movewithbody(gear1, v);
  movewithbody(pillar, v);
}

void aic_rotatingplat::rotate(float way) {
  // The end is seen one frame after the last step, so that frame turns nothing.
  if (!(turned < QUARTER_TURN)) {
    changestate("stoppedstandard");
    return;
  }
  const float a = turnstep();
  turnwithbody(object(), way * a);
  turngears(way * a);
}

void aic_rotatingplat::rotateandmove(float way) {
  if (!(turned < QUARTER_TURN)) {
    changestate("stoppedmoving");
    // Only a finished right turn ends the hold; left turns neither obey nor clear it.
    if (way < 0) hold = false;
    return;
  }
  const float a = turnstep();
  const float m = liftspeed * dt;
  TGameObj* o = object();
  if (way < 0 && hold) {
    turnwithbody(o, way * a);
    turngears(way * a);
  } else {
    const D3DXVECTOR3 d = o->up * (m * sign);
    o->setlocation(o->position + d, way * a);
    movewithbody(gear0, d);
    movewithbody(gear1, d);
    turngears(way * a);
    movewithbody(pillar, d);
  }
  moved += m;
}

void aic_rotatingplat::resetelevation() {
  const float m = liftspeed * dt;
  // Whole steps can overshoot: from 5 above with m = 0.4, thirteen steps go 5.2 down and end 0.2
  // below.
  if (moved < std::fabs(elevation)) {
    // Towards the starting height, from above or below.
    moveall(object()->up * (elevation > 0 ? -m : m));
    moved += m;
    return;
  }
  // Coming from "reset", the state is entered once more to take up that overshoot from the other
  // side; the second pass ends in "disconnected".
  const bool firstpass = !previous.empty() && previous.back() == "reset";
  changestate(firstpass ? "resetelevation" : "disconnected");
}

// The whole difference is turned in a single frame, the gears with it.
void aic_rotatingplat::resetrotation() {
  const float angle = baseyaw - object()->yaw;
  turnwithbody(object(), angle);
  turngears(angle);
  changestate("stoppedtotally");
}

// The step is clipped to the depth, so a lowering and a raising cancel out. Neither checks the
// present height: each moves 20 from wherever the platform stands.
void aic_rotatingplat::shift(float way, float rate, const char* next) {
  bool ended;
  const D3DXVECTOR3 up = object()->up;
  const float m = clippedstep(moved, DISCONNECT_DEPTH, rate * dt, &ended);
  moveall(up * (way * m));
  if (ended) changestate(next);
}

void aic_rotatingplat::disconnect() { shift(-1, DISCONNECT_RATE, "disconnected"); }

// Ends in the timed rest, so plain left turns follow a second later, whatever ran before the
// lowering.
void aic_rotatingplat::connect() { shift(1, CONNECT_FACTOR * liftspeed, "stoppedstandard"); }
