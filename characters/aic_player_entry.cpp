// What entering each state of the heroine's controller does: its sounds, the
// animation (often chosen by the state left), her effects, and the flags,
// timers and camera changes that the handlers then read. One row per state;
// a few rows need a step of their own.
#include <map>
#include <set>
#include <vector>

#include "core/crand.h"
#include "cameras/cameramanager.h"
#include "characters/aic_player.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "render/particlesystem.h"
#include "scripting/camerascript.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

enum TSoundOp { PLAY, PAUSE, STOP };
enum TEffectOp { ON, OFF, RESTART, WALKDUSTOFF, BURYEFFECTS };

struct TSoundStep {
  TSoundOp op;
  const char* name;
};

// The one-shot animation played when the state is entered from "from"; a
// null "from" matches every other state left.
struct TOneShot {
  const char* from;
  const char* animation;
};

// The name must be a real one for ON, OFF and RESTART, because it is turned into a std::string,
// which may not be built from a null pointer. Only the two group operations may leave it null.
struct TEffectStep {
  TEffectOp op;
  const char* name;
};

typedef void (aic_player::*entrystep)();

// Rows are written as positional initialisers, so the order of these fields is part of the table's
// format: a field added in the middle shifts the values after it. Fields left off the end of a row
// keep the defaults given here, which is why many rows stop after effects or currentanim.
struct TEntryRow {
  std::vector<TSoundStep> sounds;
  // Searched in order, and the first match ends the search, so an entry with a null "from" has to
  // come last. With no match, no one-shot plays.
  std::vector<TOneShot> oneshots;
  // Handed to executeaction() for the row's one-shot only. In a row with no one-shots it changes
  // nothing; the extra steps that play an animation pass their own true.
  bool autolock = false;
  // The looping animation started after the one-shot; null for none.
  const char* cycle = nullptr;
  std::vector<TEffectStep> effects;
  // The name currentanim takes; null leaves it as it was.
  const char* currentanim = nullptr;
  // A step of the row's own, run last.
  entrystep extra = nullptr;
};

// The animations of the current step of her chain, from her combo table;
// none for a step the table lacks.
const TComboStep& combo(const Player& agent, int step) {
  // Static because the function returns a reference: the empty step has to outlive the call.
  static const TComboStep none;
  auto it = agent.combos.find(step);
  return it == agent.combos.end() ? none : it->second;
}

// The enemy states that the heroine's death leaves as they are.
const std::set<std::string>& notcelebrating() {
  static const std::set<std::string> states = {
      "statue", "dead", "counterflylongfront", "counterflylongback", "counterflyshortfront",
      "counterflyshortback", "recievecounterlongfront", "recievecounterlongback", "recievecountershortfront",
      "recievecountershortback", "counterfallforwards", "counterfallbackwards", "disabled", "wander", "idle",
      "rest", "recieveknockdownfallout", "recieveknockdownfallin", "recieveknockwallin", "recieveknockwallout",
      "disappear"};
  return states;
}

}  // namespace

