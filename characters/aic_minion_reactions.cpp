// The minion under the heroine's blows: the entry actions of every state of
// the fight (one row each), the impact dispatch and the knock-down choice
// that the boss's controller shares, the flinches, knock-downs over ledges and
// against walls, the aerial and upward hits, getting up, dying and vanishing.
#include <cmath>
#include <vector>

#include "characters/aic_minion.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"
#include "world/logickinds.h"
#include "world/logictriangle.h"

namespace {

// Half a turn in radians: the spin of the knock-down adds it once, and the floating hit adds it to
// the angle to the heroine so that the minion ends with its back to her.
constexpr float pi = 3.1415927f;
// Marks the place of a random voice among a row's sounds.
const char* const voice = nullptr;
// The shake of her first two blows on the camera.
constexpr float hitshake[5] = {0.1f, 0, 1.5f, 0, 300};
// Contact triangle flags: wall, ledge, closed zone.
constexpr uint32_t wallflag = LOGICKIND_SPECIAL, ledgeflag = LOGICKIND_POWERUP, closedflag = LOGICKIND_POWERDOWN;
// Half the length of the vertical probes of the falls.
constexpr float probereach = 5;
// The fall over a ledge looks for ground this far behind the minion; the
// knock against a wall this far against the push direction.
constexpr float ledgeprobe = 0.75f, wallprobe = 1.2f;
// A minion knocked over a ledge is dead this long after it fell (ms).
constexpr float falltime = 5000;
// A dead minion vanishes this long after dying (ms).
constexpr float vanishtime = 1000;

// The step receives the name of the state being entered, so one function can serve several rows;
// strike finds its record by it.
typedef void (aic_minion::*entrystep)(const std::string&);

// The fields stand in the order of shake()'s parameters. A shake left at its defaults has ms 0,
// which combatentry takes as no shake at all.
struct TShake {
  float z = 0, up = 0, zspeed = 0, upspeed = 0, ms = 0;
};

// What entering a state of the fight does, in this order: the sounds (a null
// name is a random voice), the skin, the effects restarted and stopped, the
// camera shake, the body taken out of the physics, the heroine's reward, the
// state's start time, then a step of its own.
struct TCombatEntry {
  std::vector<const char*> sounds;
  // Null leaves the model's skin as it is.
  const char* skin = nullptr;
  std::vector<const char*> restart;
  std::vector<const char*> stop;
  TShake shake;
  bool removebody = false;
  // Points to the member holding the amount, not to a copy, so the value the controller has at the
  // moment of entry is the one paid out.
  float aic_minion::*reward = nullptr;
  // True sets statestart to the current time on entry. Handlers that compare now() - statestart
  // with a delay depend on it; without it the delay would count from whatever statestart held
  // before.
  bool notestart = false;
  entrystep extra = nullptr;
};

const std::vector<const char*> floating = {"_float_wave", "_float_magic"};
const TShake knockshake = {0.13f, 0.13f, 3, 3, 500};

// The table is built once, on the first call, and not changed afterwards, so combatentry can keep
// a pointer to a row while it works.
const std::vector<std::pair<const char*, TCombatEntry>>& entries() {
  static const std::vector<std::pair<const char*, TCombatEntry>> table = [] {
    std::vector<std::pair<const char*, TCombatEntry>> t;
    // The returned reference points into the vector and may dangle as soon as another row is
    // added. Finish filling one row before calling row() again.
    auto row = [&](const char* state) -> TCombatEntry& {
      t.emplace_back(state, TCombatEntry());
      return t.back().second;
    };
    {
      TCombatEntry& e = row("prepareshorthit");
      e.sounds = {"minion3"};
      e.skin = "green_glow";
    }
    {
      TCombatEntry& e = row("preparelighthit");
      e.sounds = {"minion3"};
      e.skin = "green_glow";
      e.restart = {"_hit_arm"};
    }
    {
      TCombatEntry& e = row("prepareheavyhit");
      e.sounds = {"minion_preattack1"};
      e.skin = "red_glow";
    }
    // The strike hangs on the entry and not on the handler, which runs repeatedly; that is what
    // limits a blow to one attempt for each time the state is entered.
    row("shorthit").extra = &aic_minion::strike;
    row("lighthit").extra = &aic_minion::strike;
    row("heavyhit").extra = &aic_minion::enterheavyhit;
    {
      TCombatEntry& e = row("groundhit");
      e.sounds = {"hit2", voice};
      // groundstrike counts its 600 ms from here: entered at 1000, the blow can land from 1600 on.
      e.notestart = true;
    }
    row("processimpact").stop = floating;
    {
      TCombatEntry& e = row("recievehit");
      e.sounds = {voice, "hit1"};
      e.reward = &aic_minion::rewardhit;
    }
    {
      TCombatEntry& e = row("recievesecondhit");
      e.sounds = {voice, "hit2"};
      e.reward = &aic_minion::rewardsecondhit;
    }
    {
      TCombatEntry& e = row("recieveknockdown");
      e.sounds = {"hit_to_knockdown", voice};
      e.stop = floating;
      e.shake = knockshake;
      e.reward = &aic_minion::rewardknockdown;
      // The third sound depends on the animation being played, which a fixed row cannot express,
      // so a step chooses it.
      e.extra = &aic_minion::enterknockdown;
    }
    {
      TCombatEntry& e = row("deathknockdown");
      e.sounds = {"hit_to_knockdown", "minion_knockdown_spin"};
      e.stop = floating;
      e.shake = {0.13f, 0.13f, 3, 3, 700};
    }
    // Only the sound belongs to the start of the fall; the reward waits for
    // "recieveknockdownfallout", when the minion has really gone over.
    row("recieveknockdownfallin").sounds = {"minion_knockdown1"};
    {
      TCombatEntry& e = row("recieveknockdownfallout");
      e.reward = &aic_minion::rewardknockdown;
      e.notestart = true;
    }
    {
      TCombatEntry& e = row("recieveknockwallout");
      e.sounds = {"minion_knockdown1"};
      e.restart = {"_damage_wall"};
      e.shake = knockshake;
      // "recieveknockwallin" has no row of its own, so the sound, shake and reward all come here,
      // when the minion meets the wall.
      e.reward = &aic_minion::rewardknockdown;
    }
    {
      TCombatEntry& e = row("recieveairhit");
      e.sounds = {"hit2", "minion_knockdown_spin", voice};
      e.stop = floating;
      e.reward = &aic_minion::rewardairhit;
    }
    {
      TCombatEntry& e = row("recieveairfloatinghitin");
      e.sounds = {voice, "hit_to_knockdown"};
      e.reward = &aic_minion::rewardfloat;
    }
    row("recieveairfloatinghitout").sounds = {"minion_knockdown1"};
    for (const char* state : {"recievecounterlongfront", "recievecounterlongback", "recievecountershortfront",
                              "recievecountershortback"}) {
      TCombatEntry& e = row(state);
      e.removebody = true;
      e.reward = &aic_minion::rewardcounter;
      // These effects keep running through the flight or the throw, whose rows do not stop them;
      // the rows for the fall, the crash and death do.
      e.restart = floating;
      e.notestart = true;
    }
    for (const char* state : {"counterflylongfront", "counterflylongback", "counterflyshortfront", "counterflyshortback"}) {
      TCombatEntry& e = row(state);
      e.extra = &aic_minion::entercounterfly;
      // The 8000 ms of the flight count from this time. enterthrow later moves a target's
      // statestart forward by 10000, so a flight begun at 0 then ends at 18000 instead of 8000.
      e.notestart = true;
    }
    for (const char* state : {"counterfallforwards", "counterfallbackwards"}) {
      TCombatEntry& e = row(state);
      e.sounds = {"minion_knockdown2"};
      e.stop = floating;
    }
    row("counterthrowforwards").extra = &aic_minion::enterthrow;
    row("counterthrowbackwards").extra = &aic_minion::enterthrow;
    for (const char* state : {"countercrashforwards", "countercrashbackwards"}) {
      TCombatEntry& e = row(state);
      e.sounds = {"minion_knockdown1"};
      e.stop = floating;
      e.restart = {"crash_spark", "_crash_glass"};
      e.shake = {0.1f, 0.1f, 2, 2, 350};
      e.reward = &aic_minion::rewardcrash;
    }
    row("getup").sounds = {"minion5"};
    {
      TCombatEntry& e = row("dead");
      e.sounds = {"minion_death"};
      e.restart = {"_death1", "_death2", "_death3", "_death4", "_death5", "_death6", "_death7"};
      e.stop = {"_vapor", "_float_wave", "_float_magic", "_float_dust"};
      e.removebody = true;
      // Starts the wait of 1000 ms after which dead() moves on to "disappear".
      e.notestart = true;
      e.shake = {0.05f, 0.05f, 2, 2, 350};
      e.reward = &aic_minion::rewarddead;
    }
    return t;
  }();
  return table;
}

}  // namespace

