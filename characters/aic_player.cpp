/*
 * Registers the heroine's named states with their handlers, switches between them, and supplies
 * the steps those handlers share: reading input, turning, watching animations and testing enemies.
 * Movement input passes through readmoveintent, which leaves targetyaw and burieddisplacement in
 * the record, while turntowards converts an angle into the agent's desired yaw. The state name in
 * current is shared widely: it decides which form's animations are stopped, so changestate does
 * its leaving and entering work before the base class replaces that name. The hit tests judge an
 * enemy by its state name alone, except that a boss passes them whatever its state.
 */
#include "characters/aic_player.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/angles.h"
#include "app/inputmanager.h"  // the numbered input actions
#include "cameras/cameramanager.h"
#include "characters/calmixer.h"
#include "characters/charactermodel.h"
#include "characters/combatcensus.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "platform/timer.h"
#include "render/particlemanager.h"
#include "world/gameworld.h"
#include "world/logickinds.h"
#include "world/logictriangle.h"
#include "world/tracker.h"

namespace {

constexpr float pi = 3.14159265f;

// Handlers take no arguments and return nothing; whatever they pass to one another travels through
// the controller's fields.
typedef void (aic_player::*playerhandler)();

bool isin(const std::string& state, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (state == name) return true;
  return false;
}

// The enemy states in which no hit lands.
const std::set<std::string>& unhittable() {
  // Built on the first call and kept, so the hit tests that run during play pay only for a lookup.
  static const std::set<std::string> states = {
      "statue", "wakeup", "prepareheavyhit", "heavyhit", "lighthit", "shorthit", "recieveknockdown",
      "recievecounterlongfront", "recievecounterlongback", "recievecountershortfront", "recievecountershortback",
      "counterflylongfront", "counterflylongback", "counterflyshortfront", "counterflyshortback",
      "counterfallforwards", "counterfallbackwards", "counterthrowforwards", "counterthrowbackwards",
      "countercrashforwards", "countercrashbackwards", "dead", "disappear", "fall", "recieveairfloatinghit",
      "recieveupwardhit", "celebratevictory", "deathknockdown", "recieveknockdownfallout",
      "recieveknockdownfallin", "recieveknockwallin", "recieveknockwallout"};
  return states;
}

// The cast is unchecked: the enemy must be non-null and really a Minion, so each caller tests for
// null first.
bool isboss(const GameAgentFSM* enemy) { return static_cast<const Minion*>(enemy)->boss; }

}  // namespace

aic_player::aic_player() = default;

aic_player::~aic_player() = default;