// Runs the row of the state being entered in a fixed order: sounds, one-shot, cycle, effects,
// currentanim, then the extra step. The one-shot depends on the state left: entering "walk" from
// "combatidle" plays "combatidle_run", from "landingf" "landing_run", and from any other state
// "idle_run".
void aic_player::runentryactions(const std::string& entered, const std::string& left) {
  // Built once, on the first call, and shared from then on, so a row can hold nothing that changes
  // during play. Whatever depends on the moment, such as the combo step or the tilt of the
  // surface, is read in an extra step instead.
  static const std::map<std::string, TEntryRow> rows = [] {
    std::map<std::string, TEntryRow> t;
    // On foot and in the air.
    t["walk"] = {{{PLAY, "steps"}},
                 {{"combatidle", "combatidle_run"}, {"landingf", "landing_run"}, {nullptr, "idle_run"}},
                 true,
                 nullptr,
                 {{ON, "Ketrel_walk"}, {ON, "Ketrel_walk_polen"}},
                 nullptr,
                 &aic_player::takecameraleft};
    // No null entry closes the one-shots, so a state left that is not listed, such as
    // "imbalanceout", brings only the blend into the "idle" cycle.
    t["idle"] = {{{PAUSE, "steps"}},
                 {{"walk", "run_idle"}, {"landingv", "landing_vertical"}, {"combatidle", "combat_to_idle"}},
                 false,
                 "idle",
                 {{WALKDUSTOFF, nullptr}},
                 "idle"};
    // This copies the row as it stands, so the "idle" row must be filled before this line, and a
    // later change to it would not reach "nocontrol".
    t["nocontrol"] = t["idle"];
    t["turning"] = {{}, {}, false, "idle", {}, "idle"};
    t["combatidle"] = {{{PAUSE, "steps"}},
                       {{"walk", "run_combat_idle"}, {"landingv", "landing_combat"}, {"idle", "idle_to_combat"}},
                       false,
                       "combat_idle",
                       {{WALKDUSTOFF, nullptr}},
                       "combat_idle"};
    t["jumpv"] = {{{PAUSE, "steps"}}, {}, false, nullptr, {{WALKDUSTOFF, nullptr}, {RESTART, "Ketrel_jump"}}};
    t["jumpingv"] = {{{PAUSE, "steps"}}, {{nullptr, "jump_vertical"}}, false, nullptr, {}, "jump_vertical"};
    t["jumpingdoublev"] = {{},
                           {{nullptr, "double_jump_vertical"}},
                           false,
                           nullptr,
                           {{RESTART, "Ketrel_doublejump"}, {RESTART, "Ketrel_doublejump2"}},
                           "double_jump_vertical"};
    // landingv() changes state on its first update, so the landing goes on in the next state:
    // "idle" and "combatidle" both list "landingv" as a state left and play a landing animation of
    // their own.
    t["landingv"] = {{{PLAY, "landing"}}, {{nullptr, "landing_vertical"}}, false, nullptr,
                     {{RESTART, "Ketrel_landing"}}, "landing_vertical"};
    t["landingf"] = {{{PLAY, "landing"}}, {{nullptr, "landing_run"}}, true, nullptr,
                     {{RESTART, "Ketrel_landing"}}, "landing_run"};
    // Shares its animation with "landingv", but landinghard() holds her until it has finished and
    // then stops it by name, so the name here and in the handler must stay the same.
    t["landinghard"] = {{{PLAY, "landing"}}, {{nullptr, "landing_vertical"}}, true, nullptr,
                        {{RESTART, "Ketrel_landing"}}, "landing_vertical"};
    t["falling"] = {{{PAUSE, "steps"}}, {}, false, "falling", {{WALKDUSTOFF, nullptr}}, "falling"};
    t["imbalancein"] = {{}, {{nullptr, "unbalanced_in"}}, true, nullptr, {}, "unbalanced_in"};
    t["imbalancemid"] = {{}, {}, false, "unbalanced_mid", {}, "unbalanced_mid"};
    t["imbalanceout"] = {{}, {{nullptr, "unbalanced_out"}}, true, nullptr, {}, "unbalanced_out"};
    t["luaidle"] = {{}, {}, false, "idle", {{OFF, "Ketrel_walk"}}, "idle"};
    t["luawalk"] = {{}, {}, false, "run", {{ON, "Ketrel_walk"}, {ON, "Ketrel_walk_polen"}}, "run"};
    t["dead"] = {{}, {}, false, nullptr, {}, nullptr, &aic_player::enterdead};

    // Buried and teleport.
    t["bury"] = {{{PAUSE, "steps"}, {PLAY, "bury"}}, {}, false, nullptr, {{WALKDUSTOFF, nullptr}}};
    t["burying"] = {{{PAUSE, "steps"}}, {{nullptr, "bury"}}, true, nullptr, {{BURYEFFECTS, nullptr}}, "bury"};
    t["unbury"] = {{{STOP, "walk_buried"}, {PLAY, "unbury"}},
                   {},
                   false,
                   nullptr,
                   {{BURYEFFECTS, nullptr}, {OFF, "Ketrel_walk_buried"}, {OFF, "Ketrel_buried_polen"}}};
    t["unburying"] = {{}, {}, true, nullptr, {}, "unbury", &aic_player::enterunburying};
    t["walkburied"] = {{{PLAY, "walk_buried"}},
                       {},
                       false,
                       "run",
                       {{ON, "Ketrel_walk_buried"}, {ON, "Ketrel_buried_polen"}},
                       "run",
                       &aic_player::takecameraleft};
    t["idleburied"] = {{{PAUSE, "walk_buried"}}, {}, false, "idle",
                       {{OFF, "Ketrel_walk_buried"}, {OFF, "Ketrel_buried_polen"}}, "idle"};
    t["backtrack"] = {{{PLAY, "walk_buried"}}, {}, false, "back_track",
                      {{ON, "Ketrel_walk_buried"}, {ON, "Ketrel_buried_polen"}}, "idle"};
    // This row and that of "unburyingteleport" mirror each other: each restarts its own flower
    // effect and turns the other's off, so the flower of the previous half stops emitting when the
    // next begins.
    t["buryingteleport"] = {{{PAUSE, "steps"}, {PLAY, "teleport_bury"}},
                            {{nullptr, "bury"}},
                            true,
                            nullptr,
                            {{RESTART, "Ketrel_teleport_flower_bury"}, {OFF, "Ketrel_teleport_flower_unbury"}},
                            "bury"};
    t["unburyingteleport"] = {{{PLAY, "teleport_unbury"}},
                              {{nullptr, "unbury"}},
                              true,
                              nullptr,
                              {{RESTART, "Ketrel_teleport_flower_unbury"}, {OFF, "Ketrel_teleport_flower_bury"}},
                              "unbury"};
    t["teleporting"] = {{{PLAY, "teleport"}}, {}, false, nullptr, {}};

    // Combat.
    t["attackin"] = {{}, {}, true, nullptr, {{WALKDUSTOFF, nullptr}}, nullptr, &aic_player::enterattackin};
    t["attackmid"] = {{}, {}, true, nullptr, {}, nullptr, &aic_player::enterattackmid};
    t["attackout"] = {{}, {}, true, nullptr, {}, nullptr, &aic_player::enterattackout};
    // The move effect switched on here is switched off again by the row of "evasion_out", so the
    // two rows belong together.
    t["evasion_in"] = {{{PAUSE, "steps"}, {PLAY, "evade"}},
                       {{nullptr, "evasion_in"}},
                       true,
                       nullptr,
                       {{WALKDUSTOFF, nullptr}, {ON, "Ketrel_evasion_move"}},
                       "evasion_in",
                       &aic_player::enterevasion};
    t["evasion_out"] = {{}, {{nullptr, "evasion_out"}}, true, nullptr, {{OFF, "Ketrel_evasion_move"}},
                        "evasion_out"};
    t["counter"] = {{{PLAY, "counter"}},
                    {{nullptr, "counter"}},
                    true,
                    nullptr,
                    {{WALKDUSTOFF, nullptr}, {RESTART, "Ketrel_counter"}},
                    "counter",
                    &aic_player::entercounter};
    // counterstart is set again here, so time read from it afterwards runs from this state and not
    // from the press that began the counter.
    t["preparecountersuccess"] = {{}, {}, false, "idle", {}, "idle", &aic_player::startcountertimer};
    t["countersuccesslongfront"] = {{{PLAY, "counter_long_to_the_front"}}, {{nullptr, "counter_long_front"}}, true,
                                    nullptr, {}, "counter_long_front", &aic_player::entercounterview};
    t["countersuccesslongback"] = {{{PLAY, "counter_long_to_the_back"}}, {{nullptr, "counter_long_back"}}, true,
                                   nullptr, {}, "counter_long_back", &aic_player::entercounterview};
    t["countersuccessshortfront"] = {{{PLAY, "counter_short_to_the_back"}}, {{nullptr, "counter_short_front"}},
                                     true, nullptr, {}, "counter_short_front", &aic_player::entercounterview};
    t["countersuccessshortback"] = {{{PLAY, "counter_short_to_the_back"}}, {{nullptr, "counter_short_back"}}, true,
                                    nullptr, {}, "counter_short_back", &aic_player::entercounterview};
    t["receivehit"] = {{}, {}, true, nullptr, {}, nullptr, &aic_player::enterreceivehit};
    t["receiveknockdown"] = {{}, {}, true, nullptr, {}, nullptr, &aic_player::enterreceiveknockdown};
    t["receivedamage"] = {{}, {}, false, nullptr, {{RESTART, "Ketrel_damage1"}, {RESTART, "Ketrel_damage2"}},
                          nullptr, &aic_player::enterreceivedamage};
    t["upwardattackin"] = {{}, {{nullptr, "upward_in"}}, true, nullptr, {}, "upward_in",
                           &aic_player::showheroine};
    t["upwardattackmid"] = {{},
                            {{nullptr, "upward_mid"}},
                            true,
                            nullptr,
                            {{RESTART, "Ketrel_upward"}, {RESTART, "Ketrel_upward2"}},
                            "upward_mid",
                            &aic_player::enterupwardattackmid};
    t["upwardattackout"] = {{}, {{nullptr, "upward_out"}}, true, nullptr, {}, "upward_out"};
    t["airpunishin"] = {{{PLAY, "hit_miss2"}, {PLAY, "air_attack"}},
                        {{nullptr, "aerial_punish_in"}},
                        true,
                        nullptr,
                        {},
                        "aerial_punish_in",
                        &aic_player::enterhover};
    t["airpunishout"] = {{}, {{nullptr, "aerial_punish_out"}}, true, nullptr, {}, "aerial_punish_out",
                         &aic_player::enterairstrike};
    t["airattackin"] = {{}, {{nullptr, "air_kick_in"}}, true, nullptr, {}, "air_kick_in"};
    // The drop has no fixed length, so it runs on a cycle; airattackmid() ends it when the body
    // touches the ground.
    t["airattackmid"] = {{{PLAY, "hit_miss2"}, {PLAY, "air_attack"}},
                         {},
                         false,
                         "air_kick_mid",
                         {{RESTART, "Ketrel_downward"}},
                         "air_kick_mid",
                         &aic_player::enterairattackmid};
    t["airattackout"] = {{{PLAY, "landing"}},
                         {{nullptr, "air_kick_out"}},
                         true,
                         nullptr,
                         {{RESTART, "Ketrel_downward2"}, {RESTART, "Ketrel_landing"}},
                         "air_kick_out"};
    return t;
  }();

  auto it = rows.find(entered);
  // Not every state has a row. "jumpdoublev" has none, so entering it does nothing here: its
  // handler plays the sound, and the row of "jumpingdoublev" brings the effects.
  if (it == rows.end()) return;
  const TEntryRow& row = it->second;
  Player& agent = heroine();
  CSoundManager& sound = CSoundManager::getinstance();
  for (const TSoundStep& step : row.sounds) {
    if (step.op == PLAY) sound.playsound(step.name);
    if (step.op == PAUSE) sound.pausesound(step.name);
    if (step.op == STOP) sound.stopsound(step.name);
  }
  for (const TOneShot& oneshot : row.oneshots)
    if (!oneshot.from || left == oneshot.from) {
      agent.executeaction(oneshot.animation, row.autolock);
      break;
    }
  if (row.cycle) agent.blendcycle(row.cycle);
  for (const TEffectStep& step : row.effects) {
    if (step.op == ON) effecton(step.name);
    if (step.op == OFF) effectoff(step.name);
    if (step.op == RESTART) effectrestart(step.name);
    if (step.op == WALKDUSTOFF) walkdustoff();
    if (step.op == BURYEFFECTS) buryeffects();
  }
  if (row.currentanim) currentanim = row.currentanim;
  if (row.extra) (this->*row.extra)();
}

