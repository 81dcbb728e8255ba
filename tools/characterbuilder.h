// The data builder's character step: every "content/characters/*.build.xml"
// (tools/characterdescription.h) becomes the character's folder in the data:
// its skeleton, one animation per described animation and its mesh in the
// animation library's binary files, written by the library's own saver; its
// skinned mesh, made by the game's own writer and read back; its animation
// list; and one texture per skin.
#pragma once

#include <string>

#include "tools/characterdescription.h"
#include "tools/datafiles.h"

class CalCoreAnimation;
class CalCoreMesh;
class CalCoreSkeleton;

namespace databuilder {

// Each owned by the caller (the library's reference-counted objects).
CalCoreSkeleton* makeskeleton(const TCharacterDescription& character);
CalCoreMesh* makemesh(const TCharacterDescription& character, CalCoreSkeleton* skeleton);
CalCoreAnimation* makeanimation(const TCharacterDescription& character, const TAnimationDescription& animation,
                                CalCoreSkeleton* skeleton);
// The animation list file's text.
std::string animationlist(const TCharacterDescription& character);

// Adds the character's files below the data-relative charactersfolder/<name>/.
bool buildcharacter(const TCharacterDescription& character, const std::string& charactersfolder, COutputs* outputs,
                    std::string* errors);
// Every description in contentfolder.
bool buildcharacters(const std::string& contentfolder, const std::string& charactersfolder, COutputs* outputs,
                     std::string* errors);

}  // namespace databuilder