// Ties each state name to its handler; the attack and counter states come from their own
// functions. A state needs an entry row as well only if something must happen once on entering it:
// "recieveupwardhit" and "recieveknockwallin" have a handler and no row.
void aic_minion::registercombatstates() {
  registerattackstates();
  registerstate("processimpact", &aic_minion::processimpact);
  registerstate("processcounter", &aic_minion::processcounter);
  registerstate("recievehit", &aic_minion::flinch);
  registerstate("recievesecondhit", &aic_minion::flinch);
  registerstate("recieveknockdown", &aic_minion::recieveknockdown);
  registerstate("deathknockdown", &aic_minion::recieveknockdown);
  registerstate("recieveknockdownfallin", &aic_minion::recieveknockdownfallin);
  registerstate("recieveknockdownfallout", &aic_minion::recieveknockdownfallout);
  registerstate("recieveknockwallin", &aic_minion::recieveknockwallin);
  registerstate("recieveknockwallout", &aic_minion::recieveknockwallout);
  registerstate("recieveairhit", &aic_minion::recieveairhit);
  registerstate("recieveairfloatinghitin", &aic_minion::recieveairfloatinghitin);
  registerstate("recieveairfloatinghitout", &aic_minion::recieveairfloatinghitout);
  registerstate("recieveupwardhit", &aic_minion::recieveupwardhit);
  registercounterstates();
  registerstate("getup", &aic_minion::getup);
  registerstate("dead", &aic_minion::dead);
  registerstate("disappear", &aic_minion::disappear);
}