void aic_player::init() {
  // The base part is set up before any state is registered with it.
  aicontroller::init();
  // The 56 states, in their order.
  static const std::pair<const char*, playerhandler> table[] = {
      {"nocontrol", &aic_player::nocontrol},
      {"attackin", &aic_player::attackin},
      {"attackmid", &aic_player::attackmid},
      {"attackout", &aic_player::attackout},
      {"processimpact", &aic_player::processimpact},
      {"receivehit", &aic_player::receivehit},
      {"receiveknockdown", &aic_player::receivehit},
      {"receivedamage", &aic_player::receivedamage},
      {"counter", &aic_player::counter},
      {"preparecountersuccess", &aic_player::preparecountersuccess},
      {"countersuccesslongfront", &aic_player::countersuccess},
      {"countersuccesslongback", &aic_player::countersuccess},
      {"countersuccessshortfront", &aic_player::countersuccess},
      {"countersuccessshortback", &aic_player::countersuccess},
      {"upwardattackin", &aic_player::upwardattackin},
      {"upwardattackmid", &aic_player::upwardattackmid},
      {"upwardattackout", &aic_player::upwardattackout},
      {"idle", &aic_player::idle},
      {"combatidle", &aic_player::combatidle},
      {"bury", &aic_player::bury},
      {"walk", &aic_player::walk},
      {"turning", &aic_player::turning},
      {"jumpv", &aic_player::jumpv},
      {"jumpingv", &aic_player::jumpingv},
      {"jumpdoublev", &aic_player::jumpdoublev},
      {"jumpingdoublev", &aic_player::jumpingdoublev},
      {"landingv", &aic_player::landingv},
      {"landingf", &aic_player::landingf},
      {"landinghard", &aic_player::landinghard},
      {"idleburied", &aic_player::idleburied},
      {"unbury", &aic_player::unbury},
      {"backtrack", &aic_player::backtrack},
      {"nosy", &aic_player::nosy},
      {"falling", &aic_player::falling},
      {"walkburied", &aic_player::walkburied},
      {"burying", &aic_player::burying},
      {"unburying", &aic_player::unburying},
      {"facecounter", &aic_player::facecounter},
      {"dead", &aic_player::dead},
      {"buryteleport", &aic_player::buryteleport},
      {"teleporting", &aic_player::teleporting},
      {"unburyteleport", &aic_player::unburyteleport},
      {"buryingteleport", &aic_player::buryingteleport},
      {"unburyingteleport", &aic_player::unburyingteleport},
      {"evasion_in", &aic_player::evasionin},
      {"evasion_out", &aic_player::evasionout},
      {"imbalancein", &aic_player::imbalancein},
      {"imbalancemid", &aic_player::imbalancemid},
      {"imbalanceout", &aic_player::imbalanceout},
      {"airpunishin", &aic_player::airpunishin},
      {"airpunishout", &aic_player::airpunishout},
      {"airattackin", &aic_player::airattackin},
      {"airattackmid", &aic_player::airattackmid},
      {"airattackout", &aic_player::airattackout},
      {"luaidle", &aic_player::nocontrol},
      {"luawalk", &aic_player::luawalk},
  };
  // Some names share a handler, such as "receivehit" with "receiveknockdown" and the four
  // "countersuccess" names; the name in current is what still tells them apart.
  for (const auto& [name, handler] : table) registerstate(name, handler);

  turnrate = 40.0f;
  tracker = nullptr;
  currentanim = "idle";
  trail.clear();
  cameraleft = D3DXVECTOR3(1, 0, 0);
  buriedspeed = buriedbasespeed = 3.5f;
  buriedturnrate = 40.0f;
  walkspeed = 5.4f;
  jumpmovespeed = doublejumpmovespeed = 4.5f;
  teleportspeed = 25.0f;
  powerupbonus = 0;
  powerupamount = 7.0f;
  powerdownpenalty = 0;
  powerdownamount = 0.875f;
  pushdistance = 0;
  counterstart = 0;
  // Both clocks start at the present moment, so a delay measured from either runs its full length
  // after init instead of counting as long past.
  groundtime = combattime = now();
  targetyaw = 0;
  burieddisplacement = D3DXVECTOR3(0, 0, 0);
  upwardrequest = damagedout = false;
  unburytilt = 0;
  airtarget = counterenemy = nullptr;
  combostep = 0;
  attackqueued = counterdone = attackhit = airhit = false;
  counterwindow = true;
  counterposition = D3DXVECTOR3(0, 0, 0);
  // With no ground, groundkind gives 0 and groundnormal falls back to her own up vector, so both
  // can be called before any triangle has been found.
  ground = nullptr;
  effectoff("pasos_Ketrel");
  effectoff("Ketrel_teleport_flower_bury");
  effectoff("Ketrel_teleport_flower_unbury");
  effecton("Ketrel_walk_polen");
  id = "player";
}

// The order matters: clearing and stopping read current to tell which form she was in, and the
// entry actions receive both names, so the base class switches the state last.
void aic_player::changestate(std::string state) {
  // A copy, because current is overwritten by the base call while the old name is still being
  // compared.
  const std::string left = current;
  if (!isin(state, {"bury", "buryteleport", "teleporting", "unburyteleport"})) {
    clearcycles();
    stopactions();
  }
  // Passing from "buryteleport" to "teleporting" keeps her hidden, since both count as flight. Any
  // other state entered from these two, even "unburyteleport" or a hit, ends it before the entry
  // actions run.
  if (inflight(left) && !inflight(state)) endflight();
  runentryactions(state, left);
  if (state != "evasion_in") effectoff("Ketrel_evasion_move");
  // The combo count survives only within the three attack states; going from "attackout" to
  // "attackin" keeps it, while a detour through "combatidle" starts the chain over.
  if (combostep != 0 && !isin(state, {"attackin", "attackmid", "attackout"})) combostep = 0;
  aicontroller::changestate(state);
}

