// Particle systems: the emission rules (live cap, limited, timed), a new
// particle's draws from the seeded generator, the per-particle advance and
// the restarts, translation and the circular and spherical launches.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "core/crand.h"
#include "render/particlemanager.h"
#include "render/random.h"

namespace {

constexpr float pi = 3.14159265f;

struct ParticleSystems : ::testing::Test {
  TParticleManager& manager = TParticleManager::getinstance();
  void SetUp() override {
    manager.clear();
    csrand(7);
  }
  void TearDown() override { manager.clear(); }
  // A system of a model of its own that emits every 0.1 s particles that live 100 s.
  TParticleSystem* make(const std::string& name, const char* behaviour = "common", int live = 16) {
    TParticleModel* m = manager.getmodel(name, behaviour);
    m->timebetween = 0.1f;
    m->maxparticles = live;
    m->particle.lifetime = 100;
    TParticleSystem* s = manager.createsystem(name, name, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), true, behaviour);
    return s;
  }
  static void run(TParticleSystem* s, int steps, float dt = 0.1f) {
    for (int i = 0; i < steps; ++i) s->step(dt);
  }
};

}  // namespace

TEST_F(ParticleSystems, TheLiveCapHoldsTheCountWhileTheTimerRuns) {
  TParticleSystem* s = make("capped");
  run(s, 40);
  EXPECT_EQ(s->size(), 16u);
  EXPECT_EQ(s->livecount, 16);
  // Full, the timer still winds on by its interval each step.
  const float timer = s->emissiontimer;
  s->step(0.1f);
  EXPECT_NEAR(s->emissiontimer, timer, 1e-5);
  EXPECT_EQ(s->size(), 16u);

  // A cap of 0 emits nothing, and a circular system of it still turns its circle.
  TParticleSystem* none = make("none", "circular", 0);
  run(none, 5);
  EXPECT_TRUE(none->empty());
  none->emit();
  EXPECT_TRUE(std::isfinite(static_cast<TCircularBPS*>(none)->circleangle));
}

TEST_F(ParticleSystems, ALimitedSystemEmitsItsLimitThenStopsUntilRestarted) {
  TParticleSystem* s = make("burst");
  s->model->limited = true;
  s->model->particlelimit = 5;
  run(s, 30);
  EXPECT_EQ(s->size(), 5u);
  EXPECT_EQ(s->emittedcount, 5);
  EXPECT_FALSE(s->emitting);
  s->restart();
  EXPECT_EQ(s->emittedcount, 0);
  run(s, 30);
  EXPECT_EQ(s->size(), 10u);

  // resetemission starts the count again but leaves the switch as it is.
  s->resetemission();
  EXPECT_EQ(s->emittedcount, 0);
  EXPECT_FALSE(s->emitting);
}

TEST_F(ParticleSystems, ATimedSystemStopsAfterItsActivityTimeAndItsParticlesLiveOn) {
  TParticleSystem* s = make("timed");
  s->model->timed = true;
  s->model->maxactivitytime = 2;
  run(s, 19);
  EXPECT_TRUE(s->emitting);
  run(s, 3);
  EXPECT_TRUE(s->finished);
  EXPECT_FALSE(s->emitting);
  const size_t live = s->size();
  EXPECT_GE(live, 16u);
  run(s, 5);
  EXPECT_EQ(s->size(), live);
}

TEST_F(ParticleSystems, AParticleWhoseAlphaFallsBelowZeroGoesAtTheNextStep) {
  TParticleSystem* s = make("fading", "common", 1);
  s->model->particle.alphaspeed1 = -10;
  s->model->particle.alphatime1 = 5;
  s->step(0.01f);
  ASSERT_EQ(s->size(), 1u);
  EXPECT_FLOAT_EQ((*s)[0].alpha, 1);
  s->emitting = false;
  s->step(0.2f);  // alpha 1 - 2 < 0: ended in the advance, removed by the same step
  EXPECT_TRUE(s->empty());

  // A fade-in stops at 1, and the uploaded alpha follows the working one.
  TParticleSystem* rising = make("rising", "common", 1);
  rising->model->startalpha = 0.5f;
  rising->model->particle.alphaspeed1 = 3;
  rising->model->particle.alphatime1 = 5;
  rising->step(0.01f);
  rising->step(0.5f);
  EXPECT_FLOAT_EQ((*rising)[0].alpha, 1);
  EXPECT_FLOAT_EQ((*rising)[0].uploadedalpha, 1);
}

