// Placeholder for the particle systems, which the particles issue builds: a
// named system that counts its steps and restarts, so that the world's frame
// and the contact rules can drive it.
#pragma once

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
