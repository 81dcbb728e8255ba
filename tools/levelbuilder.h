// The data builder's level step: a level folder of content/ ("level3") made
// into the data's level folder: its meshes from content/meshes.build.xml (the
// meshes every level has) and its own "meshes.build.xml", and its
// scene, lights file and scripts (its own and those of content/scripts, which
// every level has) copied once each has passed its check (the scene's particle
// models against content/particles.xml too).
#pragma once

#include <set>
#include <string>

#include "tools/datafiles.h"

namespace databuilder {

// textures: the names of the data set's textures, as the texture cache takes them.
bool buildlevel(const std::string& content, int level, const std::set<std::string>& textures, COutputs* outputs,
                std::string* errors);

}  // namespace databuilder
