#include "characters/aic_minion.h"

#include <btBulletDynamicsCommon.h>

#include "characters/aic_player.h"
#include "characters/calmixer.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/combatparams.h"
#include "core/crand.h"
#include "platform/timer.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// The special gauge rewards of the reactions to her blows.
constexpr float rewards[8] = {5, 0, 2, 12, 7, 18, 8, 25};
// The contact and scape radii of each minion differ by up to this many units.
constexpr int radiusjitter = 4;
// A restored body is a collision object of group 2 colliding with every group but 2.
constexpr int restoredgroup = 2;
constexpr int restoredmask = -1 & ~restoredgroup;

}  // namespace

aic_minion::aic_minion() { id = "minion"; }

aic_minion::aic_minion(TTracker* patrol) : path(patrol) {
  id = "minion";
  path->setpasses(-1);
  path->nextknot();
  haspath = true;
}

aic_minion::~aic_minion() = default;

void aic_minion::init() {
  aicontroller::init();
  readtuning();
  maxattackers = combatparams.maxattackants;
  initstate = haspath ? "wander" : "idle";
  float* reward[8] = {&rewarddead,   &rewardhit,   &rewardsecondhit, &rewardknockdown,
                      &rewardairhit, &rewardfloat, &rewardcounter,   &rewardcrash};
  for (int i = 0; i < 8; ++i) *reward[i] = rewards[i];
  census = &CCombatCensus::getinstance();
  const float j = static_cast<float>(crand() % radiusjitter);
  contactradius += j;
  scaperadius += j;

  registerapproachstates();
  registercombatstates();
  registerstate("celebratevictory", &aic_minion::celebratevictory);
  registerstate("clippingdecorator", &aic_minion::clippingdecorator);

  agent().glowon = true;
  changestate(initstate);
  noticed = false;
  countkill = true;
  waitnext = false;
}

void aic_minion::changestate(std::string state) {
  const std::string left = current;
  CSoundManager& sound = CSoundManager::getinstance();
  if (state == "celebratevictory")
    sound.playsound("minion_victory");
  else if (isstatein(state, {"shorthit", "groundhit", "lighthit", "heavyhit"}))
    sound.playsound("minion_hit_miss");
  playstateanimation(state);
  generalentry(state, left);
  approachentry(state, left);
  combatentry(state);
  Minion& minion = agent();
  if (census) census->update(minion.getid(), minion.position, minion.yaw, state);
  aicontroller::changestate(state);
}

void aic_minion::readtuning() {
  fov = combatparams.fov;
  visionlength = combatparams.length;
  contactradius = combatparams.contact;
  scaperadius = combatparams.scape;
  shortradius = combatparams.shortattack;
  lightradius = combatparams.lightattack;
  heavyradius = combatparams.heavyattack;
}

std::string aic_minion::animationof(const std::string& state) {
  auto it = combatparams.animations.find(state);
  return it == combatparams.animations.end() ? std::string() : it->second;
}

void aic_minion::playstateanimation(const std::string& state) {
  Minion& minion = agent();
  const std::string previousanim = currentanim;
  currentanim = animationof(state);
  if (currentanim == previousanim) return;
  if (!previousanim.empty() && !isstatein(previousanim, {"processimpact", "recieveairfloatinghit"}) &&
      !iscounterflystate(previousanim) && state != "dead") {
    minion.stopaction(previousanim);
    minion.clearcycle(previousanim);
  }
  if (isstatein(state, {"statue", "idle", "wander", "faceplayer", "chaseplayer", "gotoattack", "gotowait",
                        "orbitright", "orbitleft", "combatidle", "seekburiedplayer"}) ||
      iscounterflystate(state)) {
    if (!currentanim.empty()) minion.blendcycle(currentanim);
    return;
  }
  if (isstatein(state, {"dead", "processimpact", "processcounter", "disappear", "clippingdecorator"})) return;
  // The one-shots with a variant: the heroine behind the minion, or one draw in two.
  struct TVariant {
    const char* state;
    // The state whose animation plays instead; null: the state's name followed by "2".
    const char* instead;
    bool whenbehind;
  };
  static const TVariant variants[] = {
      {"recievehit", "recievebackhit", true},
      {"recievesecondhit", "recievebackhit", true},
      {"recieveknockdown", nullptr, false},
      {"deathknockdown", nullptr, false},
      {"recieveknockdownfallin", "recieveknockdownfallbackin", true},
      {"recieveknockdownfallout", "recieveknockdownfallbackout", true},
  };
  for (const TVariant& v : variants) {
    if (state != v.state) continue;
    if (v.whenbehind) {
      const Player* her = heroine();
      if (!(her && minion.isinfront(her->position))) currentanim = animationof(v.instead);
    } else if (crand() % 2 == 0) {
      currentanim = animationof(state + "2");
      spinpending = true;
    }
  }
  if (!currentanim.empty()) minion.executeaction(currentanim, true);
}

void aic_minion::generalentry(const std::string& state, const std::string& left) {
  if (iscounterflystate(left)) {
    restorebody();
    // The last of several minions in flight gives back the level's room centre.
    CGameWorld& world = CGameWorld::getinstance();
    if (!otherflying()) world.roomcenter = world.savedroomcenter;
  }
  Minion& minion = agent();
  if (!isstatein(state, {"prepareshorthit", "preparelighthit", "prepareheavyhit", "statue", "wakeup", "celebratevictory"}) &&
      minion.currentmodel)
    minion.currentmodel->setSkin("standard");
}

void aic_minion::removebody() { agent().removebodyfromphysics(); }

void aic_minion::restorebody() { agent().addbodytophysics(restoredgroup, restoredmask, false); }

bool aic_minion::animationfinished() const {
  const Minion& minion = agent();
  mossvale::CalMixer* mixer = minion.currentmodel ? minion.currentmodel->getmixer() : nullptr;
  if (!mixer || mixer->getAnimationActionList().empty()) return true;
  return mixer->getAnimationActionList().front()->getState() == CalAnimation::STATE_STOPPED;
}

Minion& aic_minion::agent() const { return *static_cast<Minion*>(getowner<CEntidad3D>()); }

Player* aic_minion::heroine() const { return CGameWorld::getinstance().heroine; }

D3DXVECTOR3 aic_minion::heroineposition() const {
  const Player* her = heroine();
  return her ? her->position : agent().position;
}

bool aic_minion::heroineburied() const {
  const Player* her = heroine();
  const aic_player* controller = her ? her->getplayercontroller() : nullptr;
  return controller && controller->isburiedstate();
}

std::string aic_minion::heroinestate() const {
  const Player* her = heroine();
  return her ? her->getstate() : std::string();
}

uint32_t aic_minion::now() { return timeGetTime(); }

std::string aic_minion::previousstate() const { return previous.empty() ? std::string() : previous.back(); }
