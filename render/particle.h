// One live particle. Its first twelve floats are what the particle effect reads
// of it, three registers of four floats: (position, size), (colour correction,
// alpha), (angle, sprite frame and two spare floats).
#pragma once

#include <cstdint>

#include "platform/d3dx_math.h"

struct TParticle {
  TParticle();

  // Register 0.
  D3DXVECTOR3 position{0, 0, 0};
  float size = 1.0f;
  // Register 1: the colour correction (0.5 leaves the sprite as it is) and the alpha the effect reads.
  D3DXVECTOR3 colorcorrection{0, 0, 0};
  float uploadedalpha = 1.0f;
  // Register 2: radians, the sprite-sheet frame and the two floats that fill the register.
  float angle = 0;
  float frame = 0;
  float spare[2] = {0, 0};

  // The direction the particle was emitted toward, before its spread.
  D3DXVECTOR3 emission{0, 0, 0};
  D3DXVECTOR3 velocity{0, 0, 0};
  D3DXVECTOR3 gravity{0, 0, 0};
  // Change of the gravity per second.
  D3DXVECTOR3 gravityspeed{0, 0, 0};
  float randomstartangle = 0;
  // Seconds.
  float age = 0;
  float lifetime = 10;
  float rotationspeed = 0;
  float sizespeed = 0;
  // Frames per second.
  float framespeed = 0;
  float speedfactor = 0.1f;
  float alphaspeed = 0;
  // The alpha speeds of the three phases and the lengths of the first two.
  float alphaspeed1 = 0;
  float alphaspeed2 = 0;
  float alphaspeed3 = 0;
  float alphatime1 = 100;
  float alphatime2 = 0;
  // The working alpha; the uploaded one follows it.
  float alpha = 1.0f;
  float accelerationfactor = 0;
  // Seconds between two jitters, their spread and their amplitude.
  float vibrationtime = 0.03f;
  float vibrationtimerndm = 0;
  float vibrationfactor = 0;
  float softness = 0.065f;
  float sinusspeed = 0;
  float sinuswideness = 0;
  // Change of the colour correction per second.
  D3DXVECTOR3 colorcorrectionspeed{0, 0, 0};
  // Millisecond clock reading of the last jitter.
  uint32_t lastvibration = 0;

  // Ends the particle: the next step removes it, and until then it draws nothing.
  void end() {
    age = lifetime + 10;
    alpha = -0.1f;
    uploadedalpha = 0;
  }
};

// The floats of a particle that one batch register set holds.
constexpr int PARTICLE_UPLOAD_FLOATS = 12;
