// The data builder's object radii: every "object" of a level's scene gets the
// bounding radius of its mesh under its world matrix, which the render list's
// view test needs; the rest of the scene text stays as it was written.
#pragma once

#include <string>

#include "tools/datafiles.h"

namespace databuilder {

// The scene text with a "radius" attribute added to every object element
// that has none and whose mesh ("<levelfolder>/meshes/<instanceof>.mesh") the
// outputs hold; objects with a radius of their own or without such a mesh are
// left alone.
std::string withobjectradii(const std::string& scene, const std::string& levelfolder, const COutputs& outputs);

}  // namespace databuilder
