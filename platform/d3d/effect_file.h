// Our effect file ("data\effects.fxo"): every technique of the game with its
// passes, each pass with the render states it sets and the GLSL vertex and
// fragment program it draws with, and the sampler states of the textures the
// programs read. The data builder writes it from content/effects; the loader
// compiles its programs on the device.
//
// Layout, all numbers 32-bit little-endian, strings as a length and its bytes:
//   "MVFX", version 1
//   samplers:   count, then each: name, state count, (state, value) pairs
//   programs:   count, then each: name, stage (0 vertex, 1 fragment), source
//   techniques: count, then each: name, pass count, then each pass: name,
//               vertex program index, fragment program index, state count,
//               (state, value) pairs
// States and values are the numbers of platform/direct3d9.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/direct3d9.h"

enum class EffectStage : uint32_t { Vertex = 0, Fragment = 1 };

struct EffectProgram {
  std::string name;    // where the source came from, for messages
  EffectStage stage = EffectStage::Vertex;
  std::string source;  // GLSL without a version line (see effectprogramtext)
};

struct EffectPass {
  std::string name;
  int vertexprogram = -1;
  int fragmentprogram = -1;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
};

struct EffectTechnique {
  std::string name;
  std::vector<EffectPass> passes;
};

// The sampler states of a texture parameter, by its name in the programs.
struct EffectSampler {
  std::string name;
  std::vector<std::pair<D3DSAMPLERSTATETYPE, DWORD>> states;
};

struct EffectFileData {
  std::vector<EffectSampler> samplers;
  std::vector<EffectProgram> programs;
  std::vector<EffectTechnique> techniques;
};

std::vector<uint8_t> encodeeffectfile(const EffectFileData& data);
// False with a one-line reason for a file that is not ours, truncated, or
// whose passes name programs or states that do not exist.
bool decodeeffectfile(const std::vector<uint8_t>& bytes, EffectFileData* data, std::string* error);

// The whole text that a GLSL compiler gets for a program: the version line,
// for vertex programs the vertex inputs by vertex format (in_position,
// in_normal, in_diffuse, in_specular, in_texcoord0 .. in_texcoord7) and the
// position rule of Direct3D (y flipped so that the image's top row is row 0 of
// every target, and the half-pixel offset), then the source, whose line numbers
// start at 1; a fragment program's gl_FragCoord has rows from the image's top
// in the window too (d3d_fragrows). Matrices reach the programs so that
// `m * v` is the game's v x m.
std::string effectprogramtext(const EffectProgram& program);