// Only sets the emitting flag, unlike effectrestart(). A name for which she has no effect gives
// null and is passed over, so a row may list an effect that is not there.
void aic_player::effecton(const std::string& name) {
  if (TParticleSystem* effect = heroine().geteffect(name)) effect->emitting = true;
}

void aic_player::effectoff(const std::string& name) {
  if (TParticleSystem* effect = heroine().geteffect(name)) effect->emitting = false;
}

void aic_player::effectrestart(const std::string& name) {
  if (TParticleSystem* effect = heroine().geteffect(name)) effect->restart();
}

void aic_player::walkdustoff() {
  effectoff("Ketrel_walk");
  effecton("Ketrel_walk_polen");
}

// Pointed along her up vector, so that on a wall or ceiling they burst out
// of the surface: the emission direction of the first, the circle axis of the others.
void aic_player::buryeffects() {
  const Player& agent = heroine();
  if (TParticleSystem* effect = agent.geteffect("Ketrel_bury")) {
    effect->setdirection(agent.up);
    effect->restart();
  }
  for (const char* name : {"Ketrel_bury2", "Ketrel_bury3"})
    if (TParticleSystem* effect = agent.geteffect(name)) {
      effect->setaxis(agent.up);
      effect->restart();
    }
}

void aic_player::takecameraleft() {
  if (GameCamera* camera = CameraManager::getinstance().getcurrentcamera()) cameraleft = camera->left;
}