// Finds the state's row by name and carries out its parts in a fixed order. A state without a row
// is left alone, and empty fields in a row skip their part.
void aic_minion::combatentry(const std::string& state) {
  const TCombatEntry* entry = nullptr;
  for (const auto& [name, e] : entries())
    if (state == name) entry = &e;
  if (!entry) return;
  Minion& minion = agent();
  CSoundManager& sound = CSoundManager::getinstance();
  for (const char* name : entry->sounds) {
    if (name)
      sound.playsound(name);
    else
      sound.playrandomsound();
  }
  if (entry->skin && minion.currentmodel) minion.currentmodel->setSkin(entry->skin);
  // Restarts come before stops, so an effect named in both lists of a row would end up stopped.
  for (const char* effect : entry->restart) minion.restarteffect(effect);
  for (const char* effect : entry->stop) minion.stopeffect(effect);
  if (entry->shake.ms > 0)
    shake(entry->shake.z, entry->shake.up, entry->shake.zspeed, entry->shake.upspeed, entry->shake.ms);
  if (entry->removebody) removebody();
  if (entry->reward) reward(this->*entry->reward);
  if (entry->notestart) statestart = now();
  // Runs last, so a step finds the sounds, effects and start time of its row already in place and
  // may override them.
  if (entry->extra) (this->*entry->extra)(state);
}

