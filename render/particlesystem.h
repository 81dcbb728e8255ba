// Placeholder for the particle systems, which the particles issue builds: a
// named system that counts its steps and restarts and keeps where it is and
// which way it emits, so that the world's frame, the contact rules and the
// heroine's effects can drive it. It has no particles yet.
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
  // Placeholder: zeroes the emission counters, which are the activity time
  // here; the emission switch stays as it is.
  void resetemission() { activitytime = 0; }
  // Moves the origin (and, once there are particles, every live one).
  void translate(float dx, float dy, float dz) { origin += D3DXVECTOR3(dx, dy, dz); }
  void setdirection(const D3DXVECTOR3& d) { direction = d; }
  void setaxis(const D3DXVECTOR3& a) {
    float length = D3DXVec3Length(&a);
    if (length > 0) axis = a / length;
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
  D3DXVECTOR3 direction{0, 0, 0};
  D3DXVECTOR3 axis{0, 1, 0};
  bool emitting = false;
  float activitytime = 0;
  int steps = 0;
  int restarts = 0;
};
