// The data builder's check of a level's lights file: the game merges the
// scene's lights into it at every level start and writes it back, so the file
// in the data set must already be exactly what the game writes, or entering
// the level would change it.
#pragma once

#include <string>
#include <vector>

#include "tools/scenecheck.h"

namespace databuilder {

// The line (from 1) where a file's text first differs from what the game
// writes, and why, for a file the game writes back.
size_t firstdifference(const std::string& text, const std::string& written, std::string* why);

// The text the game writes back after reading the file and merging the
// scene's lights into it.
std::string lightsafterload(const std::string& path, const std::vector<TSceneLight>& scenelights);
// False with a fault that names the first line the game would write
// differently, and one for every light whose minimum radius the game's first
// frame would lower.
bool checklights(const std::string& path, const std::vector<TSceneLight>& scenelights, std::string* errors);

}  // namespace databuilder
