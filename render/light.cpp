/*
 * Animates one light per call: update steps the colour cycle, then derives the radii and the
 * position afresh from their base values and the accumulated time, so the pulse and sway never
 * drift.
 */
#include "render/light.h"

#include <cmath>

#include "platform/timer.h"
#include "render/approach.h"
#include "render/random.h"

TLight::TLight() : color(1, 1, 1) {
  for (D3DXVECTOR3& c : colors) c = D3DXVECTOR3(1, 1, 1);
}

void TLight::clampcolors() {
  if (numcolors < 1) numcolors = 1;
  if (numcolors > maxcolors) numcolors = maxcolors;
  if (colorindex >= numcolors) colorindex = 0;
}

void TLight::update(float dt, float g) {
  clampcolors();
  if (numcolors >= 2) {
    uint32_t next = (colorindex + 1) % numcolors;
    // The rate is per second of the world's frame time.
    const D3DXVECTOR3& target = colors[next];
    // speeds[i] belongs to the step from colour i to the next; the index moves on once all three
    // components have arrived.
    if (approachvector(&color, target.x, target.y, target.z, speeds[colorindex])) colorindex = next;
  } else {
    color = colors[0];
  }
  shadercolor = D3DXVECTOR3(color.x * intensity * g, color.y * intensity * g, color.z * intensity * g);

  float d = maxradius * 0.11f;
  // Lowers the stored radius itself, which filetext writes out: a maximum of 10 holds the minimum
  // to 8.9.
  if (minradius > maxradius - d) minradius = maxradius - d;

  // The kick lasts one frame.
  float kick = 0;
  DWORD now = timeGetTime();
  // The unsigned difference stays right when the millisecond counter wraps.
  if (static_cast<float>(now - lastkicktime) >= vibrationtime * 1000.0f) {
    lastkicktime = now;
    kick = (random01() - 0.5f) * vibrationfactor;
  }
  elapsed += dt;
  // The sine part never goes negative: an amplitude of 0.5 adds 0 to 1.
  float pulse = (std::sin(elapsed * sizesinspeed + sinphase) + 1) * sizesinamplitude + kick;
  currentmaxradius = maxradius + pulse;
  currentminradius = minradius + pulse;
  if (currentminradius < 0) currentminradius = 0;
  if (currentminradius - d > currentmaxradius) currentmaxradius = currentminradius + d;

  position = baseposition + D3DXVECTOR3(std::sin(elapsed * movesinspeed.x) * movesinamplitude.x,
                                        std::sin(elapsed * movesinspeed.y) * movesinamplitude.y,
                                        std::sin(elapsed * movesinspeed.z) * movesinamplitude.z);
}
