// The frame of a particle system: the advance of every particle, the removal
// of those past their life and the emission by the model's rates.
#include "render/particlesystem.h"

#include <algorithm>
#include <cmath>

#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "core/angles.h"
#include "platform/timer.h"
#include "render/particlemanager.h"
#include "render/random.h"

TParticle::TParticle() : lastvibration(timeGetTime()) {}

TParticleSystem::TParticleSystem() { reserve(64); }

void TParticleSystem::step(float dt) {
  update(dt);
  erase(std::remove_if(begin(), end(), [](const TParticle& p) { return p.age > p.lifetime; }), end());
  emission(dt);
  livecount = static_cast<int>(size());
}

void TParticleSystem::emission(float dt) {
  if (!emitting || !model) return;
  if (model->timed) {
    activitytime += dt;
    if (activitytime > model->maxactivitytime) {
      finished = true;
      emitting = false;
      return;
    }
  }
  emissiontimer -= dt;
  while (emissiontimer <= 0) {
    emissiontimer += emissioninterval;
    if (static_cast<int>(size()) >= model->maxparticles) break;
    if (model->limited) {
      if (emittedcount >= model->particlelimit) {
        emitting = false;
        break;
      }
      ++emittedcount;
    }
    emit();
  }
}

void TParticleSystem::advance(float dt, bool billboard) {
  if (!model) return;
  const TParticle& tpl = model->particle;
  GameCamera* camera = billboard ? CameraManager::getinstance().getcurrentcamera() : nullptr;
  const uint32_t now = timeGetTime();
  for (TParticle& p : *this) {
    p.velocity += p.velocity * p.accelerationfactor * dt;
    p.velocity += p.gravity * dt;
    p.gravity += p.gravityspeed * dt;
    p.position += p.velocity * dt;
    if (now - p.lastvibration > static_cast<uint32_t>(vibrationinterval * 1000)) {
      p.lastvibration = now;
      const float v = tpl.vibrationfactor;
      p.position.x += (random01() - 0.5f) * v;
      p.position.z += (random01() - 0.5f) * v;
      if (!model->forbidyvibration) p.position.y += (random01() - 0.5f) * v;
    }
    p.position.y += p.sinuswideness * std::sin(p.sinusspeed * p.age);
    // The sprite turns toward its flight as the camera sees it; the angle
    // between the camera's up and the emission vector is taken between the
    // normalised vectors, since that vector is the direction plus a point of
    // the circle or sphere, and without a camera the angle stays.
    if (camera) {
      const float s = D3DXVec3Dot(&camera->left, &p.emission) < 0 ? -1.0f : 1.0f;
      p.angle = p.randomstartangle + model->startangle + s * anglebetween(camera->up, p.emission);
    }
    p.angle += p.rotationspeed * dt;
    p.frame += p.framespeed * dt;
    p.age += dt;
    if (p.age < p.alphatime1) p.alphaspeed = p.alphaspeed1;
    else if (p.age < p.alphatime1 + p.alphatime2) p.alphaspeed = p.alphaspeed2;
    else p.alphaspeed = p.alphaspeed3;
    p.alpha += p.alphaspeed * dt;
    p.size += p.sizespeed * dt;
    p.colorcorrection += tpl.colorcorrectionspeed * dt;
    if (p.alpha < 0 || p.size < 0) {
      p.alpha = 0;
      p.size = 0;
      p.age = p.lifetime + 1;
    } else if (p.alpha > 1) {
      p.alpha = 1;
    }
    p.uploadedalpha = p.alpha;
  }
}

void TParticleSystem::translate(float dx, float dy, float dz) {
  const D3DXVECTOR3 d(dx, dy, dz);
  origin += d;
  for (TParticle& p : *this) p.position += d;
}

void TParticleSystem::setaxis(const D3DXVECTOR3& a) {
  const float length = D3DXVec3Length(&a);
  if (length > 0) axis = a / length;
}

void TParticleSystem::resetemission() {
  emittedcount = 0;
  activitytime = 0;
}

void TParticleSystem::restart() {
  resetemission();
  emitting = true;
}

void TParticleSystem::restartmodel() {
  restart();
  if (!model) return;
  for (TParticleSystem* other : TParticleManager::getinstance().systems)
    if (other != this && other->model && other->model->type == model->type) other->restart();
}
