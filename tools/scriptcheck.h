// The data builder's check of a level's scripts: there is at least one (the
// game ends when a level has none), each one compiles as Lua, and together
// they define every function that the scene makes the game call (the trigger
// boxes' "OnEnterVol" and "OnExitVol" functions, each lever's own function).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/scenecheck.h"

namespace databuilder {

// The names of the global functions a script defines with "function name(".
std::set<std::string> definedfunctions(const std::string& script);

// The scripts of the folders run in one Lua state; scenepath labels the
// faults about missing functions with the scene's lines.
bool checkscripts(const std::vector<std::string>& folders, const std::string& scenepath,
                  const std::vector<TNeededFunction>& needed, std::string* errors);

}  // namespace databuilder