bool aic_player::inflight(const std::string& state) {
  return state == "buryteleport" || state == "teleporting";
}

// The flight hides her and keeps her walking body with the walking flag
// clear. An arrival sets the flag again; a hit on the way leaves it clear, and
// she goes on in her buried form.
void aic_player::endflight() {
  Player& agent = heroine();
  agent.visible = true;
  if (agent.walking) {
    // Skipped when the walking body is already in place, so the form is not changed twice.
    if (!agent.inwalkingbody()) agent.towalkingform();
    return;
  }
  agent.toburiedform();
  agent.placebody();
}

// The states of coming up, "unbury", "unburying" and "unburyteleport", are not counted, although
// going down is; four of the names are teleport states as well, so the two tests can both be true.
bool aic_player::isburiedstate() const {
  return isin(current, {"bury", "burying", "idleburied", "walkburied", "backtrack", "buryteleport", "teleporting",
                        "buryingteleport"});
}

bool aic_player::isteleportstate() const {
  return isin(current, {"buryteleport", "unburyteleport", "buryingteleport", "unburyingteleport", "teleporting"});
}

// A null path is stored too, which drops the old one. The number of passes is set before the first
// knot is taken.
void aic_player::settracker(TTracker* path, int passes) {
  tracker = path;
  if (!path) return;
  path->setpasses(passes);
  path->nextknot();
}

// The cycles and actions of the walking form, or only those the buried form
// plays, by the form she is in while the state being left is still current.
static bool inwalkingform(const aic_player& c, const Player& agent, const std::string& state) {
  // The walking flag alone is not enough: it is clear during the teleport flight although she
  // keeps her walking body, so the teleport states count as walking form whatever the flag says.
  return agent.walking || c.isteleportstate() || isin(state, {"unbury", "unburying", "upwardattackin"});
}

void aic_player::clearcycles() {
  Player& agent = heroine();
  agent.clearcycle("idle");
  agent.clearcycle("run");
  if (inwalkingform(*this, agent, current)) {
    for (const char* cycle : {"combat_idle", "landing_vertical", "falling", "air_kick_mid", "unbalanced_mid"})
      agent.clearcycle(cycle);
  } else {
    agent.clearcycle("back_track");
  }
}

// Blend cycles are left to clearcycles; only one-shot actions are stopped here. In the buried form
// "damage" is the single one to stop.
void aic_player::stopactions() {
  Player& agent = heroine();
  if (!inwalkingform(*this, agent, current)) {
    agent.stopaction("damage");
    return;
  }
  for (const char* action :
       {"air_kick_in", "air_kick_mid", "air_kick_out", "bury", "unbury", "unbury_wall", "unbury_ceiling",
        "unbury_damage", "combat_to_idle", "combatidle_run", "combo1_in", "combo1_mid", "combo1_out", "combo2_in",
        "combo2_mid", "combo2_out", "combo3_in", "combo3_mid", "combo3_out", "counter", "counter_long_back",
        "counter_long_front", "counter_short_back", "counter_short_front", "damage_air", "damage_front1",
        "damage_front2", "damage_rear", "death", "double_jump_foward", "double_jump_vertical", "evasion_in",
        "evasion_out", "hit", "idle_run", "jump_foward", "jump_vertical", "kick", "knock_death", "knock_down",
        "landing_foward", "landing_vertical", "landing_run", "unbalanced_in", "unbalanced_mid", "unbalanced_out",
        "unbury", "upward_in", "upward_mid", "upward_out", "aerial_punish_in", "aerial_punish_out", "death"})
    agent.stopaction(action);
}

void aic_player::stand() {
  Player& agent = heroine();
  agent.velocity = D3DXVECTOR3(0, 0, 0);
  agent.desiredyaw = agent.yaw;
}

