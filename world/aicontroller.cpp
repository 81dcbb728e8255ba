/*
 * Maps state names to member-function handlers, switches the current name on request and runs the
 * matching handler from update.
 */
#include "world/aicontroller.h"

#include <cstdlib>

#include "core/debugprint.h"

aicontroller::aicontroller() = default;

aicontroller::~aicontroller() = default;

void aicontroller::registerstate(const std::string& name, statehandler handler) {
  if (!states.emplace(name, handler).second) {
    debugprint("Controller state '" + name + "' is registered twice; ending.\n");
    std::exit(-1);
  }
}

void aicontroller::changestate(std::string name) {
  if (states.find(name) == states.end()) {
    debugprint("Controller state '" + name + "' is not registered; ending.\n");
    std::exit(-1);
  }
  // Pushed before current is overwritten, since the history holds states left; the first change
  // therefore records the empty starting name.
  previous.push_back(current);
  if (previous.size() > historysize) previous.erase(previous.begin());
  current = name;
}

void aicontroller::init() { initialised = true; }

void aicontroller::update(float dt_) {
  dt = dt_;
  auto it = states.find(current);
  if (it == states.end()) return;
  (this->*(it->second))();
}
