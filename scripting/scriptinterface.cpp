#include "scripting/scriptinterface.h"

#include "scripting/scriptbindings.h"

void registerscriptinterface(lua_State* state) {
  using namespace scriptbindings;
  luabind::module(state)[flowfunctions(), lookfunctions(), soundfunctions(), objectfunctions(),
                         controllerfactoryfunctions(), camerafunctions(), terrainclass(), controllableclass(),
                         minionclass(), playerclass(), gameobjclass(), logicboxclass(), pointclass()];
  // The binding library's own globals for classes written in Lua are not part
  // of the interface.
  for (const char* name : {"class", "property", "super"}) {
    lua_pushnil(state);
    lua_setglobal(state, name);
  }
}
