// Placeholder for the script interface, which the script-interface issue
// builds (the global functions and the classes "Point", "LogicBox",
// "TGameObj", "Player", "Minion", "GameCamera", "ControllableObject" and
// "TerrainOj"). Until then level scripts see an empty global table: they can
// define functions and globals, and the language itself works.
#include "scripting/scriptinterface.h"

void registerscriptinterface(lua_State*) {}