// The limits are tested from the largest down: a tilt of 180 plays the ceiling animation, 90 the
// wall one and 0 the plain one. Exactly 135 still counts as a wall, and exactly 45 as a floor.
// currentanim stays "unbury" in all three cases.
void aic_player::enterunburying() {
  const char* animation = "unbury";
  if (unburytilt > 135)
    animation = "unbury_ceiling";
  else if (unburytilt > 45)
    animation = "unbury_wall";
  heroine().executeaction(animation, true);
}

// Carries the view over to the death camera, so that it starts from the place and target in use,
// and then sends the enemies that can celebrate into their victory state.
void aic_player::enterdead() {
  CSoundManager& sound = CSoundManager::getinstance();
  CameraManager& cameras = CameraManager::getinstance();
  sound.pausesound("steps");
  GameCamera* before = cameras.getcurrentcamera();
  // Copied before the change, since from then on the current camera is the death camera. With no
  // camera before, the zeros are not used and the death camera keeps its own place.
  const D3DXVECTOR3 eye = before ? before->eye : D3DXVECTOR3(0, 0, 0);
  const D3DXVECTOR3 target = before ? before->target : D3DXVECTOR3(0, 0, 0);
  cameras.changecamera(CAMERA_DEAD, true);
  if (GameCamera* dead = cameras.getcurrentcamera(); dead && before) {
    dead->setpos(eye.x, eye.y, eye.z);
    dead->settarget(target.x, target.y, target.z);
  }
  sound.playsound("Evil crack 02");
  heroine().executeaction("death", true);
  effectoff("Ketrel_walk");
  currentanim = "death";
  sound.duckmusic();
  for (Minion* enemy : CGameWorld::getinstance().minions) {
    aicontroller* controller = enemy ? enemy->getaicontroller() : nullptr;
    if (!controller || notcelebrating().count(controller->getstate())) continue;
    // An enemy whose controller lacks the state is left as it is.
    if (controller->hasstate("celebratevictory")) enemy->changestate("celebratevictory");
  }
}

