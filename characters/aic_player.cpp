#include "characters/aic_player.h"

void aic_player::init() {
  aicontroller::init();
  for (const char* state : {"idle", "walk", "luawalk", "idleburied", "walkburied", "dead"})
    registerstate(state, &aic_player::stand);
  id = "player";
}
