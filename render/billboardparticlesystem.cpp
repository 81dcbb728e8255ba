// How a new particle starts: the values and spreads of the model in a fixed
// order, each spread with a fresh draw of the game's generator, and the three
// behaviours' launch directions.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "render/particlesystem.h"
#include "render/random.h"

namespace {

// Below this a new particle's size is 0.
constexpr float SMALLEST_SIZE = 0.0001f;
// Seconds between two jitters at least.
constexpr float SHORTEST_VIBRATION = 0.03f;
constexpr float TWO_PI = 6.28318531f;

// A spread around a base: (r - 0.5) x spread + base.
float around(float spread, float base) { return (random01() - 0.5f) * spread + base; }

}  // namespace

void TBillboardParticleSystem::emitone(const D3DXVECTOR3& e) {
  const TParticleModel& m = *model;
  const TParticle& tpl = m.particle;
  push_back(TParticle());
  TParticle& p = back();
  emissioninterval = random01() * m.timebetweenrndm + m.timebetween;
  vibrationinterval = std::max(SHORTEST_VIBRATION, random01() * tpl.vibrationtimerndm + tpl.vibrationtime);
  p.position = origin + randomvectorxz(m.forbidystartpoint) * m.startpointrndm;
  p.position.y += std::sin(random01() - 0.5f) * m.startsinusrndm;
  p.sinuswideness = around(m.sinuswidenessrndm, tpl.sinuswideness);
  p.sinusspeed = around(m.sinusspeedrndm, tpl.sinusspeed);
  p.colorcorrection = m.startcolorcorrection;
  p.alpha = std::min(1.0f, std::max(0.0f, around(m.startalpharndm, m.startalpha)));
  p.uploadedalpha = p.alpha;
  p.size = random01() * m.startsizerndm + m.startsize;
  if (p.size < SMALLEST_SIZE) p.size = 0;
  p.sizespeed = around(m.sizespeedrndm, tpl.sizespeed);
  const float a = (random01() - 0.5f) * m.startanglerndm;
  p.randomstartangle = a;
  p.frame = 0;
  p.age = 0;
  p.angle = a + m.startangle;
  p.framespeed = tpl.framespeed;
  p.rotationspeed = around(m.rotationspeedrndm, tpl.rotationspeed);
  p.alphaspeed = tpl.alphaspeed1;
  p.alphaspeed1 = tpl.alphaspeed1;
  p.alphaspeed2 = tpl.alphaspeed2;
  p.alphaspeed3 = tpl.alphaspeed3;
  p.alphatime1 = tpl.alphatime1;
  p.alphatime2 = tpl.alphatime2;
  p.lifetime = tpl.lifetime;
  p.gravity = tpl.gravity;
  p.gravityspeed = tpl.gravityspeed;
  p.speedfactor = around(m.speedfactorrndm, tpl.speedfactor);
  p.accelerationfactor = tpl.accelerationfactor;
  p.emission = e;
  D3DXVECTOR3 launch = e + randomvector() * m.startspeedrndm;
  D3DXVec3Normalize(&launch, &launch);
  p.velocity = launch * p.speedfactor;
}

void TCircularBPS::emit() {
  D3DXVECTOR3 p(std::sin(circleangle), 0, std::cos(circleangle));
  if (axis != D3DXVECTOR3(0, 1, 0)) {
    // Turn the circle from the ground plane onto the plane across the axis;
    // an axis straight down turns it over.
    const D3DXVECTOR3 about(-axis.z, 0, axis.x);
    if (D3DXVec3Length(&about) > 0) {
      D3DXMATRIX turn;
      D3DXMatrixRotationAxis(&turn, &about, std::acos(std::min(1.0f, std::max(-1.0f, axis.y))));
      D3DXVec3TransformNormal(&p, &p, &turn);
    } else if (axis.y < 0) {
      p.z = -p.z;
    }
  }
  emitone(direction + p);
  // One full turn takes as many particles as the model lets live at once.
  circleangle = wrapangle(circleangle + TWO_PI / static_cast<float>(std::max(1, model->maxparticles)));
}

void TSphericalBPS::emit() {
  sphereyaw = randomangle();
  spherepitch = randomangle();
  emitone(direction + yawpitchtovector(sphereyaw, spherepitch));
}
