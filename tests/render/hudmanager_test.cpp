// The HUD: each layer's fade, the tip lists and their paging, the level-6
// meter, and the drawing of every layer on a recording device (order,
// techniques, parameters, rectangles, pad images).
#include "render/hudmanager.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "cameras/cameramanager.h"
#include "cameras/gamecamera.h"
#include "characters/player.h"
#include "core/gameparams.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/quadvertices.h"
#include "render/worldframetime.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/heroineposition.h"

namespace {

// Serves both as the frame time that run() sets and as an argument to run(), where run(frame)
// means a single update.
constexpr float frame = 1.0f / 60;

// The HUD, world, engine and script manager are singletons, so whatever a test changes outlives
// it. SetUp notes the old values and reloads the HUD; TearDown puts them back.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    savedframetime = worldframetime();
    savedlevel = engine.level;
    hud.load();
  }
  void TearDown() override {
    setworldframetime(savedframetime);
    engine.level = savedlevel;
    // The source is a lambda that refers to locals of a test body, so it must not stay installed
    // once that body has returned.
    setheroinepositionsource(nullptr);
    // The registered object lives on the test's stack; its entry has to go before another test
    // looks it up.
    CScriptManager::getinstance().controllables.erase("raising_poison");
    world.raisingpoisonheight = world.liquidendheight = 0;
    hud.clear();
  }
  // Plays whole frames, rounded to the nearest: run(1) makes 60 updates, and run(frame) makes
  // int(1 + 0.5) = 1.
  void run(float seconds) {
    setworldframetime(frame);
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) hud.update();
  }
  CHudManager& hud = CHudManager::getinstance();
  CGameWorld& world = CGameWorld::getinstance();
  GSEngine& engine = GSEngine::getinstance();
  float savedframetime = 0;
  int savedlevel = 0;
};

TEST_F(Hud, EachLayerFadesInWhileShownAndOutWhileHiddenAtItsOwnRate) {
  struct Case {
    const char* layer;
    std::function<void()> show, hide;
    const float* alpha;
    float afteronesecond;  // shown from 0; hidden from 1 it is 1 minus this
  };
  // The lambdas and alpha pointers refer to the one HUD object, so they stay valid across the
  // load() that starts each round.
  const Case cases[] = {
      {"bars", [&] { hud.showhud(); }, [&] { hud.hidehud(); }, &hud.barsalpha, 0.5f},
      {"meter", [&] { hud.showrollercoaster(); }, [&] { hud.hiderollercoaster(); }, &hud.rollercoasteralpha, 0.5f},
      {"tips", [&] { hud.showtips(); }, [&] { hud.hidetips(); }, &hud.tipsalpha, 1.0f},
      {"pause", [&] { hud.showpause(); }, [&] { hud.hidepause(); }, &hud.pausealpha, 1.0f},
  };
  for (const Case& c : cases) {
    hud.load();
    c.show();
    run(1);
    // A tolerance is needed here because the value is a sum of sixty float steps. The checks after
    // the second second are exact, since the fade must stop at 1 or 0 without overshooting.
    EXPECT_NEAR(*c.alpha, c.afteronesecond, 1e-4) << c.layer;
    run(1);
    EXPECT_EQ(*c.alpha, 1.0f) << c.layer;
    c.hide();
    run(1);
    EXPECT_NEAR(*c.alpha, 1 - c.afteronesecond, 1e-4) << c.layer;
    run(1);
    EXPECT_EQ(*c.alpha, 0.0f) << c.layer;
  }
  // One layer's fade leaves the others alone.
  hud.load();
  hud.showpause();
  run(1);
  // One sum covers three layers: with alphas that are not negative, it is 0 just when each of them
  // is 0.
  EXPECT_EQ(hud.barsalpha + hud.tipsalpha + hud.rollercoasteralpha, 0.0f);
}

