// The description of a procedural character ("content/characters/<name>.build.xml"),
// from which the data builder makes the character's folder. Coordinates are
// those of the files the animation library reads: z up and the character
// facing -y, its right side toward +x (the game loads them turned so that y is
// up and the character faces +z).
//
//   <character name="Ketrel">
//     <bone name="Ketrel" at="0 0 0"/>                          the first bone is the root
//     <bone name="Bip01 Pelvis" parent="Ketrel" at="0 0 0.95"/> at: offset from the parent
//     <part bone="Bip01 L Thigh" shape="box" from="..." to="..." size="0.14 0.14"
//           paint="2" joint="Bip01 Pelvis" submesh="0"/>       from, to: absolute; the from end
//                                                             is shared with the joint bone
//     <part bone="Bip01 Head" shape="ball" from="..." radius="0.12" paint="0" submesh="1"/>
//     <skin suffix="_standard" colors="r g b, r g b, ..."/>   one colour per paint index
//     <pose name="kick"><turn bone="..." axis="1 0 0" deg="-40"/></pose>
//     <anim name="run" duration="0.6" loop="1" blend_in="0.1" blend_out="0.1">
//       <key t="0" pose="stride_l"/>                           poses join with "+"
//       <key t="0.3" pose="stride_r" move="0 0 0.05"/>          move: the root's offset
//     </anim>
//   </character>
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"

namespace databuilder {

struct TBoneDescription {
  std::string name;
  std::string parent;
  D3DXVECTOR3 at;
};

struct TPartDescription {
  std::string bone;
  std::string joint;
  std::string shape = "box";
  D3DXVECTOR3 from, to;
  // Box: the two extents across its length. Ball: radius.
  float width = 0.1f, depth = 0.1f, radius = 0.1f;
  int paint = 0;
  int submesh = 0;
};

struct TTurn {
  std::string bone;
  D3DXVECTOR3 axis;
  float degrees = 0;
};

struct TKey {
  float time = 0;
  std::string pose;
  D3DXVECTOR3 move;
};

struct TAnimationDescription {
  std::string name;
  float duration = 1;
  bool loop = false;
  float blendin = 0, blendout = 0;
  std::vector<TKey> keys;
};

struct TSkinDescription {
  std::string suffix;
  // Red, green, blue 0 to 255, one per paint index.
  std::vector<D3DXVECTOR3> colors;
};

struct TCharacterDescription {
  std::string name;
  std::vector<TBoneDescription> bones;
  std::vector<TPartDescription> parts;
  std::map<std::string, std::vector<TTurn>> poses;
  std::vector<TAnimationDescription> animations;
  std::vector<TSkinDescription> skins;
};

// False, with the reasons in errors, for a file that cannot be read or a
// description that names an unknown bone or pose.
bool readcharacter(const std::string& path, TCharacterDescription* character, std::string* errors);
// The turns of a pose expression ("a+b"); unknown names are left out.
std::vector<TTurn> posefor(const TCharacterDescription& character, const std::string& expression);

}  // namespace databuilder
