// Particles in the running game, in a game window under Xvfb: level 4's
// vapour jets rise where they stand, a jump ends in her landing burst that
// stops, her trail underground stands at her crumbs, and no particle of any
// level draws the tile texture. Pictures are saved beside the build
// ("particles_*.tga").
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "characters/aic_player.h"
#include "characters/player.h"
#include "render/particlemanager.h"
#include "render/texturemanager.h"
#include "tests/support/windowedplay.h"

namespace {

using screenshots::Picture;

// Drives the running game to a moment when particles are up, then compares two pictures of it, one
// with the chosen systems drawn and one with them hidden. The pixels that differ must lie in the
// screen box projected from the particles' own positions and sizes. Each picture test calls
// plainpicture after playsecond and before the comparison, since screen effects would carry a
// particle's light outside that box. The last test takes no pictures and checks the models'
// textures level by level.
class ParticlesPlay : public WindowedPlay {
 protected:
  // No bloom, glow or corners: a particle changes only the pixels it covers.
  void plainpicture() {
    TRenderTuning& t = play->world().tuning;
    t.cornersstrengthbase = t.cornersstrengthjitter = t.cornersstrength = 0;
    for (int i = 0; i < 4; ++i) t.bloomintensity[i] = t.glowintensity[i] = 0;
    t.bloomopacity = t.glowopacity = 0;
  }
  std::vector<TParticleSystem*> named(const std::string& prefix) {
    std::vector<TParticleSystem*> out;
    // A name shorter than the prefix compares unequal, so it is left out. The pointers are the
    // manager's own systems, not copies.
    for (TParticleSystem* s : TParticleManager::getinstance().systems)
      if (s->name.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
    return out;
  }
  // The pixels that differ by more than a few steps, inside the box (in
  // pixels) and outside it.
  static void differences(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int* inside,
                          int* outside) {
    *inside = *outside = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        float d = 0;
        // The channel that changed most decides, so a change in one colour alone counts. A
        // difference of exactly 3/255 is still ignored.
        for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(a.at(x, y)[c] - b.at(x, y)[c]));
        if (d <= 3.0f / 255) continue;
        (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? *inside : *outside) += 1;
      }
  }
  // The screen box (in pixels, with a margin) of the particles of the systems.
  static void screenbox(const std::vector<TParticleSystem*>& systems, int* x0, int* y0, int* x1, int* y1) {
    GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
    // The box starts inside out so that the first corner replaces all four bounds. With no
    // particles it stays that way, no pixel counts as inside, and the check for more than 20
    // fails.
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    for (TParticleSystem* s : systems)
      for (const TParticle& p : *s)
        for (float dx : {-p.size, p.size})
          for (float dy : {-p.size, p.size}) {
            // The size is taken as a half width: the corners lie that far to both sides along the
            // camera's left and up, so the square faces the eye.
            D3DXVECTOR3 w = p.position + camera->left * dx + camera->up * dy, v;
            D3DXVec3TransformCoord(&v, &w, &camera->viewprojection);
            // From -1..1 to pixels, with y turned over: v.x = 0.5 lands at three quarters of the
            // width, v.y = 0.5 at one quarter of the height. This holds only for particles in
            // front of the eye.
            lx = std::min(lx, (v.x + 1) / 2 * width);
            hx = std::max(hx, (v.x + 1) / 2 * width);
            ly = std::min(ly, (1 - v.y) / 2 * height);
            hy = std::max(hy, (1 - v.y) / 2 * height);
          }
    // Makes up for the cast dropping fractions: a right edge at 100.9 becomes 100, then 103.
    const int margin = 3;
    *x0 = static_cast<int>(lx) - margin;
    *y0 = static_cast<int>(ly) - margin;
    *x1 = static_cast<int>(hx) + margin;
    *y1 = static_cast<int>(hy) + margin;
  }
  // The systems drawn and hidden: what they change lies within their particles' box.
  void showsonlywherethey(const std::vector<TParticleSystem*>& systems, const std::string& picture) {
    Picture with = redraw();
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_FALSE(with.empty()) << "no pixels: this test needs a display";
    screenshots::save(with, picture);
    // No frame is run between the two pictures, so visibility is all that this code changes, and
    // screenbox still reads the positions that were drawn.
    for (TParticleSystem* s : systems) s->visible = false;
    Picture without = redraw();
    for (TParticleSystem* s : systems) s->visible = true;
    int x0, y0, x1, y1, inside, outside;
    screenbox(systems, &x0, &y0, &x1, &y1);
    differences(with, without, x0, y0, x1, y1, &inside, &outside);
    EXPECT_GT(inside, 20) << picture << ": the particles show in " << x0 << "," << y0 << " - " << x1 << "," << y1;
    EXPECT_EQ(outside, 0) << picture << ": and change nothing else";
  }
};

}  // namespace

