// How the heroine takes hits and damage, dies and comes back, and her special
// gauge and buried power-ups.
#include <algorithm>

#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "platform/timer.h"
#include "render/particlesystem.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// The bounds match maxlife and maxspecial. Life 10 less damage 25 gives exactly 0, not -15.
float clampgauge(float value) { return std::clamp(value, 0.0f, 100.0f); }

bool isoneof(const std::string& state, std::initializer_list<const char*> states) {
  for (const char* s : states)
    if (state == s) return true;
  return false;
}

}  // namespace

void Player::receivehit(TAttackInfo hit) {
  CSoundManager& sound = CSoundManager::getinstance();
  sound.playsound("Ketrel_hit_damage");
  sound.playsound("damage");
  // Life is taken here without the time window of processimpact, and lastdamagetime is left as it
  // was.
  life = clampgauge(life - hit.damage);
  damageflash = 1;
  if (hit.attack == "light" || hit.attack == "short") CameraManager::getinstance().startshake(0.1f, 0, 2.5f, 0, 300);
  // Without an attacker the previous position is kept.
  if (hit.attacker) lastattackerposition = hit.attacker->position;
  lasthitname = hit.attack;
  // A ground slam digs her out.
  changestate(hit.attack == "ground" ? "unbury" : "processimpact");
}

void Player::processimpact(float damage, int flags) {
  if (getlife() <= 0) return;
  // Comes before the window test, so even an impact that is then ignored shakes the camera.
  CameraManager::getinstance().startshake(0.1f, 0, 3.5f, 0, 300);
  // Unsigned, so the window holds across the clock's wrap.
  const uint32_t now = timeGetTime();
  // A gap of exactly 1500 ms is still ignored; bit 2 in flags skips the window. With the last
  // damage at 4294967000 and the clock now at 500, the difference is 796, so the impact is
  // dropped.
  if (!(now - lastdamagetime > damagewindowms || (flags & 2))) return;

  CSoundManager& sound = CSoundManager::getinstance();
  sound.playsound("damage");
  // These compare the whole value, not a bit: flags of 6 passes the window but plays only the
  // common damage sound.
  if (flags == 4) sound.playsound("blade");
  if (flags == 64) sound.playsound("powerdown");
  if (flags == 32) sound.playsound("powerup");
  life = clampgauge(life - damage);
  damageflash = 1;

  // Copied before executeaction, which may change the state, so the tests below judge the state
  // she was hit in.
  const std::string state = getstate();
  if (walking || state == "airattackin") {
    if (state != "burying") executeaction("hit", false);
  } else if (!isoneof(state, {"unburying", "upwardattackin", "buryteleport", "teleporting", "unburyteleport",
                              "buryingteleport", "unburyingteleport"})) {
    executeaction("damage", false);
  }
  // Set only for damage that counted, so ignored impacts do not stretch the window.
  lastdamagetime = now;

  if (life > 0 || state == "dead") return;
  if (walking) {
    changestate("dead");
    return;
  }
  // Buried she comes up first, whichever buried state she is in, and dies at
  // the end of unburying.
  if (aic_player* c = getplayercontroller()) c->damagedout = 1;
  if (state != "unbury") changestate("unbury");
}

// Damage equal to her life brings it to exactly 0, and flag 2 gets past the window. If she has no
// life left, processimpact returns at once.
void Player::die() { processimpact(life, 2); }

void Player::revive() {
  CSoundManager::getinstance().restoremusic();
  if (charactercontroller) {
    charactercontroller->m_canJump = true;
    charactercontroller->m_doubleJumpAllowed = true;
  }
  // She comes back on foot, whatever form she was in, without the dust of
  // moving underground.
  if (!walking || !inwalkingbody()) {
    // The tilt is cleared so that her up vector is upright again when placebody lifts the capsule
    // along it.
    cleartilt();
    towalkingform();
    walking = true;
    for (const char* name : {"Ketrel_walk_buried", "Ketrel_buried_polen"})
      if (TParticleSystem* dust = geteffect(name)) dust->emitting = false;
  }
  changestate("idle");
  velocity = D3DXVECTOR3(0, 0, 0);
  CGameWorld& world = CGameWorld::getinstance();
  const CSaveGame& checkpoint = world.savegame;
  desiredyaw = checkpoint.getyaw();
  life = clampgauge(checkpoint.getlife());
  // The absolute sync puts the capsule's centre at the checkpoint itself; placebody then raises it
  // by 0.85. Both must precede the camera setup, which uses the new position and front.
  syncbody(checkpoint.getposition(), checkpoint.getyaw(), false, false);
  placebody();
  CameraManager& cameras = CameraManager::getinstance();
  cameras.changecamera(checkpoint.getcamera(), true);
  if (GameCamera* camera = cameras.getcurrentcamera())
    camera->setlookat(position - 2.0f * front, position, D3DXVECTOR3(0, 1, 0));
  // Only minions still celebrating her defeat are woken; the others keep their state and skin.
  for (Minion* minion : world.minions) {
    if (!minion || minion->getstate() != "celebratevictory") continue;
    minion->changestate("wakeup");
    if (minion->currentmodel) minion->currentmodel->setSkin(minion->boss ? "boss_angry" : "standard");
  }
  damageflash = 1;
}

// current only decides whether the refill is shown and heard. The gauge is filled either way.
void Player::refillspecial(float current) {
  if (current < maxspecial) {
    refillflash = 1;
    if (TParticleSystem* bar = effect(EFFECT_SPECIALBAR)) bar->restart();
    CSoundManager::getinstance().playsound("green_bar_reload");
  }
  special = maxspecial;
}

void Player::setspecial(float value) { special = clampgauge(value); }

// Needs powerupactive, and runs once for as long as powerupused stays set.
void Player::startburiedpowerup() {
  if (!powerupactive || powerupused) return;
  CSoundManager::getinstance().playsound("powerup");
  if (aic_player* c = getplayercontroller()) c->powerupbonus = c->powerupamount;
  powerupused = true;
}

void Player::startburiedpowerdown() {
  aic_player* c = getplayercontroller();
  // Dropped before the early return, so the bonus ends even when no penalty follows.
  if (c) c->powerupbonus = 0;
  if (!powerupactive || powerdownused) return;
  CSoundManager::getinstance().playsound("powerdown");
  if (c) c->powerdownpenalty = c->powerdownamount;
  powerdownused = true;
}
