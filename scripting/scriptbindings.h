// The script interface in groups. Each group's bindings are built in a file of
// their own, and registerscriptinterface puts every group into one module on
// the global table. A group whose game side is built by a later part of the
// game starts as a placeholder file that binds nothing; that part replaces the
// placeholder file with its own, which defines the same function, and touches
// no other file of the interface. Every bindings file includes
// "scripting/luabinding.h" (the number conversions and the pushed classes).
#pragma once

#include "scripting/luabinding.h"

namespace scriptbindings {

// Global functions.
// write, print, itos, ftos, exec, delay, getlevel, getwarppoint, warp,
// nextroom, youwin, savecheckpoint and the debug switches (bindings_flow.cpp).
luabind::scope flowfunctions();
// Fog, glow fog, ambient light, lights, colour correction, fade, activatePS
// (bindings_look.cpp).
luabind::scope lookfunctions();
// Sounds, music and the HUD (bindings_sound.cpp).
luabind::scope soundfunctions();
// getplayer, getminion, getgeom, getcontroller, getterrain, gettrigger,
// erasecontroller, the three settracker overloads, erasetracker, the
// waypoint tuning and levertimespressed (bindings_objects.cpp).
luabind::scope objectfunctions();
// setcontroller (bindings_controllerfactory.cpp).
luabind::scope controllerfactoryfunctions();
// The camera functions and the "GameCamera" class (camerascript.cpp).
luabind::scope camerafunctions();

// Classes, each registered by itself with no base class.
// "Point", "LogicBox", "TGameObj", "ControllableObject", "TerrainOj" (bindings_classes.cpp).
luabind::scope pointclass();
luabind::scope logicboxclass();
luabind::scope gameobjclass();
luabind::scope controllableclass();
luabind::scope terrainclass();
// "Player" with the heroine's methods (bindings_player.cpp; the heroine's
// agent adds the methods it brings there).
luabind::scope playerclass();
// "Minion" with the enemies' methods (bindings_minion.cpp; the enemies'
// agent adds the methods it brings there).
luabind::scope minionclass();

}  // namespace scriptbindings
