// The minion's states before blows are exchanged: patrolling and resting,
// noticing the heroine, turning to her and chasing her, searching for her
// while she is buried, closing to its attack distance, waiting its turn,
// circling her and taunting her; with the decisions between them.
#include <cmath>

#include "characters/aic_minion.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/crand.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// Within this angle of the facing the heroine counts as faced (1 degree).
constexpr float facedangle = 0.017453292f;
// The speeds (units/s) and turn rates (rad/s) of the states.
constexpr float wanderspeed = 2, wanderturn = 4;
constexpr float faceturn = 2.5f;
constexpr float chasespeed = 4, chaseturn = 3;
constexpr float backoffspeed = 1.5f, approachspeed = 4, approachturn = 3;
constexpr float waitspeed = 1.5f, waitturn = 2.5f;
constexpr float orbitspeed = 1.46f, orbitturn = 3;
// A patrol knot or search point closer than this is reached.
constexpr float knotreached = 0.8f;
// The attack distance is held within this tolerance.
constexpr float attacktolerance = 0.3f;
// A minion that cannot reach its distance in this time attacks short (ms).
constexpr float approachtimeout = 3000;
// An orbit grows by this much while another agent stands in the cone (5 degrees).
constexpr float orbitgrowth = 0.08726647f;
// The woken statue turns to flesh after this long (ms).
constexpr float wakeupdelay = 1500;
// The search lasts from the base time to the base time plus the spread (ms).
constexpr int searchbase = 4000, searchspread = 4000;
// Search points land this many whole units around her, each way.
constexpr int searchspan = 10, searchoffset = 5;
// One chance in these of resting, of taunting, of a heavy attack.
constexpr int restchance = 1000, tauntchance = 200, heavychance = 4;
// The room centre this close in front makes the attack short.
constexpr float roomcentrenear = 7;
// The wait keeps three times its distance when more than this many are engaged.
constexpr int crowdedwait = 3;

// The unsigned angle between two vectors; 0 when either has no length.
float anglebetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const float la = D3DXVec3Length(&a), lb = D3DXVec3Length(&b);
  if (!(la > 0) || !(lb > 0)) return 0;
  const float c = D3DXVec3Dot(&a, &b) / (la * lb);
  return std::acos(c < -1 ? -1 : c > 1 ? 1 : c);
}

}  // namespace

void aic_minion::registerapproachstates() {
  registerstate("statue", &aic_minion::statue);
  registerstate("wakeup", &aic_minion::wakeup);
  registerstate("idle", &aic_minion::idle);
  registerstate("wander", &aic_minion::wanderhandler);
  registerstate("rest", &aic_minion::rest);
  registerstate("faceplayer", &aic_minion::faceplayer);
  registerstate("chaseplayer", &aic_minion::chaseplayer);
  registerstate("seekburiedplayer", &aic_minion::seekburiedplayer);
  registerstate("gotoattack", &aic_minion::gotoattack);
  registerstate("gotowait", &aic_minion::gotowait);
  registerstate("orbitright", &aic_minion::orbit);
  registerstate("orbitleft", &aic_minion::orbit);
  registerstate("combatidle", &aic_minion::combatidle);
  registerstate("attitude", &aic_minion::attitude);
}

void aic_minion::approachentry(const std::string& state, const std::string& left) {
  if (isstatein(state, {"orbitleft", "orbitright"})) {
    // An orbit interrupted by a chase resumes its sweep.
    if (left != "chaseplayer") orbittravelled = 0;
  } else if (state == "gotoattack") {
    statestart = now();
  } else if (state == "seekburiedplayer") {
    startsearch();
  } else if (state == "wakeup") {
    CSoundManager::getinstance().playsound("minion6");
    agent().restarteffect("_vapor");
    statestart = now();
  } else if (state == "celebratevictory") {
    agent().changetexture("statue");
  }
}

void aic_minion::startsearch() {
  insertsearchpoint();
  searchduration = static_cast<float>(searchbase + crand() % searchspread);
  statestart = now();
}

void aic_minion::insertsearchpoint() {
  // A minion without a patrol path keeps its search points on a path of its own.
  if (!path) {
    path = std::make_unique<TTracker>(agent().name + "_search");
    path->setpasses(-1);
  }
  const D3DXVECTOR3 her = heroineposition();
  const float dx = static_cast<float>(crand() % searchspan - searchoffset);
  const float dz = static_cast<float>(crand() % searchspan - searchoffset);
  path->insertknot(D3DXVECTOR3(her.x + dx, her.y, her.z + dz), path->getcurrentindex());
  if (path->getcurrentindex() < 0) path->current = 0;
}

