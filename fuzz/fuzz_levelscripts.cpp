// Feeds any text to the script manager as a Lua file of a level: a fresh
// level state with the script interface, the file loaded and run, then the
// level's script events, and the state closed as the level's unload does. A
// count hook ends a script that runs on and on, as no level script may.
#include <lua.hpp>

#include "app/gsengine.h"
#include "fuzzlevel.h"
#include "scripting/scriptmanager.h"

namespace {

// Instructions a fuzzed script may run before the hook ends it.
constexpr int instructionlimit = 200000;

void endlongscript(lua_State* state, lua_Debug*) { luaL_error(state, "the script runs too long"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzlevel::enterlevelfolder();
  static bool prepared = [] {
    const char start[] = "function noop() return 0 end\n";
    fuzzlevel::writefile("data/level1/scripts/start.lua", reinterpret_cast<const uint8_t*>(start), sizeof start - 1);
    return true;
  }();
  (void)prepared;
  fuzzlevel::writefile("data/fuzzscripts/fuzz.lua", data, size);
  GSEngine::getinstance().level = 1;
  CScriptManager& scripts = CScriptManager::getinstance();
  scripts.init();
  lua_sethook(scripts.getstate(), endlongscript, LUA_MASKCOUNT, instructionlimit);
  scripts.loadscripts("./data/fuzzscripts/");
  scripts.clear();
  return 0;
}
