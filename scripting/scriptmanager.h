// Hosts the Lua interpreter of a level and is the one way the game calls into
// it. Per level: a fresh Lua state with the script interface and every script
// of the level; the level's trigger boxes and tracker paths (owned); its
// controllable objects by name; its teleport spots; and delayed Lua calls.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lua_State;
class LogicBox;
class TTracker;
class ControllableObject;
class TGameObj;

// A Lua chunk that runs once delay milliseconds of the multimedia clock have
// passed since start.
struct TDelayedCall {
  std::string chunk;
  uint32_t delay = 0;
  uint32_t start = 0;
};

// callfunction's code for a plain call: the name itself, with no prefix.
constexpr int SCRIPT_PLAINCALL = -2;

class CScriptManager {
 public:
  static CScriptManager& getinstance();
  ~CScriptManager();

  // Level load, before the scene: a fresh state, the script interface and
  // every script of "./data/level<N>/scripts/" for the current level index.
  void init();
  // Runs every "*.lua" of the folder in name order. A file that does not load
  // or run is skipped; a folder without any ends the process with -1.
  void loadscripts(const std::string& folder);

  // The manager owns the boxes and the paths. A later one under the same name
  // takes the map entry; the earlier one stays alive until clear, since
  // whatever was built on it (a follower's path) may still hold it.
  void addtrigger(LogicBox* box);
  void addtracker(TTracker* path);
  // The lookups never add an entry; null when there is none.
  LogicBox* gettrigger(const std::string& name) const;
  ControllableObject* getcontroller(const std::string& name) const;
  // Not owned; a later object under the same name replaces the earlier one.
  void addcontrollable(const std::string& name, ControllableObject* object);

  // Calls the Lua function for an event code: 1 "OnEnterVol" + name,
  // 0 "OnExitVol" + name, 3 "OnStayVol" + name, -2 the name itself. Returns
  // its number; -1 when no call is made (another code, no such function) or
  // when the call fails or returns no number (reported in red).
  int callfunction(int code, const std::string& name);
  // Runs a Lua chunk; true when it failed ("<FAILED> Cannot execute function"
  // in red). The Lua stack is left as it was.
  bool executestring(const std::string& chunk);
  // Queues a chunk to run once ms milliseconds have passed from now.
  void queuedelayedcall(const std::string& chunk, uint32_t ms);

  // Per frame: the active trigger boxes in name order, the delayed calls that
  // are due (one step through the queue), then every controllable object.
  void update(float dt);
  // Level unload: closes the state, deletes the boxes and paths (the
  // replaced ones too) and forgets the controllable objects and teleports. Waiting delayed calls stay queued
  // and run in the next level.
  void clear();

  lua_State* getstate() const { return state; }

  std::map<std::string, LogicBox*> triggers;
  std::map<std::string, TTracker*> trackers;
  std::map<std::string, ControllableObject*> controllables;
  std::vector<TGameObj*> teleports;
  // Boxes and paths that a later one of the same name replaced; owned.
  std::vector<LogicBox*> replacedtriggers;
  std::vector<TTracker*> replacedtrackers;
  std::vector<TDelayedCall> delayed;

 private:
  bool runscriptfile(const std::string& path);
  void updatetriggers();
  void updatedelayed();
  void updatecontrollables(float dt);

  lua_State* state = nullptr;
};
