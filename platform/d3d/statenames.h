// Names of the render and sampler states and of their values, as the effect
// sources write them (CULLMODE CW, SRCBLEND SRCALPHA, MINFILTER LINEAR) and as
// the recording device logs them; and the value every state starts with.
#pragma once

#include <string>

#include "platform/direct3d9.h"

const char* renderstatename(D3DRENDERSTATETYPE state);
bool findrenderstate(const std::string& name, D3DRENDERSTATETYPE* state);
// A value by the name of its kind (TRUE, CW, SRCALPHA, LESSEQUAL, INCRSAT, ...)
// or as a number; float states (depth bias) take a decimal number.
bool parserenderstatevalue(D3DRENDERSTATETYPE state, const std::string& text, DWORD* value);
// "CULLMODE CW", with the value by name where it has one.
std::string renderstatetext(D3DRENDERSTATETYPE state, DWORD value);
// Direct3D's starting values; z-enable is on when the device has an automatic depth buffer.
DWORD defaultrenderstate(D3DRENDERSTATETYPE state, bool autodepth);

const char* samplerstatename(D3DSAMPLERSTATETYPE state);
bool findsamplerstate(const std::string& name, D3DSAMPLERSTATETYPE* state);
bool parsesamplerstatevalue(D3DSAMPLERSTATETYPE state, const std::string& text, DWORD* value);
std::string samplerstatetext(D3DSAMPLERSTATETYPE state, DWORD value);
DWORD defaultsamplerstate(D3DSAMPLERSTATETYPE state);

// Reinterprets the bits of a float state value.
DWORD floatbits(float value);
float bitsfloat(DWORD bits);
