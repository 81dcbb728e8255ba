// A point light of a level: its place from the scene, its animation from the
// lights file (colour cycle, pulsing radius, random flicker, swaying).
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

class CStaticMesh;

class TLight {
 public:
  static constexpr uint32_t maxcolors = 4;

  TLight();
  // Field-wise copy, name included.
  void copy(const TLight& other) { *this = other; }
  // Advances the animation by dt seconds (the world's frame time, by which the
  // colour cycle eases); g is the manager's global factor.
  void update(float dt, float g);
  // Keeps the number of colours within what the record holds (1 to 4).
  void clampcolors();

  D3DXVECTOR3 position;
  D3DXVECTOR3 baseposition;
  D3DXVECTOR3 color;
  // color x intensity x the global factor: what the light pass uploads.
  D3DXVECTOR3 shadercolor;
  float intensity = 1.0f;
  D3DXVECTOR3 colors[maxcolors];
  float currentminradius = 3.0f;
  float minradius = 3.0f;
  float currentmaxradius = 5.0f;
  float maxradius = 5.0f;
  std::string name;
  uint32_t numcolors = 1;
  uint32_t colorindex = 0;
  // Easing rate per second of the steps 1 to 2, 2 to 3, 3 to 4 and 4 to 1.
  float speeds[maxcolors] = {0, 0, 0, 0};
  float vibrationfactor = 0;
  float vibrationtime = 0.3f;
  float sizesinspeed = 0;
  float sizesinamplitude = 0;
  // Not owned: the mesh cache holds it.
  CStaticMesh* volumemesh = nullptr;
  bool enabled = true;
  uint32_t lastkicktime = 0;
  float elapsed = 0;
  float sinphase = 0;
  D3DXVECTOR3 movesinspeed;
  D3DXVECTOR3 movesinamplitude;
  bool merged = false;
};
