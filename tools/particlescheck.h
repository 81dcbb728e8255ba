// The data builder's particles step: content/particles.xml copied into the
// data once every model that the heroine's effects name is in it, every
// model's sprite exists with a frame or more each way, and the file is exactly
// what the game's save writes back, so that saving without edits changes
// nothing. The level steps check the models their scenes name. Faults name the
// file and line.
#pragma once

#include <set>
#include <string>

#include "tools/datafiles.h"

namespace databuilder {

// textures: the names of the data set's textures, as the texture cache takes them.
bool checkparticles(const std::string& content, const std::set<std::string>& textures, std::string* errors);
// Every model the scene's particle systems name is in the particles file, with
// the sprite the scene gives it (the scene loader sets the model's sprite).
bool checkscenemodels(const std::string& scene, const std::string& particles, std::string* errors);
bool buildparticles(const std::string& content, const std::set<std::string>& textures, COutputs* outputs,
                    std::string* errors);

}  // namespace databuilder
