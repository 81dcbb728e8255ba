// The script interface: every global function and class that level scripts,
// typed console text and delayed calls may use. Nothing else reaches Lua.
#pragma once

struct lua_State;

// Registers the whole interface on a fresh state whose binding library is open.
void registerscriptinterface(lua_State* state);