TEST_F(Hud, TipsPageAndGrowWithoutLeavingTheirList) {
  ASSERT_EQ(hud.tipcount(), 4);
  EXPECT_EQ(hud.tips.pad.size(), 4u);
  EXPECT_TRUE(hud.addedbasic);

  // Adding on tip 2 of 4 jumps to the first new tip; adding again adds nothing.
  hud.tipindex = 1;
  hud.addcombattips();
  EXPECT_EQ(hud.tipcount(), 9);
  EXPECT_EQ(hud.tips.pad.size(), 9u);
  // The four basic tips keep indices 0 to 3, so the first of the five combat tips lands at 4.
  EXPECT_EQ(hud.tipindex, 4);
  // Moved off 4 so that a second jump to the first combat tip would show.
  hud.tipindex = 2;
  hud.addcombattips();
  EXPECT_EQ(hud.tipcount(), 9);
  EXPECT_EQ(hud.tipindex, 2);

  // Paging wraps both ways.
  hud.tipindex = 0;
  hud.previoustip();
  // Back from 0 goes to the last of nine tips, index 8, and one step forward returns to 0.
  EXPECT_EQ(hud.tipindex, 8);
  hud.nexttip();
  EXPECT_EQ(hud.tipindex, 0);

  // With no tips at all nothing pages, and a kind with no tips of its own
  // leaves the index at 0.
  hud.clear();
  EXPECT_EQ(hud.tipcount(), 0);
  EXPECT_FALSE(hud.addedbasic);
  // With a count of 0 there is no index to wrap to, so both calls have to leave it alone.
  hud.nexttip();
  hud.previoustip();
  EXPECT_EQ(hud.tipindex, 0);
  hud.addlevertips();
  EXPECT_EQ(hud.tipindex, 0);
  // The flag records that the kind was added, even though it brought no tips.
  EXPECT_TRUE(hud.addedlever);

  // A load makes the lists afresh.
  hud.load();
  EXPECT_EQ(hud.tipcount(), 4);
  // The combat tips are loaded into a list of their own but count among the shown tips only after
  // addcombattips(), hence 4 above and 5 here.
  EXPECT_EQ(hud.combattips.keyboard.size(), 5u);
}

TEST_F(Hud, TheMeterPlacesTheHeroineAndThePoisonBetweenTheWorldsTwoHeights) {
  TGameObj shape;
  ControllableObject poison(shape);
  float heroiney = 0;
  bool heroine = true;
  // Captures by reference, so each case steers the answer by assigning the two locals. A false
  // return means there is no heroine, whatever was written to the position.
  setheroinepositionsource([&](D3DXVECTOR3* at) {
    *at = D3DXVECTOR3(0, heroiney, 0);
    return heroine;
  });
  struct Case {
    const char* what;
    int level;
    float start, end, heroiney, poisony;
    bool heroine, poison;
    float flower, poisonprogress;  // expected; -1 where the meter keeps 0.25
  };
  // Progress is measured downwards from the end height as a share of the whole span. Halfway: (16
  // - 6) / (16 - -4) = 0.5 for the heroine, and (16 - -4) / 20 = 1 for the poison at the bottom.
  // Equal heights would make that span 0.
  const Case cases[] = {
      {"level 6 halfway", 6, -4, 16, 6, -4, true, true, 0.5f, 1.0f},
      {"level 6 at the top", 6, -4, 16, 16, 11, true, true, 0.0f, 0.25f},
      {"equal heights", 6, 3, 3, 6, 0, true, true, -1, -1},
      {"another level", 5, -4, 16, 6, -4, true, true, -1, -1},
      {"no heroine", 6, -4, 16, 6, -4, false, true, -1, -1},
      {"no poison", 6, -4, 16, 6, -4, true, false, -1, -1},
  };
  for (const Case& c : cases) {
    hud.load();
    // A known start value, so that a case in which the meter must not be updated can be checked
    // for having kept it.
    hud.flowerprogress = hud.poisonprogress = 0.25f;
    engine.level = c.level;
    world.raisingpoisonheight = c.start;
    world.liquidendheight = c.end;
    heroiney = c.heroiney;
    heroine = c.heroine;
    poison.position.y = c.poisony;
    // Removed in each round, or the poison of an earlier case would still be found in the "no
    // poison" case.
    CScriptManager::getinstance().controllables.erase("raising_poison");
    if (c.poison) CScriptManager::getinstance().addcontrollable("raising_poison", &poison);
    // The meter has to be shown first, because at alpha 0 its progress is not updated.
    hud.showrollercoaster();
    run(frame);
    EXPECT_FLOAT_EQ(hud.flowerprogress, c.flower < 0 ? 0.25f : c.flower) << c.what;
    EXPECT_FLOAT_EQ(hud.poisonprogress, c.poisonprogress < 0 ? 0.25f : c.poisonprogress) << c.what;
  }
  // A hidden meter at alpha 0 is not updated.
  hud.load();
  engine.level = 6;
  world.raisingpoisonheight = -4;
  world.liquidendheight = 16;
  run(frame);
  // load() has put the progress back to 0, and the update without showrollercoaster() leaves it
  // there.
  EXPECT_EQ(hud.flowerprogress, 0.0f);
}

