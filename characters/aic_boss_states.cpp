// The boss's per-frame handlers: waking, patrolling its path, turning to and
// chasing the heroine, searching for her while she is buried, closing to its
// attack distance, its strikes, waiting while a minion is countered, its
// crashes, the knock-down that its death follows from, and its disappearance.
#include <cmath>

#include "characters/aic_boss.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/combatparams.h"
#include "scripting/scriptfunctions_objects.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

// Within this angle of the facing the heroine counts as faced (1 degree).
constexpr float facedangle = 0.017453292f;
// Speeds in units per second and turn rates in radians per second.
constexpr float walkspeed = 2.9f, walkturn = 4;
constexpr float searchspeed = 2, searchturn = 4;
constexpr float backoffspeed = 2.175f;
// A path knot closer than this is reached.
constexpr float knotreached = 0.8f;
// The attack distance is held within this tolerance.
constexpr float attacktolerance = 0.5f;
// The ground strike's damage.
constexpr float groundstrikedamage = 10;
// The knocked-down boss gets up after this long when not finished (ms).
constexpr uint32_t knockdowntime = 6000;

// The dispensers that the boss's disappearance switches off.
const char* const dispensers[] = {"dispen00", "dispen01"};

}  // namespace

void aic_boss::wakeup() {
  if (animationfinished()) {
    agent().glowon = true;
    changestate("chaseplayer");
  }
  stand();
}

void aic_boss::still() { stand(); }

void aic_boss::idlepassive() {
  // The countered minion may fly off instead of being thrown, or its throw
  // may end: once none is countered or thrown the boss fights on.
  if (!minionbeingcountered()) {
    engage();
    return;
  }
  stand();
}

void aic_boss::wanderhandler() {
  // Without a path there is nothing to walk.
  if (!haspath || !path) {
    changestate("idle");
    stand();
    return;
  }
  const D3DXVECTOR3 knot = path->getcurrentknot();
  if (!agent().isnear(knot, knotreached)) {
    speed = walkspeed * dt;
    forward(turntoward(knot, walkturn));
    return;
  }
  // Signed, so that a path of fewer than two knots ends at once.
  if (path->getcurrentindex() < path->getknotcount() - 2)
    path->nextknot();
  else
    changestate("idle");
  stand();
}

void aic_boss::faceplayer() {
  if (heroineburied()) {
    changestate("seekburiedplayer");
    stand();
    return;
  }
  // Facing her, it always engages.
  if (agent().iswithinangle(heroineposition(), facedangle)) {
    engage();
    return;
  }
  turntoheroine();
}

void aic_boss::chaseplayer() {
  if (heroineburied()) {
    changestate("seekburiedplayer");
    stand();
    return;
  }
  if (minionbeingcountered()) {
    changestate("idlepassive");
    return;
  }
  const D3DXVECTOR3 her = heroineposition();
  if (agent().isnear(her, contactradius)) {
    engage();
    return;
  }
  speed = walkspeed * dt;
  forward(turntoward(her, walkturn));
}

void aic_boss::seekburiedplayer() {
  if (!searchburied(searchspeed, searchturn)) engage();
}

void aic_boss::gotoattack() {
  approachattack({attacktolerance, backoffspeed, "walk_back", walkspeed, "walk_forward"});
}

void aic_boss::attitude() {
  // The boss has no "combatidle" of its own: it fights on.
  if (animationfinished()) {
    engage();
    return;
  }
  stand();
}

void aic_boss::prepareheavyhit() {
  if (animationfinished()) {
    restorebody();
    shake(0.5f, 0, 5, 0, 1000);
    changestate("heavyhit");
  }
  stand();
}

void aic_boss::groundhit() { groundstrike(groundstrikedamage); }

void aic_boss::crash() {
  if (agent().getlife() <= 0) {
    changestate("deathknockdown");
    stand();
    return;
  }
  if (animationfinished()) {
    engage();
    return;
  }
  stand();
}

void aic_boss::getup() {
  if (animationfinished()) {
    Minion& boss = agent();
    boss.stopaction(currentanim);
    boss.setlife(getuplife);
    engage();
    return;
  }
  stand();
}

void aic_boss::deathknockdown() {
  if (now() - statestart >= knockdowntime && animationfinished()) {
    agent().stopaction(animationof("deathknockdown"));
    changestate("getup");
  }
  stand();
}

void aic_boss::predead() {
  if (animationfinished()) changestate("dead");
  stand();
}

void aic_boss::dead() {
  changestate("disappear");
  stand();
}

void aic_boss::disappear() {
  Minion& boss = agent();
  CGameWorld& world = CGameWorld::getinstance();
  world.removeminion(&boss, true);
  // Every other agent dies; the boss itself has died already.
  for (Minion* minion : world.minions)
    if (minion != &boss) minion->changestate("dead");
  for (const char* name : dispensers)
    if (ControllableObject* dispenser = scriptfunctions::getcontroller(name)) dispenser->changestate("jombo");
}
