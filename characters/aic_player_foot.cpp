// The heroine on foot and in the air: the two stances, running, turning on
// the spot, the jump and the double jump, falling and the three landings,
// losing balance on a moving platform, and the states that scripts drive.
#include <cmath>

#include "core/angles.h"
#include "app/inputmanager.h"  // the numbered input actions
#include "characters/aic_player.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"
#include "render/particlesystem.h"
#include "sound/soundmanager.h"
#include "world/logickinds.h"
#include "world/logictriangle.h"
#include "world/tracker.h"

namespace {

constexpr float pi = 3.14159265f;
// A stance or "walk" without ground under her for this long becomes "falling".
constexpr uint32_t offgrounddelay = 500;
// "jumpingv" and "jumpingdoublev" this long after the jump become "falling".
constexpr uint32_t jumpairtime = 1000;
// Landing this long after groundtime is a hard landing.
constexpr uint32_t hardlanding = 1800;
// Counted from combattime, the last moment of fighting, not from the end of the walk.
constexpr uint32_t idleafterwalking = 2000;
constexpr uint32_t idleaftercombat = 3000;
constexpr float knotreached = 0.5f;

}  // namespace

// Probes along her own up vector, from 0.5 above her position to 2 below it, so the probe tilts
// with her. Callers read ground only after a true result.
bool aic_player::groundcheck() {
  Player& agent = heroine();
  return probeground(agent.position + agent.up * 0.5f, agent.position - agent.up * 2.0f, true);
}

// True means that she has begun to bury herself and the caller must return at once. False covers
// both missing ground and ground she merely stands on, so it says nothing about contact.
bool aic_player::groundcheckwithrefill() {
  if (!groundcheck()) return false;
  Player& agent = heroine();
  if (ground->kind & LOGICKIND_SPECIAL)
    agent.refillspecial(agent.getspecial());
  else
    effectoff("Ketrel_specialbar_thigh_r");
  if (held(ACTION_BURY) && !(ground->kind & LOGICKIND_CLOSED)) {
    changestate("burying");
    return true;
  }
  return false;
}

// Asked before the check that buries her, as both use the same button: on a teleport spot the
// teleport wins.
bool aic_player::teleportrequested() {
  Player& agent = heroine();
  if (!pressed(ACTION_BURY) || !agent.findteleport(agent.position)) return false;
  changestate("buryingteleport");
  return true;
}

// Short gaps under her feet are forgiven: last on the ground at 10000, she keeps her state at
// 10300 and falls at 10600. Without a body she counts as off the ground.
bool aic_player::fallwhenoffground() {
  mossvale::btKinematicCharacterController* cc = body();
  if (cc && cc->onGround()) {
    groundtime = now();
    // Standing or walking on the ground makes her jumps whole again, whatever
    // state she landed in (a hit in the air lands her in "combatidle").
    restorejumps();
    return false;
  }
  if (elapsed(groundtime, offgrounddelay)) {
    changestate("falling");
    return true;
  }
  return false;
}

// Attack wins over counter, and counter over evasion, when several are pressed in one update.
// idle() and combatidle() have already left for "walk" if she is moving, so the turn matters in
// walk().
bool aic_player::fightrequested(bool turn) {
  if (pressed(ACTION_ATTACK)) {
    changestate("attackin");
    return true;
  }
  if (pressed(ACTION_COUNTER)) {
    changestate("counter");
    return true;
  }
  if (!pressed(ACTION_EVADE)) return false;
  if (turn && moving()) {
    readmoveintent();
    turntowards(targetyaw, 5 * turnrate);
  }
  changestate("evasion_in");
  return true;
}

// No input is read and no state is changed here, so whatever puts her in this state must also take
// her out.
void aic_player::nocontrol() { stand(); }

void aic_player::idle() {
  combostep = 0;
  if (teleportrequested()) return;
  if (groundcheckwithrefill()) return;
  if (moving()) {
    heroine().executeaction("idle_run", true);
    changestate("walk");
    return;
  }
  mossvale::btKinematicCharacterController* cc = body();
  if (pressed(ACTION_JUMP) && cc && cc->onGround()) return changestate("jumpv");
  if (fightrequested(true)) return;
  if (fallwhenoffground()) return;
  if (anyincombat()) {
    // Without a fresh combattime, one from an old fight could send combatidle() straight back to
    // "idle" as soon as no enemy is in combat.
    combattime = now();
    return changestate("combatidle");
  }
  stand();
}

void aic_player::combatidle() {
  if (!anyincombat() && elapsed(combattime, idleaftercombat)) return changestate("idle");
  if (teleportrequested()) return;
  if (held(ACTION_BURY) && groundcheck() && !(ground->kind & LOGICKIND_CLOSED)) return changestate("burying");
  if (moving()) {
    heroine().executeaction("combatidle_run", true);
    return changestate("walk");
  }
  mossvale::btKinematicCharacterController* cc = body();
  if (pressed(ACTION_JUMP) && cc && cc->onGround()) return changestate("jumpv");
  if (fightrequested(false)) return;
  if (fallwhenoffground()) return;
  stand();
}

void aic_player::walk() {
  Player& agent = heroine();
  // The run-up animation is over: the running cycle takes over.
  if (newestactionstopped()) {
    agent.stopaction("idle_run");
    agent.stopaction("combatidle_run");
    agent.stopaction("landing_run");
    agent.blendcycle("run");
  }
  if (teleportrequested()) return;
  if (groundcheckwithrefill()) return;
  mossvale::btKinematicCharacterController* cc = body();
  if (pressed(ACTION_JUMP) && cc && cc->canJump()) return changestate("jumpv");
  if (fightrequested(true)) return;
  if (moving()) {
    if (fallwhenoffground()) return;
    readmoveintent();
    turntowards(targetyaw, turnrate);
    agent.velocity = agent.front * walkspeed;
    return;
  }
  changestate(!anyincombat() && elapsed(combattime, idleafterwalking) ? "idle" : "combatidle");
}

