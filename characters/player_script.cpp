// The heroine's script methods ("Player" in Lua), each reporting its line.
#include <algorithm>

#include "core/numbertext.h"
#include "characters/player.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"

namespace {

void ok(const std::string& text) { CConsole::getinstance().print("<OK> " + text, 0, 255, 0); }
void failed(const std::string& text) { CConsole::getinstance().print("<FAILED> " + text, 255, 0, 0); }

}  // namespace

// Reading has a side effect: each call prints to the console, as do the other getters here that
// report a value. Code that runs every frame would flood it.
float Player::getlife() const {
  ok("Player life level is now " + ftos(life) + "/" + ftos(maxlife));
  return life;
}

float Player::getmaxlife() const {
  ok("Player max life level is " + ftos(maxlife));
  return maxlife;
}

float Player::getspecial() const {
  ok("Player special level is now " + ftos(special) + "/" + ftos(maxspecial));
  return special;
}

float Player::getmaxspecial() const {
  ok("Player max special level is " + ftos(maxspecial));
  return maxspecial;
}

// Out-of-range values are cut, not refused: with maxlife 100, 150 becomes 100 and -5 becomes 0.
// maxlife must not be negative, since std::clamp needs its low bound at or below the high one.
void Player::setlife(float value) { life = std::clamp(value, 0.0f, maxlife); }

int Player::getenemieskilled() const {
  ok("Player has killed " + itos(enemieskilled) + " enemies by now");
  return enemieskilled;
}

void Player::resetenemieskilled() {
  enemieskilled = 0;
  ok("Player's enemies-killed counter has been reset to 0");
}

void Player::settracker(const std::string& tracker, int passes) {
  auto& trackers = CScriptManager::getinstance().trackers;
  // Looked up with find because operator[] would add an empty entry for an unknown name. An entry
  // holding null counts as missing too.
  auto found = trackers.find(tracker);
  if (found == trackers.end() || !found->second) {
    failed("Cannot find tracker '" + tracker + "'");
    return;
  }
  if (aic_player* c = getplayercontroller()) c->settracker(found->second, passes);
  ok("Player can now follow the tracker '" + tracker + "'");
}

void Player::activatepowerup() {
  powerupactive = true;
  setburiedspeed(1.5f);
}

void Player::deactivatepowerup() {
  powerupactive = false;
  setburiedspeed(1.0f);
}

void Player::setburiedspeed(float factor) {
  // Kept on her as well as applied, so the factor is stored even when she has no controller. The
  // speed is worked out from the base, not from the current speed, so repeated calls do not
  // compound: base 4 at 1.5 gives 6 however often it is set.
  buriedspeedfactor = factor;
  if (aic_player* c = getplayercontroller()) c->buriedspeed = c->buriedbasespeed * factor;
}

void Player::setburiedrotspeed(float value) {
  if (aic_player* c = getplayercontroller()) c->buriedturnrate = value;
}

void Player::setpowerupspeed(float value) {
  // The value is a starting level, not a lasting one: the frame's gauge step drains it from then
  // on, and turns a negative one into 0.
  if (aic_player* c = getplayercontroller()) c->powerupbonus = value;
}

void Player::setteleportdistance(float value) { teleportdistance = value; }

bool Player::isburied() const {
  // Decided by the state name alone, not by the walking flag or the model shown. She still counts
  // as buried during "unbury".
  const std::string state = getstate();
  return state == "idleburied" || state == "walkburied" || state == "unbury" || state == "backtrack";
}
