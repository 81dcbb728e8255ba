// Placeholder for the boss controller, which the boss's work builds: the
// minion controller's states, on a path run once.
#pragma once

#include "characters/aic_minion.h"

class aic_boss : public aic_minion {
 public:
  aic_boss() = default;
  // Takes ownership of the path and runs it once.
  explicit aic_boss(TTracker* patrol) : aic_minion(patrol) { path->setpasses(1); }
};
