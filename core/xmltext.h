// Attribute values as the game's file writers put them: text escaped so that
// the XML reader gives back the same bytes, numbers in the stream's default
// notation (six significant digits).
#pragma once

#include <string>

#include "platform/d3dx_math.h"

std::string xmlescaped(const std::string& text);
std::string xmlnumber(float f);
// Three numbers separated by single spaces.
std::string xmlvector(const D3DXVECTOR3& v);
