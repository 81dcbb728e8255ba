/*
 * Translates Direct3D render and sampler states and their values between names and numbers, and
 * supplies their starting values. Two constant tables hold one row per known state. A call finds
 * the row by state or by name, and the row's kind then decides how parsevalue reads a value or
 * valuetext prints one; both tables share these two helpers, which take the value names from
 * valuesof. Nothing here changes after it is built, so the calls depend on no order. A state
 * without a row has the name UNKNOWN, parses no value and starts at 0.
 */
#include "platform/d3d/statenames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Selects the list of value names for a state and how its numbers are read and written. Number,
// Float and Mask have no names: valuesof gives them the empty list. A new named kind needs a list
// and a case there, or its values are taken and printed as numbers only.
enum class Kind { Bool, Number, Float, Mask, Fill, Cull, Blend, BlendOp, Cmp, StencilOp, MaterialSource, Filter, Address };

struct NamedValue {
  const char* name;
  DWORD value;
};

// The lists are function statics, all built on the first call and kept until the program ends, so
// the returned reference stays good. Parsing matches on the name and printing on the value, both
// in list order, so the first match wins.
const std::vector<NamedValue>& valuesof(Kind kind) {
  static const std::vector<NamedValue> none;
  static const std::vector<NamedValue> booleans = {{"FALSE", 0}, {"TRUE", 1}};
  static const std::vector<NamedValue> fills = {
      {"POINT", D3DFILL_POINT}, {"WIREFRAME", D3DFILL_WIREFRAME}, {"SOLID", D3DFILL_SOLID}};
  static const std::vector<NamedValue> culls = {{"NONE", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
  static const std::vector<NamedValue> blends = {
      {"ZERO", D3DBLEND_ZERO},           {"ONE", D3DBLEND_ONE},
      {"SRCCOLOR", D3DBLEND_SRCCOLOR},   {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
      {"SRCALPHA", D3DBLEND_SRCALPHA},   {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
      {"DESTALPHA", D3DBLEND_DESTALPHA}, {"INVDESTALPHA", D3DBLEND_INVDESTALPHA},
      {"DESTCOLOR", D3DBLEND_DESTCOLOR}, {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
      {"SRCALPHASAT", D3DBLEND_SRCALPHASAT}};
  static const std::vector<NamedValue> blendops = {{"ADD", D3DBLENDOP_ADD},
                                                   {"SUBTRACT", D3DBLENDOP_SUBTRACT},
                                                   {"REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
                                                   {"MIN", D3DBLENDOP_MIN},
                                                   {"MAX", D3DBLENDOP_MAX}};
  static const std::vector<NamedValue> cmps = {
      {"NEVER", D3DCMP_NEVER},     {"LESS", D3DCMP_LESS},         {"EQUAL", D3DCMP_EQUAL},
      {"LESSEQUAL", D3DCMP_LESSEQUAL}, {"GREATER", D3DCMP_GREATER}, {"NOTEQUAL", D3DCMP_NOTEQUAL},
      {"GREATEREQUAL", D3DCMP_GREATEREQUAL}, {"ALWAYS", D3DCMP_ALWAYS}};
  static const std::vector<NamedValue> stencilops = {
      {"KEEP", D3DSTENCILOP_KEEP},       {"ZERO", D3DSTENCILOP_ZERO},
      {"REPLACE", D3DSTENCILOP_REPLACE}, {"INCRSAT", D3DSTENCILOP_INCRSAT},
      {"DECRSAT", D3DSTENCILOP_DECRSAT}, {"INVERT", D3DSTENCILOP_INVERT},
      {"INCR", D3DSTENCILOP_INCR},       {"DECR", D3DSTENCILOP_DECR}};
  static const std::vector<NamedValue> sources = {
      {"MATERIAL", D3DMCS_MATERIAL}, {"COLOR1", D3DMCS_COLOR1}, {"COLOR2", D3DMCS_COLOR2}};
  static const std::vector<NamedValue> filters = {{"NONE", D3DTEXF_NONE},
                                                  {"POINT", D3DTEXF_POINT},
                                                  {"LINEAR", D3DTEXF_LINEAR},
                                                  {"ANISOTROPIC", D3DTEXF_ANISOTROPIC}};
  static const std::vector<NamedValue> addresses = {{"WRAP", D3DTADDRESS_WRAP},
                                                    {"MIRROR", D3DTADDRESS_MIRROR},
                                                    {"CLAMP", D3DTADDRESS_CLAMP},
                                                    {"BORDER", D3DTADDRESS_BORDER}};
  switch (kind) {
    case Kind::Bool: return booleans;
    case Kind::Fill: return fills;
    case Kind::Cull: return culls;
    case Kind::Blend: return blends;
    case Kind::BlendOp: return blendops;
    case Kind::Cmp: return cmps;
    case Kind::StencilOp: return stencilops;
    case Kind::MaterialSource: return sources;
    case Kind::Filter: return filters;
    case Kind::Address: return addresses;
    default: return none;
  }
}

struct RenderStateInfo {
  D3DRENDERSTATETYPE state;
  const char* name;
  Kind kind;
  // Starting value as the raw DWORD the device takes; for a Float kind these are the bits of the
  // float, and 0 stands for 0.0. The row of D3DRS_ZENABLE is passed over by defaultrenderstate,
  // which decides that value from autodepth.
  DWORD initial;
};

const RenderStateInfo renderstates[] = {
    {D3DRS_ZENABLE, "ZENABLE", Kind::Bool, D3DZB_FALSE},
    {D3DRS_FILLMODE, "FILLMODE", Kind::Fill, D3DFILL_SOLID},
    {D3DRS_ZWRITEENABLE, "ZWRITEENABLE", Kind::Bool, TRUE},
    {D3DRS_ALPHATESTENABLE, "ALPHATESTENABLE", Kind::Bool, FALSE},
    {D3DRS_SRCBLEND, "SRCBLEND", Kind::Blend, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, "DESTBLEND", Kind::Blend, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, "CULLMODE", Kind::Cull, D3DCULL_CCW},
    {D3DRS_ZFUNC, "ZFUNC", Kind::Cmp, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, "ALPHAREF", Kind::Number, 0},
    {D3DRS_ALPHAFUNC, "ALPHAFUNC", Kind::Cmp, D3DCMP_ALWAYS},
    {D3DRS_ALPHABLENDENABLE, "ALPHABLENDENABLE", Kind::Bool, FALSE},
    {D3DRS_STENCILENABLE, "STENCILENABLE", Kind::Bool, FALSE},
    {D3DRS_STENCILFAIL, "STENCILFAIL", Kind::StencilOp, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, "STENCILZFAIL", Kind::StencilOp, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, "STENCILPASS", Kind::StencilOp, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, "STENCILFUNC", Kind::Cmp, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, "STENCILREF", Kind::Number, 0},
    {D3DRS_STENCILMASK, "STENCILMASK", Kind::Number, 0xFFFFFFFFu},
    {D3DRS_STENCILWRITEMASK, "STENCILWRITEMASK", Kind::Number, 0xFFFFFFFFu},
    {D3DRS_LIGHTING, "LIGHTING", Kind::Bool, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, "DIFFUSEMATERIALSOURCE", Kind::MaterialSource, D3DMCS_COLOR1},
    {D3DRS_COLORWRITEENABLE, "COLORWRITEENABLE", Kind::Mask, 0xF},
    {D3DRS_BLENDOP, "BLENDOP", Kind::BlendOp, D3DBLENDOP_ADD},
    {D3DRS_SCISSORTESTENABLE, "SCISSORTESTENABLE", Kind::Bool, FALSE},
    {D3DRS_SEPARATEALPHABLENDENABLE, "SEPARATEALPHABLENDENABLE", Kind::Bool, FALSE},
    {D3DRS_SRCBLENDALPHA, "SRCBLENDALPHA", Kind::Blend, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, "DESTBLENDALPHA", Kind::Blend, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, "BLENDOPALPHA", Kind::BlendOp, D3DBLENDOP_ADD},
    {D3DRS_DEPTHBIAS, "DEPTHBIAS", Kind::Float, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, "SLOPESCALEDEPTHBIAS", Kind::Float, 0},
};

struct SamplerStateInfo {
  D3DSAMPLERSTATETYPE state;
  const char* name;
  Kind kind;
  DWORD initial;
};

const SamplerStateInfo samplerstates[] = {
    {D3DSAMP_ADDRESSU, "ADDRESSU", Kind::Address, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSV, "ADDRESSV", Kind::Address, D3DTADDRESS_WRAP},
    {D3DSAMP_ADDRESSW, "ADDRESSW", Kind::Address, D3DTADDRESS_WRAP},
    {D3DSAMP_BORDERCOLOR, "BORDERCOLOR", Kind::Number, 0},
    {D3DSAMP_MAGFILTER, "MAGFILTER", Kind::Filter, D3DTEXF_POINT},
    {D3DSAMP_MINFILTER, "MINFILTER", Kind::Filter, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, "MIPFILTER", Kind::Filter, D3DTEXF_NONE},
    {D3DSAMP_MAXANISOTROPY, "MAXANISOTROPY", Kind::Number, 1},
};

// The overloads are told apart by the enum type of the state. Both return a pointer into a
// constant table, which the caller must not free, or null when the state has no row.
const RenderStateInfo* findinfo(D3DRENDERSTATETYPE state) {
  for (const auto& info : renderstates)
    if (info.state == state) return &info;
  return nullptr;
}

const SamplerStateInfo* findinfo(D3DSAMPLERSTATETYPE state) {
  for (const auto& info : samplerstates)
    if (info.state == state) return &info;
  return nullptr;
}

bool parsenumber(const std::string& text, DWORD* value) {
  // Needed because strtoull reads an empty text as 0 and leaves end on the terminating zero, which
  // would pass the test below.
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose: "16" and "0x10" both give 16, and a leading zero means octal,
  // so "010" gives 8.
  unsigned long long n = std::strtoull(text.c_str(), &end, 0);
  // Refuses trailing characters, a leading minus, which strtoull would wrap to a large positive
  // number, and what does not fit 32 bits. A number too long even for 64 bits comes back as the
  // largest one and fails the same range test. On failure the value is left as it was.
  if (*end != '\0' || text[0] == '-' || n > 0xFFFFFFFFull) return false;
  *value = static_cast<DWORD>(n);
  return true;
}

// Float kinds take only a decimal text and store its bits: "0.5" becomes 0x3F000000. For the
// others an exact, case-sensitive name is tried first and then a number, so CULLMODE accepts both
// "CW" and "2". A number is not checked against the list of its kind.
bool parsevalue(Kind kind, const std::string& text, DWORD* value) {
  if (kind == Kind::Float) {
    char* end = nullptr;
    float f = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0') return false;
    *value = floatbits(f);
    return true;
  }
  for (const NamedValue& v : valuesof(kind))
    if (text == v.name) {
      *value = v.value;
      return true;
    }
  return parsenumber(text, value);
}

// Mirror of parsevalue: a float is printed from its bits, a listed value by its name, and what
// remains as a number.
std::string valuetext(Kind kind, DWORD value) {
  if (kind == Kind::Float) return std::to_string(bitsfloat(value));
  for (const NamedValue& v : valuesof(kind))
    if (v.value == value) return v.name;
  if (kind == Kind::Mask || kind == Kind::Number) {
    char buffer[16];
    // Small numbers read best in decimal and masks or colours in hex: 255 prints as "255", 256 as
    // "0x100". The longest result, "0xffffffff", fits the buffer with its terminating zero.
    std::snprintf(buffer, sizeof buffer, value > 255 ? "0x%x" : "%u", value);
    return buffer;
  }
  // A named kind holding a value outside its list, such as a Bool of 2, still prints as its
  // number.
  return std::to_string(value);
}

}  // namespace

DWORD floatbits(float value) {
  DWORD bits;
  // Copying the bytes keeps the bit pattern, where a cast would convert the number: 1.0f gives
  // 0x3F800000, not 1. bitsfloat is the exact reverse.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bitsfloat(DWORD bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Does not return null, so the result can go straight into a log line; the string is constant and
// not to be freed.
const char* renderstatename(D3DRENDERSTATETYPE state) {
  const RenderStateInfo* info = findinfo(state);
  return info ? info->name : "UNKNOWN";
}

// The name must match exactly, in upper case. When it is not found, state is left untouched.
bool findrenderstate(const std::string& name, D3DRENDERSTATETYPE* state) {
  for (const auto& info : renderstates)
    if (name == info.name) {
      *state = info.state;
      return true;
    }
  return false;
}

bool parserenderstatevalue(D3DRENDERSTATETYPE state, const std::string& text, DWORD* value) {
  const RenderStateInfo* info = findinfo(state);
  // The null test comes first, so a state without a row fails before its kind is read; the caller
  // cannot tell that from a text that does not parse.
  return info && parsevalue(info->kind, text, value);
}

std::string renderstatetext(D3DRENDERSTATETYPE state, DWORD value) {
  const RenderStateInfo* info = findinfo(state);
  // The number shown here is the value, not the code of the state.
  if (!info) return "UNKNOWN " + std::to_string(value);
  return std::string(info->name) + " " + valuetext(info->kind, value);
}

DWORD defaultrenderstate(D3DRENDERSTATETYPE state, bool autodepth) {
  // Answered before the table, since this start depends on the device and not on the state alone.
  if (state == D3DRS_ZENABLE) return autodepth ? D3DZB_TRUE : D3DZB_FALSE;
  const RenderStateInfo* info = findinfo(state);
  return info ? info->initial : 0;
}

const char* samplerstatename(D3DSAMPLERSTATETYPE state) {
  const SamplerStateInfo* info = findinfo(state);
  return info ? info->name : "UNKNOWN";
}

bool findsamplerstate(const std::string& name, D3DSAMPLERSTATETYPE* state) {
  for (const auto& info : samplerstates)
    if (name == info.name) {
      *state = info.state;
      return true;
    }
  return false;
}

// Same rules as for render states: a name of the state's kind or a number, and false for an
// unknown state or an unreadable text.
bool parsesamplerstatevalue(D3DSAMPLERSTATETYPE state, const std::string& text, DWORD* value) {
  const SamplerStateInfo* info = findinfo(state);
  return info && parsevalue(info->kind, text, value);
}

std::string samplerstatetext(D3DSAMPLERSTATETYPE state, DWORD value) {
  const SamplerStateInfo* info = findinfo(state);
  if (!info) return "UNKNOWN " + std::to_string(value);
  return std::string(info->name) + " " + valuetext(info->kind, value);
}

DWORD defaultsamplerstate(D3DSAMPLERSTATETYPE state) {
  const SamplerStateInfo* info = findinfo(state);
  return info ? info->initial : 0;
}
