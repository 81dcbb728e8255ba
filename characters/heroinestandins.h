// A stand-in that lets the heroine's controller run until her real agent
// lands with the characters work: a record of the animations played in place
// of her model's animation mixer. It goes once the agent is merged.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

// Placeholder for the animation mixer of the heroine's model: one-shot
// animations newest first, each ending after a fixed time (held on its last
// frame with auto-lock, removed without), and the set of looping ones. Every
// call is logged so that the controller's choices can be read back.
class StandInAnimations {
 public:
  struct TAction {
    std::string name;
    bool autolock = false;
    float time = 0;
    bool stopped = false;
  };

  void executeaction(const std::string& name, bool autolock);
  void blendcycle(const std::string& name);
  void clearcycle(const std::string& name);
  void stopaction(const std::string& name);
  // Advances the one-shot animations; those without auto-lock end and go.
  void update(float dt);
  float durationof(const std::string& name) const;

  // Newest first, as the mixer lists them.
  std::deque<TAction> actions;
  std::set<std::string> cycles;
  // "action NAME", "cycle NAME", "clear NAME" and "stop NAME", in call order.
  std::vector<std::string> log;
  // Seconds a one-shot animation lasts; by name, else the default.
  float defaultduration = 0.5f;
  std::map<std::string, float> durations;
};