// With no direction held, targetyaw stays as it was, so a turn once begun still runs until she is
// within 45 degrees of it.
void aic_player::turning() {
  if (moving()) readmoveintent();
  turntowards(targetyaw, turnrate);
  Player& agent = heroine();
  agent.velocity = D3DXVECTOR3(0, 0, 0);
  if (std::fabs(targetyaw - agent.desiredyaw) <= pi / 4) changestate("walk");
}

// jump() comes before the flag is cleared, because with the flag clear it would give the lower
// second jump. groundtime now holds the moment of the jump, from which the airborne limits are
// counted.
void aic_player::jumpv() {
  if (mossvale::btKinematicCharacterController* cc = body()) {
    cc->jump();
    cc->m_canJump = false;
  }
  groundtime = now();
  CSoundManager::getinstance().playsound("jump");
  changestate("jumpingv");
}

// Steering in the air, and the landing or the fall that ends the jump.
void aic_player::jumpingsteps(float speed) {
  Player& agent = heroine();
  if (moving()) {
    readmoveintent();
    turntowards(targetyaw, 0.1f * turnrate);
    agent.velocity = agent.front * speed;
  } else {
    stand();
  }
}

// The second jump is tested first, then the attack, the landing and last the time limit, so a
// press in the same update as a landing still counts.
void aic_player::jumpingv() {
  jumpingsteps(jumpmovespeed);
  if (pressed(ACTION_JUMP)) return changestate("jumpdoublev");
  if (held(ACTION_ATTACK)) return chooseairattack();
  mossvale::btKinematicCharacterController* cc = body();
  if (cc && cc->onGround()) return changestate(moving() ? "landingf" : "landingv");
  if (elapsed(groundtime, jumpairtime)) changestate("falling");
}

void aic_player::jumpdoublev() {
  Player& agent = heroine();
  if (moving()) {
    readmoveintent();
    turntowards(targetyaw, 2 * turnrate);
    agent.velocity = D3DXVECTOR3(0, 0, 0);
  }
  if (mossvale::btKinematicCharacterController* cc = body()) {
    // With the can-jump flag clear this is the second, lower jump; one per jump.
    cc->jump();
    cc->m_doubleJumpAllowed = false;
  }
  // Restarts the airborne clock: after a jump at 0 and this one at 700, "falling" comes past 1700
  // and a landing from it is hard past 2500.
  groundtime = now();
  CSoundManager::getinstance().playsound("jump");
  changestate("jumpingdoublev");
}

void aic_player::jumpingdoublev() {
  jumpingsteps(doublejumpmovespeed);
  heroine().placeonbody(0, true);
  if (held(ACTION_ATTACK)) return chooseairattack();
  mossvale::btKinematicCharacterController* cc = body();
  if (cc && cc->onGround()) return changestate(moving() ? "landingf" : "landingv");
  if (elapsed(groundtime, jumpairtime)) changestate("falling");
}

// The full jump is tried first, and the second only while m_doubleJumpAllowed is still set;
// jumpdoublev() clears it, so the second jump cannot be repeated from here.
void aic_player::falling() {
  mossvale::btKinematicCharacterController* cc = body();
  if (pressed(ACTION_JUMP) && cc) {
    if (cc->canJump()) return changestate("jumpv");
    if (cc->m_doubleJumpAllowed) return changestate("jumpdoublev");
  }
  stand();
  if (cc && cc->onGround()) {
    heroine().stopaction("idle");
    // Time runs from groundtime, not from the start of this state: off an edge at 5000, a landing
    // at 6500 is soft and one at 7000 hard.
    changestate(elapsed(groundtime, hardlanding) ? "landinghard" : "landingv");
  }
}

void aic_player::landingv() {
  stand();
  restorejumps();
  changestate(!anyincombat() && elapsed(combattime, idleafterwalking) ? "idle" : "combatidle");
}

void aic_player::landingf() {
  stand();
  restorejumps();
  changestate("walk");
}

void aic_player::landinghard() {
  stand();
  restorejumps();
  if (!actionfinished()) return;
  heroine().stopaction("landing_vertical");
  changestate(anyincombat() ? "combatidle" : "idle");
}

void aic_player::imbalancein() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("unbalanced_in");
  changestate("imbalancemid");
}

// Lasts as long as the platform carries her; the test is for a displacement of exactly zero.
void aic_player::imbalancemid() {
  stand();
  if (heroine().carrieddisplacement == D3DXVECTOR3(0, 0, 0)) changestate("imbalanceout");
}

void aic_player::imbalanceout() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("unbalanced_out");
  restorejumps();
  changestate("idle");
}

void aic_player::luawalk() {
  if (!tracker) return changestate("luaidle");
  // The path has ended: the next update goes to "luaidle".
  if (tracker->getcurrentindex() < 0) {
    tracker = nullptr;
    return;
  }
  Player& agent = heroine();
  const D3DXVECTOR3 knot = tracker->getcurrentknot();
  turntowards(wrapangle(agent.yaw + agent.angleto(knot)), turnrate);
  agent.velocity = agent.front * walkspeed;
  // A knot counts as reached within 0.5, since moving in steps she would seldom hit it exactly.
  // Dropping the rest of the turn lets the next knot set a fresh heading.
  if (agent.isnear(knot, knotreached)) {
    agent.desiredyaw = agent.yaw;
    tracker->nextknot();
  }
}
