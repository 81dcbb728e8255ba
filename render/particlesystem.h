// Placeholder for the particle systems, which the particles issue builds: a
// named system that counts its steps and restarts, so that the world's frame
// and the contact rules can drive it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/d3dx_math.h"

struct IDirect3DTexture9;

// Placeholder for the particle model: what the scene loader reads and sets of it.
struct TParticleModel {
  std::string type;
  std::string behaviour = "common";
  std::string texturename = "no_part";
  IDirect3DTexture9* texture = nullptr;
  bool timed = false;
  bool limited = false;
  // What the composite passes read of a model to draw its systems.
  bool glowy = false;
  int nframeshorizontal = 1;
  int nframesvertical = 1;
  float particlesoftness = 0;
};

class TParticleSystem {
 public:
  // The per-frame step: the placeholder only counts it.
  void step(float dt) {
    ++steps;
    activitytime += dt;
  }
  void restart() {
    activitytime = 0;
    emitting = true;
    ++restarts;
  }
  // Placeholder: the placeholder system holds no particles.
  size_t liveparticles() const { return 0; }
  // Ascending byte order of the instance names.
  static bool lessbyname(const TParticleSystem* a, const TParticleSystem* b) { return a->name < b->name; }

  std::string name;
  std::string type;
  // Not owned: the manager holds the models.
  TParticleModel* model = nullptr;
  bool visible = true;
  D3DXVECTOR3 origin;
  bool emitting = false;
  float activitytime = 0;
  int steps = 0;
  int restarts = 0;
};