// The spin of the knock-down has its own sound.
void aic_minion::enterknockdown(const std::string&) {
  // Tests the same animation name as recieveknockdown, which makes the half turn; the two must
  // stay in step.
  CSoundManager::getinstance().playsound(currentanim == "knock_down_spin" ? "minion_knockdown_spin"
                                                                         : "minion_knockdown2");
}

// Adds to the heroine's special value; with no heroine the reward is simply lost.
void aic_minion::reward(float n) {
  if (Player* her = heroine()) her->setspecial(her->getspecial() + n);
}

// Returns null when no minion in the world has this id. Callers that wait over several frames keep
// the id and search again, since a pointer could outlive the minion's place in the world.
Minion* aic_minion::findminion(int32_t id) {
  for (Minion* minion : CGameWorld::getinstance().minions)
    if (minion && minion->getid() == id) return minion;
  return nullptr;
}

// Impacts.

void aic_minion::processimpact() {
  // Turns the name of the last hit into a reaction state. "combo-0", for example, shakes the
  // camera and leads to "recievehit", whose row then adds the sounds and the reward. Only the
  // first two blows shake the camera here; other shakes come from the rows.
  Minion& minion = agent();
  if (minion.getlife() <= 0) {
    minion.stopeffect("_float_wave");
    minion.stopeffect("_float_magic");
  }
  const std::string& hit = minion.lasthit;
  if (hit == "combo-0" || hit == "combo-1") {
    shake(hitshake[0], hitshake[1], hitshake[2], hitshake[3], hitshake[4]);
    changestate(hit == "combo-0" ? "recievehit" : "recievesecondhit");
  } else if (hit == "combo-2") {
    // The third blow has no single reaction: what lies around the minion decides it.
    knockdownchoice();
  } else if (hit == "air") {
    changestate("recieveairhit");
  } else if (hit == "air_floating") {
    changestate("recieveairfloatinghitin");
  } else if (hit == "upward") {
    changestate("recieveupwardhit");
  }
}

void aic_minion::knockdownchoice() {
  Minion& minion = agent();
  const D3DXVECTOR3 her = heroineposition();
  // No displacement is asked for, only the turn toward her, though move() may still add the push
  // away from minions close by.
  move(D3DXVECTOR3(0, 0, 0), minion.angleto(her));
  // The probes below replace the contact triangle: its flags are read first.
  const uint32_t flags = minion.contacttriangle ? minion.contacttriangle->kind : 0;
  if (!minion.contacttriangle) {
    changestate("recieveknockdown");
  } else if ((flags & ledgeflag) && minion.probeledge()) {
    minion.wallsliding = false;
    changestate("recieveknockdownfallin");
  } else if ((flags & (wallflag | closedflag)) && minion.probewall() && minion.isinfront(her)) {
    changestate("recieveknockwallin");
  } else {
    // "deathknockdown" shares its handler with "recieveknockdown" but ends in "dead" instead of
    // "getup".
    changestate(minion.getlife() <= 0 ? "deathknockdown" : "recieveknockdown");
  }
}

// Handlers.

void aic_minion::flinch() {
  if (animationfinished()) engage();
  stand();
}

// Shared by "recieveknockdown" and "deathknockdown": the spin's half turn
// once, then up again or dead.
void aic_minion::recieveknockdown() {
  // Clearing spinpending keeps this to one frame; otherwise each frame of the spin would ask for
  // another half turn.
  if (spinpending && currentanim == "knock_down_spin") {
    move(D3DXVECTOR3(0, 0, 0), pi);
    spinpending = false;
  }
  if (!animationfinished()) return;
  // Taken before changestate, as is the animation to stop, because both depend on the state being
  // left.
  const bool dying = current == "deathknockdown";
  agent().stopaction(animationof(current));
  changestate(dying ? "dead" : "getup");
  stand();
}

