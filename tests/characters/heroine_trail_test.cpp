// The heroine's underground trail: one particle at each of her crumbs while
// she is buried, none on foot, and none under the power-up.
#include <gtest/gtest.h>

#include "characters/playereffects.h"
#include "render/particlesystem.h"
#include "tests/characters/heroinefixture.h"

TEST_F(HeroineTest, HerTrailStandsAtHerCrumbsOnlyWhileBuriedWithoutThePowerUp) {
  // The effects made again hand out her own systems.
  TPlayerEffects effects;
  effects.create(*heroine);
  TParticleSystem* trail = effects.get(EFFECT_TRAIL);
  ASSERT_EQ(trail, heroine->effect(EFFECT_TRAIL));
  std::vector<TTrailCrumb> crumbs(5);
  for (int i = 0; i < 5; ++i) {
    crumbs[i].position = D3DXVECTOR3(static_cast<float>(i), 0, 2);
    crumbs[i].up = D3DXVECTOR3(0, 0, -1);  // on a wall
  }
  heroine->walking = false;
  heroine->powerupactive = false;
  for (int frame = 0; frame < 3; ++frame) {
    effects.place(*heroine, crumbs);
    ASSERT_GE(trail->size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const D3DXVECTOR3 want = crumbs[i].position + 0.3f * crumbs[i].up;
      EXPECT_EQ((*trail)[i].position, want) << "frame " << frame << ", crumb " << i;
    }
    for (size_t i = 5; i < trail->size(); ++i) EXPECT_GT((*trail)[i].age, (*trail)[i].lifetime) << "ended";
    trail->step(frametime);
    for (const TParticle& p : *trail) EXPECT_LE(p.age, p.lifetime) << "the step removes the ended ones";
  }
  EXPECT_TRUE(trail->emitting);

  // The power-up hides it: no emission.
  heroine->powerupactive = true;
  effects.place(*heroine, crumbs);
  EXPECT_FALSE(trail->emitting);
  heroine->powerupactive = false;

  // On foot every particle ends.
  heroine->walking = true;
  effects.place(*heroine, crumbs);
  EXPECT_FALSE(trail->emitting);
  trail->step(frametime);
  EXPECT_TRUE(trail->empty());
}