// Every layer drawn on a recording device with the textures of the test's own.
class HudDrawing : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    savedparams = gameparams;
    // The same size as the recording device below; quads() relies on it when it undoes the
    // half-pixel shift.
    gameparams.width = 640;
    gameparams.height = 480;
    loadbare();
    device = testing_createrecordingdevice(&log, 640, 480);
    previous = testing_replacedevice(device);
    CStateManager& manager = CStateManager::getinstance();
    savedeffect = manager.effect;
    manager.effect = testing_createrecordingeffect(device, &log, {{"HUDTech", 1}, {"HUDBarTech", 1}});
    log.clear();
    // Textures of the test's own, each known by the label the log gives it.
    for (IDirect3DTexture9** slot :
         {&hud.containerdown, &hud.specialbar, &hud.specialgradient, &hud.lifebar, &hud.lifegradient,
          &hud.containerup, &hud.meter, &hud.flowermarker, &hud.poisonmarker, &hud.pause, &hud.padpause})
      *slot = maketexture();
    hud.tips.keyboard = {maketexture(), maketexture()};
    hud.tips.pad = {maketexture(), maketexture()};
    // Drops the CreateTexture calls, so that what a test reads from the log comes from its own
    // render().
    log.clear();
    // Set directly rather than faded in: the tests call render() without update(), so the alphas
    // stay as they are put here.
    hud.barsalpha = hud.rollercoasteralpha = hud.tipsalpha = hud.pausealpha = 1;
    // These become the bar amounts 0.3 and 0.5 in the expected lines.
    world.heroine->setspecial(30);
    world.heroine->setlife(50);
    CameraManager::getinstance().getcurrentcamera()->aspect = 4.0f / 3;
  }
  // The effect and textures are released while the recording device still exists. The device
  // itself goes last, after the previous one is back in place.
  void TearDown() override {
    CStateManager& manager = CStateManager::getinstance();
    manager.effect->Release();
    manager.effect = savedeffect;
    for (IDirect3DTexture9* t : made) t->Release();
    hud.load();
    testing_replacedevice(previous);
    device->Release();
    gameparams = savedparams;
    WorldTest::TearDown();
  }
  IDirect3DTexture9* maketexture() {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    const std::string text = log.last("CreateTexture")->text;
    // "CreateTexture " is 14 characters long; the label is the word that follows it, up to the
    // next space.
    labels[texture] = text.substr(14, text.find(' ', 14) - 14);
    made.push_back(texture);
    return texture;
  }
  // One line per quad: technique, alpha, bar parameters, texture and rectangle.
  std::vector<std::string> quads() const {
    std::vector<std::string> out;
    std::string technique, alpha, bar, texture;
    for (const RecordedCall& call : log.calls) {
      const std::string& t = call.text;
      // The numbers passed to substr in these lines are the lengths of the prefixes just matched,
      // so each pair must change together.
      if (t.rfind("effect.SetTechnique ", 0) == 0) technique = t.substr(20);
      if (t.rfind("effect.SetFloat hud_alpha ", 0) == 0) alpha = t.substr(26);
      if (t.rfind("effect.SetFloat bar_amount_value ", 0) == 0) bar += " amount " + t.substr(33);
      if (t.rfind("effect.SetTexture blur_layer1 ", 0) == 0) bar += " gradient " + t.substr(30);
      if (t.rfind("effect.SetTexture diffuse_texture ", 0) == 0) texture = t.substr(34);
      if (call.name() != "DrawPrimitiveUP") continue;
      QuadVertex v[4];
      std::memcpy(v, call.vertices.data(), sizeof(v));
      // Direct3D 9 quads are shifted by half a pixel to line texels up with pixels. Adding it back
      // gives the plain screen fractions.
      const float hx = 0.5f / 640, hy = 0.5f / 480;
      char rect[96];
      // Vertices 1 and 2 are the top left and bottom right corners, which are enough to describe
      // the rectangle.
      std::snprintf(rect, sizeof(rect), "(%.4f, %.4f)-(%.4f, %.4f)", v[1].x + hx, v[1].y + hy, v[2].x + hx,
                    v[2].y + hy);
      out.push_back(technique + " alpha " + alpha + bar + " " + texture + " " + rect);
      bar.clear();
    }
    return out;
  }
  std::string label(IDirect3DTexture9* t) { return labels[t]; }

  CHudManager& hud = CHudManager::getinstance();
  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 previous = nullptr;
  LPD3DXEFFECT savedeffect = nullptr;
  GameParams savedparams;
  std::map<IDirect3DTexture9*, std::string> labels;
  std::vector<IDirect3DTexture9*> made;
};

