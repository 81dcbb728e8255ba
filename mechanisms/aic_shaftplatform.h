// Platforms A and C of the linked platforms, which travel up and down the
// shaft by the position of platform B: each has its three terrain objects, a
// light and particle systems that go with it, a side view while it waits to
// start, and it unbalances the heroine when it starts.
#pragma once

#include "mechanisms/aic_linkedplatform.h"

class TLight;
class TLogicObj;

// What tells platform A from platform C.
struct TShaftPlatform {
  const char* id;
  float firsttarget;
  const char* lever;
  const char* start;
  const char* terrainprefix;
  bool bindterrains[3];  // the terrain objects on at binding
  // The side view: distance, base yaw and pitch in degrees.
  float cameradistance, camerayaw, camerapitch;
  // The gears spin right when the platform moves forward.
  bool rightwhenforward;
  // The heroine is turned to the platform's front before she loses balance.
  bool turnsheroine;
  // Where the bell rings when the platform stops there.
  const char* bellat;
  std::vector<TPlatformMove> moves;
};

class aic_shaftplatform : public aic_linkedplatform {
 public:
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  std::string lightname;
  TLight* light = nullptr;
  TParticleSystem* systems[3] = {nullptr, nullptr, nullptr};
  TLogicObj* terrains[3] = {nullptr, nullptr, nullptr};

 protected:
  explicit aic_shaftplatform(const TShaftPlatform& shape);
  void bound() override;
  void premoveentered() override;
  void moveentered() override;
  void movechosen(const TPlatformMove& row) override;
  void movestarted() override;
  void preidleentered() override;
  void carry(const D3DXVECTOR3& d) override;
  void systemsshow(bool on) override;

 private:
  void setterrains(const bool on[3]);
  // The heroine turned in place by the angle between her front and the
  // platform's, signed by the direction of the move.
  void turnheroine();
  const TShaftPlatform& shape;
};

class aic_platformA : public aic_shaftplatform {
 public:
  aic_platformA();
};

class aic_platformC : public aic_shaftplatform {
 public:
  aic_platformC();
  void init() override;
};