void aic_minion::recieveknockdownfallin() {
  Minion& minion = agent();
  // The probe is vertical, from 5 above to 5 below a point 0.75 behind the minion. Facing +z at z
  // = 0, it looks for ground at z = -0.75.
  const D3DXVECTOR3 c = minion.position - minion.front * ledgeprobe;
  const bool ground = minion.probesegment(c + probereach * minion.up, c - probereach * minion.up);
  // Whichever comes first starts the fall: the end of the animation or the loss of ground behind.
  if (animationfinished() || !ground) {
    minion.stopaction("knock_down_fall");
    minion.fallmode = true;
    minion.startfall();
    changestate("recieveknockdownfallout");
  }
  stand();
}

void aic_minion::recieveknockdownfallout() {
  // Time alone ends the fall, whatever life is left: entered at 2000, the minion is dead from 7000
  // on.
  if (now() - statestart >= falltime) changestate("dead");
  stand();
}

void aic_minion::recieveknockwallin() {
  Minion& minion = agent();
  const D3DXVECTOR3 c = minion.position - minion.pushdirection * wallprobe;
  const bool ground = minion.probesegment(c + probereach * minion.up, c - probereach * minion.up);
  // Read after the probe, unlike the flags in knockdownchoice, which are saved before probing. The
  // triangle may be null.
  const bool closed = minion.contacttriangle && (minion.contacttriangle->kind & closedflag);
  // The end of the animation, missing ground or a closed zone each suffices to end the slide back.
  if (animationfinished() || !ground || closed) changestate("recieveknockwallout");
  stand();
}

// Life of exactly 0 counts as dead. The callers ask only once their animation has finished, so a
// beaten minion still plays its reaction to the end.
void aic_minion::getupordie() { changestate(agent().getlife() > 0 ? "getup" : "dead"); }

void aic_minion::recieveknockwallout() {
  if (animationfinished()) getupordie();
  stand();
}

void aic_minion::recieveairhit() {
  if (animationfinished()) {
    if (agent().getlife() > 0)
      engage();
    else
      changestate("dead");
  }
  stand();
}

void aic_minion::recieveairfloatinghitin() {
  if (!animationfinished()) {
    stand();
    return;
  }
  Minion& minion = agent();
  minion.stopaction(currentanim);
  // The angle to her plus half a turn: if she is 0.5 rad to the side, the minion turns by about
  // 3.64.
  move(D3DXVECTOR3(0, 0, 0), minion.angleto(heroineposition()) + pi);
  changestate("recieveairfloatinghitout");
}

void aic_minion::recieveairfloatinghitout() {
  if (animationfinished()) {
    agent().stopaction(currentanim);
    getupordie();
  }
  stand();
}

void aic_minion::recieveupwardhit() {
  // Death is tested before the animation, so a beaten minion does not wait for its end. A survivor
  // does, and then joins the counter flights as "counterflylongback", falling later through
  // "counterfallbackwards".
  if (agent().getlife() <= 0) {
    changestate("dead");
  } else if (animationfinished()) {
    agent().stopaction(animationof("recieveupwardhit"));
    changestate("counterflylongback");
  }
  stand();
}

void aic_minion::getup() {
  if (!animationfinished()) return;
  agent().stopaction(currentanim);
  engage();
}

void aic_minion::dead() {
  if (now() - statestart >= vanishtime) changestate("disappear");
  stand();
}

void aic_minion::disappear() {
  // While a boss is active, the minion's removal is reported to the world as one that does not
  // count as a kill.
  if (census->activebossid() != -1) countkill = false;
  // Keep this last: after it the agent can no longer be relied on to be in the world.
  CGameWorld::getinstance().removeminion(&agent(), countkill);
}