// Decisions.

void aic_minion::sense() {
  if (heroineburied()) {
    if (noticed) changestate("seekburiedplayer");
    return;
  }
  const Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  if (!heroine()) return;
  if (minion.isinviewcone(her, fov, visionlength) || minion.isnear(her, contactradius)) {
    noticed = true;
    engage();
  }
}

void aic_minion::engage() {
  const Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  if (!minion.isinviewcone(her, fov, visionlength))
    changestate("faceplayer");
  else if (!minion.isnear(her, contactradius))
    changestate("chaseplayer");
  else if (minion.iswithinangle(her, facedangle))
    attackhub();
  else
    changestate("faceplayer");
}

void aic_minion::attackhub() {
  if (census->countattackers() >= maxattackers || waitnext) {
    changestate("gotowait");
    waitnext = false;
  } else {
    if (census->countengaged() > 1) waitnext = true;
    chooseattack();
  }
  stand();
}

bool aic_minion::playercanbehit() const {
  const std::string state = heroinestate();
  if (isstatein(state, {"idle", "combatidle", "walk", "turning", "landingv", "landingf", "landinghard", "counter",
                   "airpunishin", "airpunishout"}))
    return true;
  return isstatein(state, {"attackin", "attackmid", "attackout"}) && crand() % 4 == 0;
}

void aic_minion::chooseattack() {
  if (playercanbehit()) {
    const Minion& minion = agent();
    const D3DXVECTOR3 centre = CGameWorld::getinstance().roomcenter;
    if (crand() % heavychance == 0 && census->activebossid() == -1)
      attackkind = "heavy";
    else if (minion.isnear(centre, roomcentrenear) && minion.isinfront(centre))
      attackkind = "short";
    else
      attackkind = crand() % 2 == 0 ? "short" : "light";
    changestate("gotoattack");
  }
  stand();
}

void aic_minion::startorbit() {
  orbittarget = census->orbitangle(agent().getid());
  changestate(orbittarget < 0 ? "orbitleft" : "orbitright");
  stand();
}

// Handlers.

void aic_minion::statue() {}

void aic_minion::wakeup() {
  Minion& minion = agent();
  if (now() - statestart >= wakeupdelay) {
    if (minion.currentmodel && minion.currentmodel->getskin() != "standard") {
      minion.changetexture("standard");
      CSoundManager::getinstance().playsound("minion_stomp");
    }
    if (animationfinished()) {
      minion.glowon = true;
      changestate("chaseplayer");
    }
  }
  stand();
}

void aic_minion::idle() {
  sense();
  stand();
}

void aic_minion::wanderhandler() {
  // Without a patrol path there is nothing to follow.
  if (!haspath || !path) {
    changestate("idle");
    stand();
    return;
  }
  const D3DXVECTOR3 knot = path->getcurrentknot();
  if (agent().isnear(knot, knotreached)) {
    path->nextknot();
    stand();
    return;
  }
  speed = wanderspeed * dt;
  forward(turntoward(knot, wanderturn));
  sense();
  if (current == "wander" && crand() % restchance == 0) {
    changestate("rest");
    stand();
  }
}

void aic_minion::rest() {
  if (animationfinished())
    changestate(haspath ? "wander" : "idle");
  else
    sense();
  stand();
}

void aic_minion::faceplayer() {
  if (heroineburied()) {
    changestate("seekburiedplayer");
    stand();
    return;
  }
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  if (minion.iswithinangle(her, facedangle)) {
    if (previousstate() == "combatidle")
      changestate("combatidle");
    else
      engage();
    return;
  }
  turntoheroine();
}

void aic_minion::turntoheroine() {
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  const float turn = turntoward(her, faceturn);
  const std::string key = current + (turn < 0 ? "right" : "left");
  const std::string turning = animationof(key);
  if (currentanim != turning) {
    if (!currentanim.empty()) minion.clearcycle(currentanim);
    currentanim = turning;
    if (!currentanim.empty()) minion.blendcycle(currentanim);
  }
  move(D3DXVECTOR3(0, 0, 0), turn);
  if (!minion.isnear(her, scaperadius)) changestate("chaseplayer");
}

void aic_minion::chaseplayer() {
  if (heroineburied()) {
    changestate("seekburiedplayer");
    stand();
    return;
  }
  const D3DXVECTOR3 her = heroineposition();
  if (agent().isnear(her, contactradius)) {
    const std::string left = previousstate();
    if (isstatein(left, {"orbitleft", "orbitright"}))
      changestate(left);
    else
      engage();
    return;
  }
  speed = chasespeed * dt;
  forward(turntoward(her, chaseturn));
}

