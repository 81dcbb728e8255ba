// Particle systems: a live instance of a particle model at a place. Each frame
// its particles move, those past their life go, and new ones are emitted by
// the model's rates; the behaviours decide which way a new particle flies:
// along the direction (common), around a circle about the axis (circular) or
// over a sphere (spherical).
#pragma once

#include <string>
#include <vector>

#include "render/particlemodel.h"

class TParticleSystem : public std::vector<TParticle> {
 public:
  TParticleSystem();
  virtual ~TParticleSystem() = default;

  // Emits one particle.
  virtual void emit() = 0;
  // Advances every particle by the frame time.
  virtual void update(float dt) = 0;

  // The frame: update, removal of the particles past their life, this frame's emission.
  void step(float dt);
  // Moves the origin and every live particle by the offset.
  void translate(float dx, float dy, float dz);
  // Sets the emission direction as it is (not normalised).
  void setdirection(const D3DXVECTOR3& d) { direction = d; }
  // Sets the axis, normalised; a zero vector leaves it.
  void setaxis(const D3DXVECTOR3& a);
  // The emitted count and activity time start again; the emission switch stays.
  void resetemission();
  // The same, and emission on.
  void restart();
  // Restarts this system and every system of the manager whose model has the same type.
  void restartmodel();
  size_t liveparticles() const { return size(); }
  // Ascending byte order of the instance names.
  static bool lessbyname(const TParticleSystem* a, const TParticleSystem* b) { return a->name < b->name; }

  // Not owned: the manager holds the models.
  TParticleModel* model = nullptr;
  D3DXVECTOR3 origin{0, 0, 0};
  D3DXVECTOR3 direction{0, 0, 0};
  // The axis of a circular system's circle, of unit length.
  D3DXVECTOR3 axis{0, 1, 0};
  // The instance name.
  std::string name;
  bool visible = true;
  bool emitting = false;
  int livecount = 0;
  // Seconds a timed system has emitted.
  float activitytime = 0;
  bool finished = false;
  // Particles a limited system has emitted.
  int emittedcount = 0;
  // Seconds between emissions, drawn anew with each particle.
  float emissioninterval = 1.5f;
  // Seconds between the particles' jitters, drawn anew with each particle.
  float vibrationinterval = 0.03f;
  float emissiontimer = 0;

 protected:
  // The per-particle advance shared by every behaviour; billboard is the
  // circular and spherical systems' turn of the sprite toward its flight.
  void advance(float dt, bool billboard);

 private:
  void emission(float dt);
};

class TBillboardParticleSystem : public TParticleSystem {
 protected:
  // The common part of every behaviour's emission: a new particle from the
  // model's values and spreads, launched along e.
  void emitone(const D3DXVECTOR3& e);
};

class TCommonBPS : public TBillboardParticleSystem {
 public:
  void emit() override { emitone(direction); }
  void update(float dt) override { advance(dt, false); }
};

class TCircularBPS : public TBillboardParticleSystem {
 public:
  void emit() override;
  void update(float dt) override { advance(dt, true); }
  // Radians around the axis of the next particle.
  float circleangle = 0;
};

class TSphericalBPS : public TBillboardParticleSystem {
 public:
  void emit() override;
  void update(float dt) override { advance(dt, true); }
  float sphereyaw = 0;
  float spherepitch = 0;
};
