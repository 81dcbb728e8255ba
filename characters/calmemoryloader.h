// The animation library's loading of a skeleton, animation or mesh file whose
// bytes are in memory, read in place through a source that stops at their end
// as the library's stream source stops at the end of a stream.
#pragma once

#include <cal3d/coreanimation.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>

#include <string>

CalCoreSkeletonPtr loadcalskeleton(const std::string& bytes);
CalCoreAnimationPtr loadcalanimation(const std::string& bytes, CalCoreSkeleton* skeleton);
CalCoreMeshPtr loadcalmesh(const std::string& bytes);