TEST_F(HudDrawing, EveryLayerDrawsInOrderWithItsTechniquesAndRectanglesAtFourToThree) {
  hud.flowerprogress = 0.5f;
  hud.poisonprogress = 1.0f;
  hud.tipindex = 1;
  hud.pausealpha = 0.5f;
  hud.render();
  // Square on a 4:3 screen: 0.115 wide and 0.115 x 4/3 = 0.1533 high, or 73.6 pixels each way at
  // 640 x 480.
  const std::string bars = " (0.0450, 0.0600)-(0.1600, 0.2133)";
  const std::vector<std::string> expected = {
      "HUDTech alpha 1 " + label(hud.containerdown) + bars,
      "HUDBarTech alpha 1 gradient " + label(hud.specialgradient) + " amount 0.3 " + label(hud.specialbar) + bars,
      "HUDBarTech alpha 1 gradient " + label(hud.lifegradient) + " amount 0.5 " + label(hud.lifebar) + bars,
      "HUDTech alpha 1 " + label(hud.containerup) + bars,
      "HUDTech alpha 1 " + label(hud.meter) + " (0.9000, 0.1400)-(0.9450, 0.8600)",
      // Markers 0.03 high each side of 0.5 x 0.72 + 0.14 and 1 x 0.72 + 0.14.
      "HUDTech alpha 1 " + label(hud.flowermarker) + " (0.9000, 0.4700)-(0.9450, 0.5300)",
      "HUDTech alpha 1 " + label(hud.poisonmarker) + " (0.9000, 0.8300)-(0.9450, 0.8900)",
      "HUDTech alpha 1 " + label(hud.tips.keyboard[1]) + " (0.1250, 0.7500)-(0.8750, 1.0000)",
      "HUDTech alpha 0.5 " + label(hud.pause) + " (0.3000, 0.2333)-(0.7000, 0.7667)",
  };
  // Comparing the whole list also catches an extra, missing or misplaced quad.
  EXPECT_EQ(quads(), expected);
}

TEST_F(HudDrawing, PadModePicksThePadImages) {
  hud.barsalpha = hud.rollercoasteralpha = 0;
  world.input->padmode = true;
  hud.render();
  // Reset before the assertions, since a failing ASSERT leaves the test at once.
  world.input->padmode = false;
  const std::vector<std::string> drawn = quads();
  ASSERT_EQ(drawn.size(), 2u);
  // The spaces around the label keep it from matching as part of a longer one.
  EXPECT_NE(drawn[0].find(" " + label(hud.tips.pad[0]) + " "), std::string::npos) << drawn[0];
  EXPECT_NE(drawn[1].find(" " + label(hud.padpause) + " "), std::string::npos) << drawn[1];
}

TEST_F(HudDrawing, TransparentLayersDrawNothing) {
  hud.barsalpha = hud.rollercoasteralpha = hud.tipsalpha = hud.pausealpha = 0;
  hud.render();
  EXPECT_EQ(log.count("DrawPrimitiveUP"), 0u);
  // Not even an alpha is sent: a layer at 0 is skipped before its parameters are set.
  EXPECT_EQ(log.count("effect.SetFloat"), 0u);
}

TEST_F(HudDrawing, WithoutHeroineTipsOrCameraAspectTheLayersStillDrawSafely) {
  // No heroine: the bars stand empty. A camera aspect of 0: the window's 4:3.
  // A tip index past the list: no tip.
  Player* heroine = world.heroine;
  world.heroine = nullptr;
  CameraManager::getinstance().getcurrentcamera()->aspect = 0;
  hud.rollercoasteralpha = 0;
  hud.tipindex = 5;
  hud.render();
  // Put back before the ASSERT below can end the test, so that TearDown finds the world whole.
  world.heroine = heroine;
  const std::vector<std::string> drawn = quads();
  // Four quads for the bars and one for the pause image; the tip at index 5 of a list of two adds
  // none.
  ASSERT_EQ(drawn.size(), 5u);
  // The trailing space matters: it makes this an amount of exactly 0 and not the start of "0.3".
  EXPECT_NE(drawn[1].find("amount 0 "), std::string::npos) << drawn[1];
  EXPECT_NE(drawn[2].find("amount 0 "), std::string::npos) << drawn[2];
  EXPECT_NE(drawn[0].find("(0.0450, 0.0600)-(0.1600, 0.2133)"), std::string::npos) << drawn[0];
  EXPECT_NE(drawn[4].find(label(hud.pause) + " (0.3000, 0.2333)-(0.7000, 0.7667)"), std::string::npos) << drawn[4];
}

}  // namespace