void aic_minion::seekburiedplayer() {
  if (!searchburied(chasespeed, chaseturn)) {
    engage();
    stand();
  }
}

bool aic_minion::searchburied(float speedpersecond, float turnrate) {
  if (!heroineburied()) return false;
  Minion& minion = agent();
  if (now() - statestart < searchduration) {
    const D3DXVECTOR3 point = path ? path->getcurrentknot() : minion.position;
    if (!minion.isnear(point, knotreached)) {
      speed = speedpersecond * dt;
      forward(turntoward(point, turnrate));
    } else {
      insertsearchpoint();
      stand();
    }
    return true;
  }
  D3DXVECTOR3 her = heroineposition();
  her.y = minion.position.y;
  if (minion.isnear(her, shortradius)) {
    changestate("groundhit");
    stand();
    return true;
  }
  speed = speedpersecond * dt;
  forward(turntoward(her, turnrate));
  return true;
}

void aic_minion::gotoattack() {
  approachattack({attacktolerance, backoffspeed, "walk_back", approachspeed, "run"});
}

void aic_minion::approachattack(const TApproach& tuning) {
  float radius = shortradius;
  const char* prepare = "prepareshorthit";
  if (attackkind == "light") {
    radius = lightradius;
    prepare = "preparelighthit";
  } else if (attackkind == "heavy") {
    radius = heavyradius;
    prepare = "prepareheavyhit";
  }
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  const D3DXVECTOR3 offset = her - minion.position;
  const float d = D3DXVec3Length(&offset);
  auto loop = [&](const char* animation) {
    if (currentanim == animation) return;
    if (!currentanim.empty()) minion.clearcycle(currentanim);
    currentanim = animation;
    minion.blendcycle(animation);
  };
  if (d < radius - tuning.tolerance) {
    speed = tuning.backspeed * dt;
    loop(tuning.backloop);
    backward(turntoward(her, approachturn));
  } else if (d > radius + tuning.tolerance) {
    speed = tuning.forwardspeed * dt;
    loop(tuning.forwardloop);
    forward(turntoward(her, approachturn));
  } else {
    changestate(prepare);
    stand();
  }
  if (current == "gotoattack" && now() - statestart >= approachtimeout) {
    changestate("prepareshorthit");
    stand();
  }
}

void aic_minion::gotowait() {
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  float radius = contactradius;
  if (census->countengaged() > crowdedwait) radius *= 3;
  const D3DXVECTOR3 offset = her - minion.position;
  if (D3DXVec3Length(&offset) < radius) {
    speed = waitspeed * dt;
    backward(turntoward(her, waitturn));
    if (census->countengaged() < 2) chooseattack();
    if (heroineburied()) {
      changestate("seekburiedplayer");
      stand();
    }
    return;
  }
  startorbit();
}

void aic_minion::orbit() {
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  const bool right = current == "orbitright";
  if (orbittravelled >= std::fabs(orbittarget)) {
    changestate("combatidle");
    stand();
    return;
  }
  const D3DXVECTOR3 step = minion.right * ((right ? -orbitspeed : orbitspeed) * dt);
  move(step, turntoward(her, orbitturn));
  orbittravelled += anglebetween(her - minion.position, her - (minion.position + step));
  for (const Minion* other : CGameWorld::getinstance().minions) {
    // The minion itself always stands at the cone's apex.
    if (other == &minion) continue;
    if (minion.isinviewcone(other->position, fov, visionlength)) {
      orbittarget += right ? orbitgrowth : -orbitgrowth;
      break;
    }
  }
  if (minion.isnear(her, contactradius + 1)) {
    if (census->countattackers() < maxattackers) chooseattack();
  } else {
    changestate("chaseplayer");
  }
  if (heroineburied()) {
    changestate("seekburiedplayer");
    stand();
  }
}

void aic_minion::combatidle() {
  const D3DXVECTOR3 her = heroineposition();
  if (agent().iswithinangle(her, facedangle)) {
    if (census->countattackers() < maxattackers) {
      chooseattack();
    } else {
      if (heroineburied()) {
        changestate("seekburiedplayer");
        stand();
      }
      if (current == "combatidle" && crand() % tauntchance == 0) changestate("attitude");
    }
  } else {
    changestate("faceplayer");
  }
  stand();
}

void aic_minion::attitude() {
  if (animationfinished()) changestate("combatidle");
  stand();
}

void aic_minion::celebratevictory() { stand(); }

void aic_minion::clippingdecorator() {}