TEST_F(ParticlesPlay, LevelFoursVapourJetsRiseWhereTheyStandWhileTheyBlow) {
  playsecond(4);
  plainpicture();
  const std::vector<TParticleSystem*> jets = named("l4_vapor_ps");
  ASSERT_EQ(jets.size(), 3u);
  for (TParticleSystem* jet : jets) {
    ASSERT_TRUE(jet->emitting) << jet->name;
    ASSERT_GT(jet->size(), 10u) << jet->name;
    // Starting from zero, particles below the origin never count as a rise.
    float highest = 0;
    for (const TParticle& p : *jet) highest = std::max(highest, p.position.y - jet->origin.y);
    EXPECT_GT(highest, 2.0f) << jet->name << " rises";
  }
  // Seen from in front of the jets, the heroine behind the eye.
  CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, 2, 16), D3DXVECTOR3(0, 2, 23),
                                                             D3DXVECTOR3(0, 1, 0));
  // Follows setlookat with no frame run between, and screenbox projects through that same current
  // camera.
  showsonlywherethey(jets, "particles_level4_jets");
}

TEST_F(ParticlesPlay, AJumpEndsInHerLandingBurstWhichStops) {
  playsecond(1);
  plainpicture();
  Player* her = play->world().heroine;
  TParticleSystem* landing = her->effect(EFFECT_LANDING);
  // Particles left over from earlier would end the wait below before she had jumped.
  ASSERT_TRUE(landing->empty());
  play->script.press(ACTION_JUMP, play->frame() + 1);
  ASSERT_TRUE(play->runwhilenot([&] { return !landing->empty(); }, 180)) << her->getstate();
  play->run(3);
  EXPECT_NEAR(her->position.y, 0, 0.1f) << "the burst comes when she lands";
  showsonlywherethey({landing}, "particles_landing");
  ASSERT_TRUE(play->runwhilenot([&] { return landing->empty(); }, 180)) << "the burst dies away";
  EXPECT_FALSE(landing->emitting);
  // A burst that started again after dying away would show up in these frames.
  play->run(30);
  EXPECT_TRUE(landing->empty());
}

TEST_F(ParticlesPlay, UndergroundHerTrailStandsAtHerCrumbs) {
  playsecond(1);
  plainpicture();
  Player* her = play->world().heroine;
  aic_player* controller = her->getplayercontroller();
  TParticleSystem* trail = her->effect(EFFECT_TRAIL);
  long f = play->frame();
  play->script.hold(ACTION_BURY, f, f + 2);
  // Walking starts only once she is fully under, so the crumbs come from moving while buried.
  ASSERT_TRUE(play->runwhilenot([&] { return her->getstate() == "idleburied"; }, 120)) << her->getstate();
  f = play->frame();
  play->script.hold(ACTION_FORWARD, f, f + 59);
  play->run(60);
  // A reference to the controller's live list, so no frame may run until the comparison with the
  // particles is done.
  const std::vector<TTrailCrumb>& crumbs = controller->trail;
  ASSERT_GE(crumbs.size(), 4u);
  ASSERT_GE(trail->size(), crumbs.size());
  for (size_t i = 0; i < crumbs.size(); ++i) {
    // Particle i belongs to crumb i, raised 0.3 along the crumb's own up: a crumb at height 0 with
    // up (0, 1, 0) wants its particle at height 0.3.
    const D3DXVECTOR3 want = crumbs[i].position + 0.3f * crumbs[i].up;
    const D3DXVECTOR3 d = (*trail)[i].position - want;
    EXPECT_LT(D3DXVec3Length(&d), 1e-4f) << "crumb " << i;
  }
  // Particles beyond the crumbs may remain in the list but must be fully transparent. They still
  // widen the screen box, which does not look at alpha.
  for (size_t i = crumbs.size(); i < trail->size(); ++i) EXPECT_EQ((*trail)[i].uploadedalpha, 0) << "ended, unseen";
  showsonlywherethey({trail}, "particles_trail");

  // On foot again, the trail is gone.
  play->script.press(ACTION_JUMP, play->frame() + 1);
  ASSERT_TRUE(play->runwhilenot([&] { return her->walking; }, 120)) << her->getstate();
  play->run(2);
  EXPECT_TRUE(trail->empty());
  EXPECT_FALSE(trail->emitting);
}

TEST_F(ParticlesPlay, NoParticleOfAnyLevelDrawsTheTileTexture) {
  for (int level = 1; level <= 6; ++level) {
    ASSERT_TRUE(play->enterlevel(level));
    play->run(10);
    IDirect3DTexture9* tiles = CTextureManager::getinstance().gettexture("tiles");
    // Without a real tile texture to compare with, the inequality below would only repeat the null
    // check.
    ASSERT_NE(tiles, nullptr);
    const std::vector<TParticleSystem*>& systems = TParticleManager::getinstance().systems;
    // Keeps the loop from passing on an empty or nearly empty list.
    EXPECT_GT(systems.size(), 35u) << "level " << level << ": the heroine's and the scene's";
    for (TParticleSystem* s : systems) {
      ASSERT_NE(s->model, nullptr);
      // Compares texture pointers, not images.
      EXPECT_NE(s->model->texture, tiles) << "level " << level << ": " << s->name << " (" << s->model->type << ")";
      EXPECT_NE(s->model->texture, nullptr) << s->name;
    }
    ASSERT_TRUE(play->leavetomenus());
  }
}