void aic_player::enterattackin() {
  Player& agent = heroine();
  agent.blendcycle("combat_idle");
  const std::string& animation = combo(agent, combostep).in;
  agent.executeaction(animation, true);
  currentanim = animation;
}

// The shake is for blows that land: without attackhit the method ends after the sound and the
// animation. It grows with the chain, from 0.1 at step 0 through 0.15 to 0.2 at step 2; any other
// step would play "hit_miss" and not shake.
void aic_player::enterattackmid() {
  CSoundManager::getinstance().playsound(combostep == 2 ? "hit_miss2" : "hit_miss");
  const std::string& animation = combo(heroine(), combostep).mid;
  heroine().executeaction(animation, true);
  currentanim = animation;
  if (!attackhit) return;
  CameraManager& cameras = CameraManager::getinstance();
  if (combostep == 0) cameras.startshake(0.1f, 0.1f, 2.5f, 2.5f, 600);
  if (combostep == 1) cameras.startshake(0.15f, 0.15f, 3.5f, 3.5f, 750);
  if (combostep == 2) cameras.startshake(0.2f, 0.2f, 3.5f, 3.5f, 750);
}

void aic_player::enterattackout() {
  const std::string& animation = combo(heroine(), combostep).out;
  heroine().executeaction(animation, true);
  currentanim = animation;
}