// The newest one-shot animation of the model she shows.
static mossvale::CalAnimationAction* newestaction(const Player& agent) {
  // Null comes back when there is no model, no mixer or an empty action list. The front of the
  // list is taken as the newest action, so an older one still playing behind it goes unnoticed.
  mossvale::CalMixer* mixer = agent.currentmodel ? agent.currentmodel->getmixer() : nullptr;
  if (!mixer || mixer->getAnimationActionList().empty()) return nullptr;
  return mixer->getAnimationActionList().front();
}

bool aic_player::actionfinished() const {
  mossvale::CalAnimationAction* action = newestaction(heroine());
  // Counting a missing action as finished keeps a state that waits on its animation from waiting
  // for ever when none was started.
  return !action || action->getState() == CalAnimation::STATE_STOPPED;
}

bool aic_player::newestactionstopped() const {
  mossvale::CalAnimationAction* action = newestaction(heroine());
  return action && action->getState() == CalAnimation::STATE_STOPPED;
}

void aic_player::turntowards(float target, float rate) {
  Player& agent = heroine();
  const float yaw = agent.yaw, step = rate * dt;
  float desired;
  if (target > yaw && target - yaw > pi) {
    desired = yaw - step;
    if (desired < -pi) desired = wrapangle(desired);
  } else if (target > yaw) {
    desired = yaw + step;
    // Stops on the target rather than beyond it: from 1.0 toward 1.1 with a step of 0.2, the
    // result is 1.1, so she does not swing back and forth around it.
    if (target <= desired) desired = target;
  } else if (yaw - target > pi) {
    desired = wrapangle(yaw + step);
  } else {
    desired = yaw - step;
    // Equal angles also end up here: the step goes below the target and is pulled back to it, so
    // the yaw stays put.
    if (target >= desired) desired = target;
  }
  agent.desiredyaw = desired;
}

// Turns the input direction into a yaw relative to the camera, and in "walkburied" also computes
// the step for this frame. Both results are reset first, so nothing is carried over from an
// earlier frame.
void aic_player::readmoveintent() {
  Player& agent = heroine();
  targetyaw = 0;
  burieddisplacement = D3DXVECTOR3(0, 0, 0);
  CInputManager* input = CGameWorld::getinstance().input;
  // The camera's left is sampled only when the movement input changes. While a direction is held,
  // a camera cut or turn therefore does not bend her course.
  if (input && input->movechanged()) {
    if (GameCamera* camera = CameraManager::getinstance().getcurrentcamera()) cameraleft = camera->left;
  }
  D3DXVECTOR3 d(0, 0, 0);
  if (input && input->ismoving()) {
    d = input->getmovedirection();
    // Underground the ground's normal stands in for up, so that directions follow walls and
    // ceilings as well as floors.
    const D3DXVECTOR3 reference = agent.isburied() ? groundnormal() : agent.up;
    D3DXVECTOR3 forward;
    // Left crossed with up gives forward: (1, 0, 0) with (0, 1, 0) yields (0, 0, 1). Swapping the
    // operands would reverse her controls.
    D3DXVec3Cross(&forward, &cameraleft, &reference);
    // Into the frame of her yaw, before her tilt onto the ground.
    D3DXQUATERNION untilt;
    // Yaw is measured about the untilted vertical axis, so the tilt has to be undone before
    // vectortoyaw can read the forward direction correctly.
    D3DXQuaternionInverse(&untilt, &agent.gettiltrotation());
    D3DXMATRIX unturn;
    D3DXMatrixRotationQuaternion(&unturn, &untilt);
    D3DXVec3TransformNormal(&forward, &forward, &unturn);
    D3DXMATRIX about;
    D3DXMatrixRotationY(&about, vectortoyaw(forward));
    D3DXVec3TransformNormal(&d, &d, &about);
  }
  // Without input the target is her present yaw, so a turn toward it does nothing; a zero
  // direction has no angle of its own to read.
  targetyaw = D3DXVec3LengthSq(&d) > 0 ? wrapangle(vectortoyaw(d)) : agent.yaw;
  if (current == "walkburied") {
    D3DXVECTOR3 n = groundnormal(), f;
    // The step follows the way she faces now, laid into the ground plane, and not targetyaw; she
    // curves toward a new direction as her yaw catches up.
    D3DXVec3Cross(&f, &agent.right, &n);
    // A right vector parallel to the normal gives a zero cross product, which is left at zero
    // instead of being divided by its length.
    if (D3DXVec3LengthSq(&f) > 0) D3DXVec3Normalize(&f, &f);
    // With the starting speed of 3.5, no bonus or penalty and a dt of 0.02, the step is 0.07 units
    // long.
    burieddisplacement = f * dt * (buriedspeed + powerupbonus - powerdownpenalty);
  }
}

