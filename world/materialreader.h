// The textures of one "mat" element of a placed mesh, as the scene file and
// the weapons file both give them: a diffuse texture, optional light, normal
// and specular maps in their folders, and two more layers when it mixes.
#pragma once

#include "world/meshinstance.h"

class CXMLAttributes;

TMaterial readmaterial(const CXMLAttributes& attributes);
