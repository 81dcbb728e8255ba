// Placeholder for the script interface, which the script-interface issue
// builds (the global functions and the classes "Point", "LogicBox",
// "TGameObj", "Player", "Minion", "GameCamera", "ControllableObject" and
// "TerrainOj"). Until then level scripts see a nearly empty global table: they can
// define functions and globals, and the language itself works. The camera
// functions and the "GameCamera" class are registered already.
#include "scripting/camerascript.h"
#include "scripting/scriptinterface.h"

void registerscriptinterface(lua_State* state) { registercamerascript(state); }
