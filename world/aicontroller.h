// Base of every controller: a state machine keyed by state names. A subclass
// registers one handler per state; once per frame the current state's handler
// runs. Any code may request a state change by name; a name that was never
// registered ends the process.
#pragma once

#include <map>
#include <string>
#include <vector>

class aicontroller {
 public:
  // A state's handler: a member function of the subclass, no arguments.
  typedef void (aicontroller::*statehandler)();

  // How many left states the history keeps.
  static constexpr size_t historysize = 6;

  aicontroller();
  // Controllers are released through this base.
  virtual ~aicontroller();

  // Switches to a registered state (an unregistered one ends the process with
  // -1), recording the state left. Runs no handler; subclasses override it to
  // add entry actions and call this to switch.
  virtual void changestate(std::string name);
  // Sets the initialised flag; subclasses register their states and enter the first.
  virtual void init();

  // Stores dt, then runs the current state's handler; nothing when the
  // current state has no handler (before init).
  void update(float dt);
  std::string getstate() const { return current; }
  // Whether changestate would accept the name, for callers that must not end the process.
  bool hasstate(const std::string& name) const { return states.count(name) != 0; }
  // The states left by the last changes, oldest first, at most six.
  const std::vector<std::string>& getpreviousstates() const { return previous; }

  // The controlled object: a controllable object or an agent. Not owned.
  void setowner(void* object) { owner = object; }
  template <class T>
  T* getowner() const {
    return static_cast<T*>(owner);
  }

 protected:
  // Adds a state; a name registered twice ends the process with -1.
  void registerstate(const std::string& name, statehandler handler);
  template <class T>
  void registerstate(const std::string& name, void (T::*handler)()) {
    registerstate(name, static_cast<statehandler>(handler));
  }

  std::string current;
  std::vector<std::string> previous;
  std::map<std::string, statehandler> states;
  bool initialised = false;
  // Set by subclasses whose state changes run entry actions, so that the
  // first state that init enters runs none.
  bool skipentryonce = false;
  // Set once a subclass has looked up the sub-objects it drives.
  bool subobjectsbound = false;
  void* owner = nullptr;
  // This frame's time in seconds; handlers scale their rates by it.
  float dt = 0;
  // The controller's kind, set by each subclass.
  std::string id;
};
