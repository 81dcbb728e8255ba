// The data builder's texture step: "textures.build.xml" describes procedural
// textures, which become DDS files with their whole mip chain in the data's
// "textures" folder, each read back with the game's image reader.
//
//   <textures>
//     <checker name="tiles" size="64" cells="8" color1="200 200 200" color2="90 90 90"/>
//     <stripes name="crate" size="64" stripes="6" color1="150 100 50" color2="110 70 30"/>
//     <bricks name="wall" size="128" rows="8" color1="140 70 50" color2="90 90 80"
//             normalmap="true" specmap="true"/>
//     <noise name="noise" size="64" seed="7" color1="0 0 0" color2="255 255 255"/>
//     <sprite name="spark" folder="particles2d" size="32" color1="255 230 170" color2="255 120 40"/>
//   </textures>
//
// Colours are red, green, blue from 0 to 255. normalmap and specmap also make
// "normalmaps\<name>" and "specularmaps\<name>" from the pattern's relief. A
// sprite is a round spot that fades to clear at its rim, color1 at its middle
// and color2 at its edge. folder puts the texture into "particles2d" (the
// particle sprites) or "lightingmaps" (light maps). The fallback texture of the
// game is the one named "tiles".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/image_codec.h"
#include "tools/datafiles.h"

namespace databuilder {

struct TTextureDescription {
  std::string pattern;  // "checker", "stripes", "bricks", "noise" or "sprite"
  std::string name;
  std::string folder;  // "", "particles2d" or "lightingmaps"
  int size = 64;
  int count = 8;  // cells, stripes or rows
  int seed = 1;
  int color1[3] = {128, 128, 128};
  int color2[3] = {128, 128, 128};
  bool normalmap = false;
  bool specmap = false;
};

// A square BGRA8 image of the pattern with its mip levels.
ImageData patternimage(const TTextureDescription& description);
// The tangent-space normals of the pattern's relief (its brightness).
ImageData normalimage(const ImageData& diffuse);
// The shine of the pattern: brighter parts shine more.
ImageData specularimage(const ImageData& diffuse);

// False with every fault (file and line) when the description is broken.
bool readtextures(const std::string& path, std::vector<TTextureDescription>* textures, std::string* errors);
// The names under which the game's texture cache finds them
// ("crate", "normalmaps\crate", "particles2d\spark").
std::set<std::string> texturenames(const std::vector<TTextureDescription>& textures);
// Adds every texture below "textures/", each read back first.
bool maketextures(const std::vector<TTextureDescription>& textures, COutputs* outputs, std::string* errors);

}  // namespace databuilder
