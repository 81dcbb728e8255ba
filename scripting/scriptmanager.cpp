#include "scripting/scriptmanager.h"

#include <cmath>
#include <cstdlib>

#include <lua.hpp>

#include "core/debugprint.h"
#include "app/gsengine.h"  // the level index names the scripts folder
#include "platform/timer.h"
#include "platform/win32.h"
#include "scripting/console.h"
#include "scripting/luabinding.h"
#include "scripting/scriptinterface.h"
#include "scripting/scriptprints.h"
#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/tracker.h"

namespace {

void reportfailure(const std::string& text) { CConsole::getinstance().print("<FAILED> " + text, 255, 0, 0); }

// The text of the error value a failed load or call left on top of the stack.
std::string errortext(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "(error object is not a string)";
}

// Reads a whole file through the one file opener of the game.
bool readfile(const std::string& path, std::string* contents) {
  FILE* file = win32_fopen(path, "rb");
  if (!file) return false;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents->append(buffer, got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// As Lua's own file loader does: a UTF-8 byte order mark and a first line
// that starts with '#' are not Lua text (the line's end stays, so error
// messages keep their line numbers).
size_t skipfileprefix(std::string* text) {
  size_t at = text->compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (at < text->size() && (*text)[at] == '#') {
    size_t end = text->find('\n', at);
    at = end == std::string::npos ? text->size() : end;
  }
  return at;
}

// Scripts are Lua text only: precompiled chunks are refused, since a damaged
// one can bring the interpreter down.
int loadtext(lua_State* L, const char* text, size_t size, const std::string& chunkname) {
  return luaL_loadbufferx(L, text, size, chunkname.c_str(), "t");
}

const char* eventprefix(int code) {
  switch (code) {
    case TRIGGER_ENTERED: return "OnEnterVol";
    case TRIGGER_LEFT: return "OnExitVol";
    case TRIGGER_STAYED: return "OnStayVol";
    case SCRIPT_PLAINCALL: return "";
    default: return nullptr;
  }
}

// A walk over a map in key order that stays valid when the visited code adds,
// replaces or removes entries.
template <class Map, class Visit>
void walkinkeyorder(Map& map, Visit visit) {
  for (auto it = map.begin(); it != map.end();) {
    std::string key = it->first;
    visit(key, it->second);
    it = map.upper_bound(key);
  }
}

}  // namespace

CScriptManager& CScriptManager::getinstance() {
  static CScriptManager instance;
  return instance;
}

CScriptManager::~CScriptManager() { clear(); }

void CScriptManager::init() {
  if (state) clear();
  state = luaL_newstate();
  if (!state) {
    debugprint("No memory for the level's Lua state.\n");
    std::exit(-1);
  }
  luabind::open(state);
  registerscriptinterface(state);
  // Texts the last level printed and never showed do not belong to this one.
  CScriptPrints::getinstance().clear();
  loadscripts("./data/level" + std::to_string(GSEngine::getinstance().level) + "/scripts/");
}

void CScriptManager::loadscripts(const std::string& folder) {
  std::vector<std::string> names = win32_findfiles(folder, "*.lua");
  if (names.empty()) {
    debugprint("The level has no scripts: no \"*.lua\" file in " + folder + "\n");
    std::exit(-1);
  }
  if (!state) {
    debugprint("Scripts of " + folder + " not run: no level is loaded\n");
    return;
  }
  for (const std::string& name : names) runscriptfile(folder + name);
}

bool CScriptManager::runscriptfile(const std::string& path) {
  std::string text;
  if (!readfile(path, &text)) {
    debugprint("Script " + path + " skipped: it cannot be read\n");
    return false;
  }
  int top = lua_gettop(state);
  size_t start = skipfileprefix(&text);
  int result = loadtext(state, text.data() + start, text.size() - start, "@" + path);
  if (result == LUA_OK) result = lua_pcall(state, 0, LUA_MULTRET, 0);
  if (result != LUA_OK) debugprint("Script " + path + " skipped: " + errortext(state) + "\n");
  lua_settop(state, top);
  return result == LUA_OK;
}

namespace {

// Puts the value under its name; an earlier value under that name moves to
// the replaced list, alive until clear.
template <class Value>
void putreplacing(std::map<std::string, Value*>& map, const std::string& name, Value* value,
                  std::vector<Value*>& replaced) {
  Value*& slot = map[name];
  if (slot && slot != value) replaced.push_back(slot);
  slot = value;
}

}  // namespace

void CScriptManager::addtrigger(LogicBox* box) {
  if (box) putreplacing(triggers, box->name, box, replacedtriggers);
}

void CScriptManager::addtracker(TTracker* path) {
  if (path) putreplacing(trackers, path->getname(), path, replacedtrackers);
}

LogicBox* CScriptManager::gettrigger(const std::string& name) const {
  auto it = triggers.find(name);
  return it == triggers.end() ? nullptr : it->second;
}

ControllableObject* CScriptManager::getcontroller(const std::string& name) const {
  auto it = controllables.find(name);
  return it == controllables.end() ? nullptr : it->second;
}

void CScriptManager::addcontrollable(const std::string& name, ControllableObject* object) {
  controllables[name] = object;
}

int CScriptManager::callfunction(int code, const std::string& name) {
  const char* prefix = eventprefix(code);
  if (!prefix || !state) return -1;
  std::string function = prefix + name;

  int top = lua_gettop(state);
  lua_getglobal(state, function.c_str());
  // Trigger boxes ask for their functions every frame; most are not defined.
  if (lua_isnil(state, -1)) {
    lua_settop(state, top);
    return -1;
  }
  int result = -1;
  if (lua_pcall(state, 0, 1, 0) != LUA_OK) {
    reportfailure("Function '" + function + "' stopped with an error: " + errortext(state));
  } else if (lua_type(state, -1) != LUA_TNUMBER) {
    reportfailure("Function '" + function + "' did not return a number");
  } else {
    lua_Number value = lua_tonumber(state, -1);
    // Only values an int holds convert; anything else would be undefined.
    if (std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0)
      result = static_cast<int>(value);
    else
      reportfailure("Function '" + function + "' returned a number out of range");
  }
  lua_settop(state, top);
  return result;
}

bool CScriptManager::executestring(const std::string& chunk) {
  bool failed = true;
  if (state) {
    int top = lua_gettop(state);
    int result = loadtext(state, chunk.data(), chunk.size(), chunk);
    if (result == LUA_OK) result = lua_pcall(state, 0, LUA_MULTRET, 0);
    if (result != LUA_OK) debugprint("Lua text failed: " + errortext(state) + "\n");
    failed = result != LUA_OK;
    lua_settop(state, top);
  }
  if (failed) reportfailure("Cannot execute function");
  return failed;
}

void CScriptManager::queuedelayedcall(const std::string& chunk, uint32_t ms) {
  delayed.push_back(TDelayedCall{chunk, ms, timeGetTime()});
}

void CScriptManager::update(float dt) {
  updatetriggers();
  updatedelayed();
  updatecontrollables(dt);
}

void CScriptManager::updatetriggers() {
  walkinkeyorder(triggers, [this](const std::string& name, LogicBox* box) {
    if (box->isactive()) callfunction(box->update(), name);
  });
}

void CScriptManager::updatedelayed() {
  // One step per entry: after a removal the entry that moves into its slot
  // waits for the next frame. Entries queued by a running chunk join the walk.
  for (size_t i = 0; i < delayed.size(); ++i) {
    // Unsigned 32-bit difference: a wrap of the clock between start and now
    // does not matter.
    uint32_t elapsed = timeGetTime() - delayed[i].start;
    if (elapsed < delayed[i].delay) continue;
    std::string chunk = delayed[i].chunk;  // the chunk may queue calls and move the queue
    executestring(chunk);
    if (i < delayed.size()) delayed.erase(delayed.begin() + i);
  }
}

void CScriptManager::updatecontrollables(float dt) {
  // A controller may replace objects by name (a lever's Lua function, for one).
  walkinkeyorder(controllables, [dt](const std::string&, ControllableObject* object) {
    if (object) object->update(dt);
  });
}

void CScriptManager::clear() {
  if (state) lua_close(state);
  state = nullptr;
  for (auto& entry : triggers) delete entry.second;
  for (auto& entry : trackers) delete entry.second;
  for (LogicBox* box : replacedtriggers) delete box;
  for (TTracker* path : replacedtrackers) delete path;
  triggers.clear();
  trackers.clear();
  replacedtriggers.clear();
  replacedtrackers.clear();
  controllables.clear();
  teleports.clear();
}
