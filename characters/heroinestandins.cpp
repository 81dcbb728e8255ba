/*
 * Imitates an animation player in memory: each call is written to the log, cycles holds the
 * looping names, and actions holds the one-shots, newest first. Time passes only through update.
 */
#include "characters/heroinestandins.h"

#include <algorithm>

void StandInAnimations::executeaction(const std::string& name, bool autolock) {
  log.push_back("action " + name);
  TAction action;
  action.name = name;
  action.autolock = autolock;
  actions.push_front(action);
}

void StandInAnimations::blendcycle(const std::string& name) {
  log.push_back("cycle " + name);
  cycles.insert(name);
}

void StandInAnimations::clearcycle(const std::string& name) {
  log.push_back("clear " + name);
  cycles.erase(name);
}

void StandInAnimations::stopaction(const std::string& name) {
  log.push_back("stop " + name);
  actions.erase(std::remove_if(actions.begin(), actions.end(), [&](const TAction& a) { return a.name == name; }),
                actions.end());
}

// A name without an entry of its own lasts defaultduration.
float StandInAnimations::durationof(const std::string& name) const {
  auto it = durations.find(name);
  return it == durations.end() ? defaultduration : it->second;
}

// With a duration of 1 and steps of 0.5, an action still runs after two steps and ends on the
// third, as the time must exceed the duration. An auto-locked one then stays in the list, its time
// frozen, until stopaction removes it.
void StandInAnimations::update(float dt) {
  for (TAction& action : actions) {
    if (action.stopped) continue;
    action.time += dt;
    if (action.time > durationof(action.name)) action.stopped = true;
  }
  // An ended action without auto-lock leaves the list.
  actions.erase(std::remove_if(actions.begin(), actions.end(), [](const TAction& a) { return a.stopped && !a.autolock; }),
                actions.end());
}
