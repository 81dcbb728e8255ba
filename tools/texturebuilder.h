// The data builder's texture step: "textures.build.xml" describes procedural
// textures, which become DDS files with their whole mip chain in the data's
// textures folder, each read back with the game's image reader. The tile
// texture that stands in for every missing texture is one of them.
//
//   <textures>
//     <checker name="tiles" size="64" cells="8" color1="200 200 200" color2="90 90 90"/>
//     <stripes name="crate" size="64" stripes="6" color1="150 100 50" color2="110 70 30"/>
//     <noise name="noise" size="64" cells="64" color1="255 255 255" color2="0 0 0"/>
//   </textures>
#pragma once

#include <string>

#include "platform/image_codec.h"

namespace databuilder {

// A square BGRA8 image; pattern "checker" (cells x cells squares), "noise"
// (cells x cells squares of either colour at random) or "stripes" (horizontal bands); colours are red, green, blue 0 to 255.
ImageData patternimage(const std::string& pattern, int size, int count, const int color1[3], const int color2[3]);

bool buildtextures(const std::string& description, const std::string& folder, std::string* errors);

}  // namespace databuilder
