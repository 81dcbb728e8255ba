#include "characters/aic_minion.h"

aic_minion::aic_minion(TTracker* patrol) : path(patrol) { path->setpasses(-1); }

void aic_minion::init() {
  aicontroller::init();
  for (const char* state : {"idle", "statue", "wakeup", "dead", "disappear"}) registerstate(state, &aic_minion::stand);
  id = "minion";
  changestate("idle");
}
