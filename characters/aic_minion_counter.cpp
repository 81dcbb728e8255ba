// The minion countered by the heroine: the counter dispatch by her counter
// state, the wait before it is sent flying or hurled into another flying
// minion or the awake boss, the flight with its fall, the throw and the crash
// of both. The world's room centre follows the first minion to take off.
#include <cfloat>

#include "characters/aic_minion.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "world/gameworld.h"

namespace {

// Each counter state: its wait (ms), then thrown as, or else flies as.
struct TCounterReaction {
  const char* state;
  float delay;
  const char* thrown;
  const char* flies;
};

const TCounterReaction reactions[] = {
    {"recievecounterlongfront", 930, "counterthrowforwards", "counterflylongfront"},
    {"recievecounterlongback", 1430, "counterthrowbackwards", "counterflylongback"},
    {"recievecountershortfront", 1466, "counterthrowforwards", "counterflyshortfront"},
    {"recievecountershortback", 1433, "counterthrowbackwards", "counterflyshortback"},
};

// The heroine's successful counters and the reaction each one causes.
const std::pair<const char*, const char*> dispatch[] = {
    {"countersuccesslongfront", "recievecounterlongfront"},
    {"countersuccesslongback", "recievecounterlongback"},
    {"countersuccessshortfront", "recievecountershortfront"},
    {"countersuccessshortback", "recievecountershortback"},
};

// The flights searched for a target, in this order.
const char* const flights[] = {"counterflylongfront", "counterflylongback", "counterflyshortfront",
                               "counterflyshortback"};

// A flight lasts this long before the fall (ms); a flying target of a throw
// stays up this much longer (ms).
constexpr uint32_t flighttime = 8000, targetstaysup = 10000;  // ms
// A thrown minion travels this fast (units/s).
constexpr float throwspeed = 15;
// A frame of the throw that gains less than this part of its travel makes no progress.
constexpr float leastprogress = 0.1f;

// The boss at the end of its fight, which a throw must not take out of it.
bool bossdying(const std::string& state) { return state == "deathknockdown" || state == "predead"; }

}  // namespace

void aic_minion::registercounterstates() {
  for (const TCounterReaction& r : reactions) registerstate(r.state, &aic_minion::counterreaction);
  for (const char* state : flights) registerstate(state, &aic_minion::counterfly);
  registerstate("counterfallforwards", &aic_minion::counterfall);
  registerstate("counterfallbackwards", &aic_minion::counterfall);
  registerstate("counterthrowforwards", &aic_minion::counterthrow);
  registerstate("counterthrowbackwards", &aic_minion::counterthrow);
  registerstate("countercrashforwards", &aic_minion::countercrash);
  registerstate("countercrashbackwards", &aic_minion::countercrash);
}

void aic_minion::processcounter() {
  move(D3DXVECTOR3(0, 0, 0), agent().angleto(heroineposition()));
  const std::string state = heroinestate();
  for (const auto& [counter, reaction] : dispatch)
    if (state == counter) {
      changestate(reaction);
      return;
    }
  engage();
}

void aic_minion::counterreaction() {
  for (const TCounterReaction& r : reactions) {
    if (current != r.state || now() - statestart < r.delay) continue;
    bool thrown;
    if (census->activebossid() == -1) {
      throwtargetid = -1;
      for (const char* flight : flights)
        if (throwtargetid < 0) throwtargetid = census->firstinstate(flight);
      thrown = throwtargetid >= 0;
    } else {
      throwtargetid = census->activebossid();
      thrown = census->firstinstate("deathknockdown") == -1 && census->firstinstate("predead") == -1;
    }
    changestate(thrown ? r.thrown : r.flies);
    return;
  }
}

bool aic_minion::otherflying() const {
  for (const Minion* minion : CGameWorld::getinstance().minions)
    if (minion && minion != &agent() && iscounterflystate(minion->getstate())) return true;
  return false;
}

// Only the first of several minions in flight keeps the room centre, so that
// the last to land gives back the level's own (see generalentry).
void aic_minion::entercounterfly(const std::string&) {
  CGameWorld& world = CGameWorld::getinstance();
  if (!otherflying()) world.savedroomcenter = world.roomcenter;
  world.roomcenter = agent().position;
  removebody();
}

void aic_minion::counterfly() {
  if (now() - statestart >= flighttime)
    changestate(isstatein(current, {"counterflylongfront", "counterflyshortback"}) ? "counterfallforwards"
                                                                                  : "counterfallbackwards");
  stand();
}

void aic_minion::counterfall() {
  if (animationfinished()) {
    Minion& minion = agent();
    minion.stopaction(currentanim);
    minion.stopeffect("_float_wave");
    minion.stopeffect("_float_magic");
    getupordie();
  }
  stand();
}

void aic_minion::enterthrow(const std::string&) {
  throwtarget = findminion(throwtargetid);
  throwmissed = throwtarget == nullptr;
  throwdistance = FLT_MAX;
  if (!throwtarget) return;
  Minion& minion = agent();
  minion.moveandturn(minion.position, minion.angleto(throwtarget->position));
  if (!throwtarget->boss)
    if (auto* target = dynamic_cast<aic_minion*>(throwtarget->getaicontroller())) target->statestart += targetstaysup;
}

void aic_minion::lonecrash() {
  changestate(current == "counterthrowforwards" ? "countercrashforwards" : "countercrashbackwards");
  stand();
}

void aic_minion::counterthrow() {
  // Not there when the throw began: it flies as its counter would have sent it.
  if (throwmissed) {
    const std::string countered = previousstate();
    for (const TCounterReaction& r : reactions)
      if (countered == r.state) {
        changestate(r.flies);
        stand();
        return;
      }
    lonecrash();
    return;
  }
  // Looked up again each frame: a script or the boss's end may have removed it.
  throwtarget = findminion(throwtargetid);
  if (!throwtarget) {
    lonecrash();
    return;
  }
  Minion& minion = agent();
  const bool forwards = current == "counterthrowforwards";
  D3DXVECTOR3 toward = throwtarget->position - minion.position;
  const float distance = D3DXVec3Length(&toward);
  speed = throwspeed * dt;
  if (distance > speed) {
    // Stopped by a wall, or kept from a target on another floor: it crashes there.
    if (dt > 0 && distance > throwdistance - leastprogress * speed) {
      lonecrash();
      return;
    }
    throwdistance = distance;
    move(toward / distance * speed, 0);
    return;
  }
  Minion* target = throwtarget;
  throwtarget = nullptr;
  changestate(forwards ? "countercrashforwards" : "countercrashbackwards");
  if (target->boss) {
    if (!bossdying(target->getstate()) && target->getaicontroller() && target->getaicontroller()->hasstate("crash"))
      target->changestate("crash");
  } else {
    target->changestate(forwards ? "countercrashbackwards" : "countercrashforwards");
  }
  stand();
}

void aic_minion::countercrash() {
  if (!animationfinished()) return;
  Minion& minion = agent();
  minion.stopeffect("_float_wave");
  minion.stopeffect("_float_magic");
  changestate("dead");
}