// The null test must come before isboss, which reads through the pointer.
bool aic_player::canhitenemy(const GameAgentFSM* enemy) {
  if (!enemy) return false;
  if (isboss(enemy)) return true;
  return unhittable().count(enemy->getstate()) == 0;
}

bool aic_player::canairhitenemy(const GameAgentFSM* enemy) {
  if (!enemy) return false;
  if (isboss(enemy)) return true;
  const std::string state = enemy->getstate();
  // These states are listed as unhittable, so they have to be accepted before the set is
  // consulted. They let an air attack reach an enemy already struck or flying from a counter.
  if (isin(state, {"lighthit", "shorthit", "counterflylongfront", "counterflylongback", "counterflyshortfront",
                   "counterflyshortback"}))
    return true;
  return unhittable().count(state) == 0;
}

bool aic_player::canupwardhitenemy(const GameAgentFSM* enemy) {
  if (!enemy) return false;
  if (isboss(enemy)) return true;
  const std::string state = enemy->getstate();
  // An upward hit also lands in the heavy hit states and their preparation, but not on an enemy
  // flying from a counter, unlike the air test.
  if (isin(state, {"prepareheavyhit", "heavyhit", "lighthit", "shorthit"})) return true;
  return unhittable().count(state) == 0;
}

bool aic_player::enemyprepareshit(const GameAgentFSM* enemy) {
  if (!enemy) return false;
  // Neither state is in the unhittable set, so such an enemy still passes canhitenemy. The boss
  // gets no exception here.
  return isin(enemy->getstate(), {"preparelighthit", "prepareshorthit"});
}

// The pointer is compared with the world's list before anything is read through it, so a kept
// target that has since left the list is never dereferenced.
GameAgentFSM* aic_player::liveenemy(GameAgentFSM* enemy) {
  if (!enemy) return nullptr;
  for (Minion* minion : CGameWorld::getinstance().minions)
    if (minion == enemy) return isin(enemy->getstate(), {"dead", "disappear"}) ? nullptr : enemy;
  return nullptr;
}

// The owner is the agent's placed entity; a cast through it reaches the agent.
Player& aic_player::heroine() const { return *static_cast<Player*>(getowner<CEntidad3D>()); }

mossvale::btKinematicCharacterController* aic_player::body() const { return heroine().getcharactercontroller(); }

uint32_t aic_player::now() { return timeGetTime(); }

bool aic_player::pressed(int action) const {
  CInputManager* input = CGameWorld::getinstance().input;
  return input && input->ispressed(action);
}

bool aic_player::held(int action) const {
  CInputManager* input = CGameWorld::getinstance().input;
  return input && input->isdown(action);
}

bool aic_player::moving() const {
  CInputManager* input = CGameWorld::getinstance().input;
  return input && input->ismoving();
}

float aic_player::tilt() const {
  // Rounding can push a unit vector's y slightly past 1, for which acos returns NaN. A y of 0.5
  // gives 60 degrees, and -1, hanging upside down, gives 180.
  const float y = std::clamp(heroine().up.y, -1.0f, 1.0f);
  return D3DXToDegree(std::acos(y));
}

uint32_t aic_player::groundkind() const { return ground ? ground->kind : 0; }

D3DXVECTOR3 aic_player::groundnormal() const { return ground ? ground->worldnormal : heroine().up; }

void aic_player::restorejumps() {
  // Does nothing when she has no character controller.
  if (mossvale::btKinematicCharacterController* cc = body()) cc->m_canJump = cc->m_doubleJumpAllowed = true;
}

bool aic_player::anyincombat() const { return CCombatCensus::getinstance().anyincombat(); }
