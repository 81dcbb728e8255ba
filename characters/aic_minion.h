// Placeholder for the minion controller, which the characters issue builds:
// the states that the world's spawning and its scripts ask for, on a patrol
// path of the minion's own when its spawn point names one.
#pragma once

#include <memory>

#include "world/aicontroller.h"
#include "world/tracker.h"

class aic_minion : public aicontroller {
 public:
  aic_minion() = default;
  // Takes ownership of the path and runs it back and forth for ever.
  explicit aic_minion(TTracker* patrol);
  void init() override;
  TTracker* getpath() const { return path.get(); }

 protected:
  // Placeholder handler of every state: the minion stands.
  void stand() {}
  std::unique_ptr<TTracker> path;
};