// Evading breaks the chain, so combostep goes back to 0. Setting combattime also delays the return
// from the combat stance to "idle", which is timed from it.
void aic_player::enterevasion() {
  combostep = 0;
  combattime = now();
}

// counterenemy is cleared so that an enemy caught by an earlier counter cannot be taken for the
// one of this counter.
void aic_player::entercounter() {
  counterwindow = true;
  counterenemy = nullptr;
  counterstart = now();
}

void aic_player::startcountertimer() { counterstart = now(); }

// The cast is unchecked, so counterenemy must be a Minion or null by the time a success state is
// entered; a null stays null through the cast.
void aic_player::entercounterview() {
  counterposition = heroine().position;
  countercam(3000, static_cast<Minion*>(counterenemy));
}

// The damage reactions play only in her walking form; both damage effects
// restart in either form.
void aic_player::enterreceivehit() {
  Player& agent = heroine();
  if (agent.walking) {
    // An attacker behind her gives the rear animation; otherwise an even or odd random number
    // picks one of the two front ones.
    const char* animation = agent.isbehind(agent.lastattackerposition)
                                ? "damage_rear"
                                : (crand() % 2 == 0 ? "damage_front1" : "damage_front2");
    agent.executeaction(animation, true);
    walkdustoff();
    currentanim = animation;
  }
  effectrestart("Ketrel_damage1");
  effectrestart("Ketrel_damage2");
}

void aic_player::enterreceiveknockdown() {
  Player& agent = heroine();
  if (agent.walking) {
    agent.executeaction("knock_down", true);
    walkdustoff();
    currentanim = "knock_down";
  }
  effectrestart("Ketrel_damage1");
  effectrestart("Ketrel_damage2");
}

void aic_player::showheroine() { heroine().visible = true; }

// The shake marks the start of the state and does not depend on a hit: upwardattackmid() looks for
// enemies to strike only when the animation has finished.
void aic_player::enterupwardattackmid() { CameraManager::getinstance().startshake(0.25f, 0.25f, 4, 4, 500); }

// Slows her fall to 2 for the air punish; airpunishout() puts back the normal 55 when its
// animation ends.
void aic_player::enterhover() {
  if (mossvale::btKinematicCharacterController* cc = body()) cc->setFallSpeed(2.0f);
}

// The strike on the air target, when it is still there to be struck.
void aic_player::enterairstrike() {
  // airtarget was picked when the attack was chosen, a whole animation earlier, so it is looked up
  // again before use. A null result skips the strike, while the kick effects still run and the
  // shake still follows airhit.
  airtarget = liveenemy(airtarget);
  if (airtarget) strikeenemy(airtarget, "air_floating", heroine().airfloatingdamage);
  if (airhit) CameraManager::getinstance().startshake(0.1f, 0.1f, 4.5f, 4.5f, 750);
  // Cleared after use, because chooseairattack() sets airhit only when it finds a target; a flag
  // left over would shake the camera on a later slam that has none.
  airhit = false;
  for (const char* effect : {"Ketrel_kick_r", "Ketrel_kick_r_dust", "Ketrel_kick_r_glass", "Ketrel_downward"})
    effectrestart(effect);
}

void aic_player::enterairattackmid() {
  if (airhit) CameraManager::getinstance().startshake(0.1f, 0.1f, 3.5f, 3.5f, 600);
  airhit = false;
}

// The push-back starts now, from no distance.
void aic_player::enterreceivedamage() {
  pushstart = now();
  pushdistance = 0;
}
