// Placeholders for the heroine's fighting (the attack chain, counters,
// evasion, the air and upward attacks, hit reactions and death), which comes
// with the minions. Each returns her to a stance of the form she is in, so
// that no state entered by input or by a script leaves her stuck; their entry
// actions are the real ones (aic_player_entry.cpp).
#include "characters/aic_player.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"

void aic_player::combatplaceholder() {
  stand();
  changestate(heroine().walking ? "combatidle" : "idleburied");
}

// Placeholder: a hit that leaves her life at 0 kills her (buried, through
// "unbury", so that the end of "unburying" takes her to "dead"); any other
// goes back to a stance.
void aic_player::processimpactplaceholder() {
  Player& agent = heroine();
  if (agent.getlife() > 0) return combatplaceholder();
  agent.lastdamagetime = now();
  if (agent.walking) return changestate("dead");
  damagedout = true;
  changestate("unbury");
}

// Placeholder for the air attacks: the fall speed and gravity they change are
// set back, and she falls.
void aic_player::airplaceholder() {
  if (mossvale::btKinematicCharacterController* cc = body()) {
    cc->setFallSpeed(55.0f);
    cc->setGravity(29.4f);
    cc->setJumpSpeed(12.0f);
  }
  heroine().walking = true;
  stand();
  changestate("falling");
}

// Placeholder for the upward attack: she comes out of the ground as from
// "unburying", on foot in "idle".
void aic_player::upwardplaceholder() { unburying(); }

// Placeholder for death: once the death animation has ended she revives at
// the checkpoint, so she is never left at life 0.
void aic_player::deadplaceholder() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("death");
  heroine().revive();
}
