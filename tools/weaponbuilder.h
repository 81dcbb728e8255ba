// The data builder's weapons step: the weapons file copied to
// "common/weapons/weapons.xml" and its meshes made beside it.
#pragma once

#include <string>

#include "tools/datafiles.h"

namespace databuilder {

// From the content folder "weapons": "weapons.xml" and "meshes.build.xml".
// False with every fault when a description is broken or a weapon names a
// mesh that the description does not make.
bool buildweapons(const std::string& folder, COutputs* outputs, std::string* errors);

}  // namespace databuilder
