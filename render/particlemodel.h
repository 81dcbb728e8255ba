// A particle model: the named recipe of "particles.xml" that particle systems
// follow (emission rates and spreads, sprite sheet, and the particle template).
#pragma once

#include <string>

#include "render/particle.h"

struct IDirect3DTexture9;

struct TParticleModel {
  // The per-particle values of the model's "particle" element.
  TParticle particle;
  // From the texture cache; null until loaded.
  IDirect3DTexture9* texture = nullptr;
  // Sprite-sheet frames across and down.
  int nframeshorizontal = 1;
  int nframesvertical = 1;
  float startsize = 1.0f;
  float startalpha = 1.0f;
  // Seconds between new particles, and its spread.
  float timebetween = 1.5f;
  float timebetweenrndm = 0;
  float startpointrndm = 0;
  float startsizerndm = 0;
  float startspeedrndm = 0;
  float rotationspeedrndm = 0;
  float sizespeedrndm = 0;
  float startanglerndm = 0;
  float startangle = 0;
  float speedfactorrndm = 0;
  float startalpharndm = 0;
  bool forbidyvibration = true;
  float startsinusrndm = 0;
  float sinuswidenessrndm = 0;
  float sinusspeedrndm = 0;
  D3DXVECTOR3 startcolorcorrection{0.5f, 0.5f, 0.5f};
  // "common", "circular" or "spherical".
  std::string behaviour = "common";
  // Seconds a timed system emits.
  float maxactivitytime = 10;
  // Live particles a system holds at most.
  int maxparticles = 16;
  // Particles a limited system emits in all.
  int particlelimit = 64;
  bool forbidystartpoint = false;
  // The name and key.
  std::string type;
  // A sprite of the textures' "particles2d" folder.
  std::string texturename;
  // Read and written; nothing draws it.
  std::string meshname;
  bool timed = false;
  bool limited = false;
  // Glowing models draw into the composite with the glow mark, plain ones into the particle composite.
  bool glowy = false;
};
