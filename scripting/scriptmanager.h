// Placeholder for the script manager, which the scripting issue builds: no Lua
// state yet. It keeps the level's trigger boxes, controllable objects and
// tracker paths by name (and frees them at clear), runs the controllable
// objects each frame, and records the Lua calls that the game asks for.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class ControllableObject;
class LogicBox;
class TTracker;

class CScriptManager {
 public:
  static CScriptManager& getinstance();
  ~CScriptManager();

  // Placeholder: there are no level scripts to run yet.
  void init() {}
  // Every controllable object's frame, in name order (trigger boxes and
  // delayed calls come with the scripts).
  void update(float dt);
  // Frees the boxes, the controllable objects and the paths.
  void clear();

  // Placeholder: records the call; no function can run, so -1.
  int callfunction(int code, const std::string& name);
  LogicBox* gettrigger(const std::string& name) const;
  ControllableObject* getcontroller(const std::string& name) const;

  std::map<std::string, LogicBox*> triggers;
  std::map<std::string, ControllableObject*> controllers;
  std::map<std::string, TTracker*> trackers;
  // Every call asked for: code and function name.
  std::vector<std::pair<int, std::string>> calls;
};