// Each value of a new particle takes the next draw of the generator, in a fixed order.
TEST_F(ParticleSystems, ANewParticleDrawsItsSpreadsInOrder) {
  TParticleSystem* s = make("spread", "common", 4);
  TParticleModel& m = *s->model;
  m.timebetweenrndm = 1;
  m.startalpha = 0.5f;
  m.startalpharndm = 4;
  m.startsize = 2;
  m.startsizerndm = 1;
  m.speedfactorrndm = 2;
  m.particle.speedfactor = 3;
  csrand(11);
  float r[18];
  for (float& v : r) v = random01();
  csrand(11);
  s->emit();
  const TParticle& p = s->back();
  EXPECT_FLOAT_EQ(s->emissioninterval, r[0] * 1 + 0.1f);
  EXPECT_FLOAT_EQ(p.alpha, std::min(1.0f, std::max(0.0f, (r[8] - 0.5f) * 4 + 0.5f)));
  EXPECT_FLOAT_EQ(p.uploadedalpha, p.alpha);
  EXPECT_FLOAT_EQ(p.size, r[9] + 2);
  EXPECT_FLOAT_EQ(p.speedfactor, (r[13] - 0.5f) * 2 + 3);
  EXPECT_NEAR(D3DXVec3Length(&p.velocity), std::fabs(p.speedfactor), 1e-5);
  EXPECT_EQ(p.emission, D3DXVECTOR3(0, 1, 0));
  // Seventeen draws in all: the next one is the eighteenth.
  EXPECT_FLOAT_EQ(random01(), r[17]);
}

TEST_F(ParticleSystems, ACircularSystemStartsItsParticlesRoundItsAxis) {
  TParticleSystem* s = make("ring", "circular", 8);
  s->direction = D3DXVECTOR3(0, 0, 0);
  for (int i = 0; i < 8; ++i) s->emit();
  for (int i = 0; i < 8; ++i) {
    const float c = i * pi / 4;
    const D3DXVECTOR3& e = (*s)[i].emission;
    EXPECT_NEAR(e.x, std::sin(c), 1e-5) << i;
    EXPECT_NEAR(e.y, 0, 1e-5) << i;
    EXPECT_NEAR(e.z, std::cos(c), 1e-5) << i;
  }
  // About a level axis the circle stands across it; straight down it turns over.
  for (const D3DXVECTOR3& axis : {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, -1, 0)}) {
    s->clear();
    s->setaxis(axis);
    for (int i = 0; i < 8; ++i) s->emit();
    for (const TParticle& p : *s) {
      EXPECT_NEAR(D3DXVec3Dot(&p.emission, &s->axis), 0, 1e-5);
      EXPECT_NEAR(D3DXVec3Length(&p.emission), 1, 1e-5);
    }
  }
}

TEST_F(ParticleSystems, TheSpriteTurnsTowardItsFlightOnlyWithACamera) {
  TParticleSystem* s = make("sphere", "spherical", 8);
  s->direction = D3DXVECTOR3(0, 5, 0);  // far from unit length: the emission vector too
  for (int i = 0; i < 8; ++i) s->emit();
  std::vector<float> angles;
  for (const TParticle& p : *s) angles.push_back(p.angle);
  CameraManager::getinstance().clear();
  s->emitting = false;
  s->step(0.1f);
  for (size_t i = 0; i < s->size(); ++i) EXPECT_FLOAT_EQ((*s)[i].angle, angles[i]) << "no camera, no turn";

  CameraManager& cameras = CameraManager::getinstance();
  cameras.init();
  GameCamera* camera = cameras.getcurrentcamera();
  ASSERT_NE(camera, nullptr);
  camera->setlookat(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  s->step(0.1f);
  for (const TParticle& p : *s) {
    ASSERT_TRUE(std::isfinite(p.angle));
    EXPECT_LE(std::fabs(p.angle - p.randomstartangle), pi / 2 + 1e-4) << "mostly upward, so near the camera's up";
  }
  cameras.clear();
}

TEST_F(ParticleSystems, TranslationCarriesTheCloudAndARestartOfAModelRestartsItsSystems) {
  TParticleSystem* s = make("cloud", "common", 4);
  run(s, 4);
  const D3DXVECTOR3 before = (*s)[0].position;
  s->translate(1, 2, 3);
  EXPECT_EQ(s->origin, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ((*s)[0].position, before + D3DXVECTOR3(1, 2, 3));

  TParticleSystem* twin = manager.createsystem("twin", "cloud", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), false, "common");
  TParticleSystem* other = make("other");
  other->emitting = false;
  s->emitting = false;
  s->restartmodel();
  EXPECT_TRUE(s->emitting);
  EXPECT_TRUE(twin->emitting);
  EXPECT_FALSE(other->emitting);
}
