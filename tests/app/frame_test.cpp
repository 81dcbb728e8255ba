// One frame of a level on the recording device: the passes in their order
// with their targets, depth buffers, clears and techniques; the per-window
// constants and blur sizes; the luminosity fade; the characters switch; the
// point lights and their vertex stream.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/gameparams.h"
#include "characters/minion.h"
#include "platform/d3d/effect_file.h"
#include "platform/d3d/resources.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "render/staticmesh.h"
#include "tests/support/playtest.h"

namespace {

// One scene of the frame: the targets bound when it began, the depth-stencil
// surface then, the clears made for it (also those just before it began, as
// on the back buffer) and the techniques selected in it, repeats folded.
struct Pass {
  std::vector<std::string> targets;
  std::string depth;
  std::vector<std::string> clears;
  std::vector<std::string> techniques;
};

bool operator==(const Pass& a, const Pass& b) {
  return a.targets == b.targets && a.depth == b.depth && a.clears == b.clears && a.techniques == b.techniques;
}

std::ostream& operator<<(std::ostream& out, const Pass& p) {
  out << "[";
  for (const std::string& t : p.targets) out << t << ";";
  out << "] depth " << p.depth << " clears {";
  for (const std::string& c : p.clears) out << c << ";";
  out << "} techniques {";
  for (const std::string& t : p.techniques) out << t << ";";
  return out << "}";
}

std::string label(IUnknown* object) { return object ? resourcelabel(object) : "null"; }

// The textures a program reads: its sampler uniforms outside the #ifdef
// branches that its defines leave out.
std::set<std::string> samplersof(const std::string& source) {
  static const std::regex sampler(R"(uniform\s+sampler2D\s+(\w+))");
  std::set<std::string> defined, found;
  std::vector<bool> active;
  auto on = [&] { return std::find(active.begin(), active.end(), false) == active.end(); };
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, name;
    words >> word >> name;
    if (word == "#define" && on()) defined.insert(name);
    else if (word == "#ifdef") active.push_back(defined.count(name) != 0);
    else if (word == "#ifndef") active.push_back(defined.count(name) == 0);
    else if (word == "#else" && !active.empty()) active.back() = !active.back();
    else if (word == "#endif" && !active.empty()) active.pop_back();
    std::smatch m;
    if (on() && std::regex_search(line, m, sampler)) found.insert(m[1]);
  }
  return found;
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    gameparams.width = 1024;
    gameparams.height = 768;
  }

  // Names of the frame's surfaces by their labels in the log.
  std::map<std::string, std::string> names() {
    GSEngine& e = play.engine();
    std::map<std::string, std::string> n = {{"backbuffer", "back buffer"}, {"autodepth", "device depth"},
                                            {"null", "none"}};
    const std::vector<std::pair<TRenderTargetSet*, std::string>> sets = {
        {&e.brightpass, "bright pass"},     {&e.halflayersA, "half layers A"}, {&e.halflayersB, "half layers B"},
        {&e.eighthlayersA, "eighth layers A"}, {&e.eighthlayersB, "eighth layers B"},
        {&e.sixteenthA, "sixteenth A"},     {&e.sixteenthB, "sixteenth B"},   {&e.alphapass, "alpha pass"},
        {&e.finalimage, "final image"},     {&e.halfglowA, "half glow A"},   {&e.halfglowB, "half glow B"},
        {&e.zmap, "z-map"},                 {&e.deferred.gbuffer, "G-buffer"},
        {&e.deferred.lighttarget, "light target"}, {&e.deferred.shadowtarget, "shadow target"},
        {&e.deferred.particlecomposite, "particle composite"}, {&e.deferred.compositetarget, "composite"}};
    for (auto& [set, name] : sets) {
      for (size_t i = 0; i < set->colorsurfaces.size(); ++i)
        n[label(set->colorsurfaces[i])] = name + (i ? " 2" : "");
      if (set->depthsurface) n[label(set->depthsurface)] = name + " depth";
    }
    return n;
  }

  // The last frame's scenes, from the log of the recording device.
  std::vector<Pass> passes() {
    std::map<std::string, std::string> n = names();
    auto nameof = [&](const std::string& l) { return n.count(l) ? n[l] : l; };
    std::vector<std::string> targets(4, "none");
    std::string depth = "device depth";
    std::vector<Pass> out;
    Pass pending;
    bool inscene = false;
    for (const RecordedCall& call : play.drawn().calls) {
      std::istringstream words(call.text);
      std::string name, a, b;
      words >> name >> a >> b;
      if (name == "SetRenderTarget") {
        targets[std::stoi(a)] = nameof(b);
      } else if (name == "SetDepthStencilSurface") {
        depth = nameof(a);
      } else if (name == "Clear") {
        pending.clears.push_back(call.text.substr(6));
      } else if (name == "effect.SetTechnique" && inscene) {
        if (pending.techniques.empty() || pending.techniques.back() != a) pending.techniques.push_back(a);
      } else if (name == "BeginScene") {
        EXPECT_FALSE(inscene) << "scenes nest";
        inscene = true;
        pending.targets.clear();
        for (const std::string& t : targets)
          if (t != "none") pending.targets.push_back(t);
        pending.depth = depth;
      } else if (name == "EndScene") {
        EXPECT_TRUE(inscene);
        inscene = false;
        out.push_back(pending);
        pending = Pass();
      }
    }
    EXPECT_FALSE(inscene);
    return out;
  }

  PlayTest play;
};

TEST_F(Frame, EveryPassDrawsIntoItsOwnTargetInTheFramesOrder) {
  ASSERT_TRUE(play.enterlevel(1));
  play.run(2);
  const std::string grey = "TARGET 0xffc8c8c8 1 0", black = "TARGET 0x0 1 0";
  // Level 1 keeps the world's defaults: ambient 0.05, fog (0.45, 0.3, 0.2).
  const std::vector<Pass> expected = {
      {{"z-map"}, "z-map depth", {"TARGET|ZBUFFER 0xffffffff 1 0"}, {"ZMapModelsTech"}},
      // Level 1 draws its sky (a field), its plain objects, its glowing pads,
      // then the heroine and its minions: the techniques of the scene's
      // passes are compared as the set that the level's objects use.
      {{"G-buffer"}, "device depth", {"TARGET|ZBUFFER|STENCIL 0xff000000 1 0"}, {"GBufferFieldTech", "GBufferSkinTech", "GBufferTech"}},
      {{"light target"}, "device depth", {"TARGET 0xff0c0c0c 1 0"}, {"DorvoTech"}},
      {{"shadow target"}, "none", {black}, {"DirectionalLightsTech"}},
      {{"composite"},
       "device depth",
       {"TARGET 0x1724c33 1 0"},
       {"CompositeFieldTech", "CompositeParticlesStencilTech", "CompositeSkinBorderTech", "CompositeSkinStencilTech",
        "CompositeStencilTech", "CompositeTech"}},
      {{"particle composite"}, "device depth", {"TARGET 0x724c33 1 0"}, {"CompositeParticlesTech"}},
      {{"bright pass"}, "bright pass depth", {grey}, {"BrightPassTech"}},
      {{"alpha pass"}, "device depth", {black}, {"AlphaPassTech"}},
      {{"half glow A"}, "half glow A depth", {black}, {"HorBlurTech"}},
      {{"half glow B"}, "half glow B depth", {black}, {"VerBlurTech"}},
      {{"half layers A", "half layers A 2"}, "half layers A depth", {grey}, {"HorBlurTechMRT"}},
      {{"half layers B", "half layers B 2"}, "half layers B depth", {grey}, {"VerBlurTechMRT"}},
      {{"eighth layers A", "eighth layers A 2"}, "eighth layers A depth", {grey}, {"HorBlurTechMRT"}},
      {{"eighth layers B", "eighth layers B 2"}, "eighth layers B depth", {grey}, {"VerBlurTechMRT"}},
      {{"sixteenth A"}, "sixteenth A depth", {grey}, {"HorBlurTech"}},
      {{"sixteenth B"}, "sixteenth B depth", {grey}, {"VerBlurTech"}},
      {{"final image"}, "final image depth", {black}, {"AddBlurTexturesTech2"}},
      // The anti-aliased picture, then the level's gauges (backdrop, two bars, frame).
      {{"back buffer"}, "device depth", {"TARGET|STENCIL 0x0 1 0", "ZBUFFER 0x0 1 0"},
       {"FXAATech", "HUDTech", "HUDBarTech", "HUDTech"}},
  };
  std::vector<Pass> drawn = passes();
  ASSERT_EQ(drawn.size(), expected.size());
  for (const size_t scene : {1, 4}) {
    std::set<std::string> used(drawn[scene].techniques.begin(), drawn[scene].techniques.end());
    drawn[scene].techniques.assign(used.begin(), used.end());
  }
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(drawn[i], expected[i]) << "pass " << i;
  // Present ends the frame; every set was put back before the back buffer's pass.
  const std::vector<std::string> ends = play.drawn().texts({"EndScene", "Present"});
  EXPECT_EQ(ends.back(), "Present");
  EXPECT_EQ(play.drawn().count("Present"), 1u);
}

TEST_F(Frame, WithoutTheCharactersSwitchOnlyTheZMapDrawsTheHeroine) {
  ASSERT_TRUE(play.enterlevel(1));
  play.engine().characters = false;
  play.run(1);
  std::vector<Pass> drawn = passes();
  ASSERT_GE(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].techniques, std::vector<std::string>{"ZMapModelsTech"});
  // No skinned character in the G-buffer or the composite, the level's objects still there.
  for (const size_t scene : {1, 4}) {
    ASSERT_FALSE(drawn[scene].techniques.empty()) << "pass " << scene;
    for (const std::string& technique : drawn[scene].techniques)
      EXPECT_EQ(technique.find("Skin"), std::string::npos) << "pass " << scene << ": " << technique;
  }
  EXPECT_EQ(drawn[4].techniques.back(), "CompositeParticlesStencilTech");
  play.engine().characters = true;
}

// A technique never samples a texture that is bound as one of the targets it
// draws into: every texture parameter its programs read is checked against
// the targets at each of its draws.
TEST_F(Frame, NoTechniqueReadsATextureItDrawsInto) {
  std::ifstream file("data/effects.fxo", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EffectFileData data;
  std::string error;
  ASSERT_TRUE(decodeeffectfile(bytes, &data, &error)) << error;
  std::map<std::string, std::set<std::string>> reads;
  for (const EffectTechnique& t : data.techniques)
    for (const EffectPass& pass : t.passes)
      for (int program : {pass.vertexprogram, pass.fragmentprogram})
        for (const std::string& s : samplersof(data.programs[program].source)) reads[t.name].insert(s);
  ASSERT_FALSE(reads["AddBlurTexturesTech2"].empty());
  EXPECT_EQ(reads["HorBlurTechMRT"].count("diffuse_texture"), 0u);

  ASSERT_TRUE(play.enterlevel(1));
  play.run(2);
  std::map<std::string, std::string> parameters;
  std::vector<std::string> targets(4, "null");
  std::string technique;
  size_t draws = 0;
  for (const RecordedCall& call : play.drawn().calls) {
    std::istringstream words(call.text);
    std::string name, a, b;
    words >> name >> a >> b;
    if (name == "effect.SetTexture") parameters[a] = b;
    else if (name == "SetRenderTarget") targets[std::stoi(a)] = b.substr(0, b.find('.'));
    else if (name == "effect.SetTechnique") technique = a;
    else if ((name == "DrawPrimitiveUP" || name == "DrawIndexedPrimitive") && reads.count(technique)) {
      ++draws;
      for (const std::string& sampler : reads[technique]) {
        auto given = parameters.find(sampler);
        if (given == parameters.end() || given->second == "null") continue;
        EXPECT_EQ(std::count(targets.begin(), targets.end(), given->second), 0)
            << technique << " reads " << sampler << " (" << given->second << ") while drawing into it";
      }
    }
  }
  EXPECT_GT(draws, 15u);
}

// Each character is drawn in the passes of its technique, heroine first; the
// heroine's outline has the tuning's thickness, every minion's 0.018.
TEST_F(Frame, CharactersAreDrawnHeroineFirstAndMinionsGetAFixedOutline) {
  ASSERT_TRUE(play.enterlevel(1));
  play.world().tuning.borderthickness = 0.04f;
  // Two more minions beside the level's own.
  play.world().minions.push_back(new Minion(90));
  play.world().minions.push_back(new Minion(91));
  const size_t minions = play.world().minions.size();
  play.run(1);
  std::vector<std::string> composite;
  std::string technique, thickness;
  for (const RecordedCall& call : play.drawn().calls) {
    if (call.name() == "effect.SetTechnique") technique = call.text.substr(20);
    if (call.text.rfind("effect.SetFloat border_thickness ", 0) == 0) thickness = call.text.substr(33);
    if (call.name() == "effect.Begin" && technique.rfind("CompositeSkin", 0) == 0)
      composite.push_back(technique + (technique == "CompositeSkinBorderTech" ? " " + thickness : ""));
  }
  std::vector<std::string> expected(minions + 1, "CompositeSkinStencilTech");
  expected.push_back("CompositeSkinBorderTech 0.04");
  expected.insert(expected.end(), minions, "CompositeSkinBorderTech 0.018");
  EXPECT_EQ(composite, expected);
}

// The lights bar's display of light volumes: the selected light's volume at
// its place and size, in wireframe without culling or depth writes, which are
// put back afterwards.
TEST_F(Frame, TheSelectedLightsVolumeShowsInWireframe) {
  ASSERT_TRUE(play.enterlevel(1));
  play.engine().showlightvolumes = true;
  play.run(1);
  play.engine().showlightvolumes = false;
  const TLight& light = TLightManager::getinstance().lights.at(static_cast<size_t>(play.engine().selectedlight));
  std::vector<std::string> shown;
  std::vector<float> placed;
  bool incomposite = false;
  for (const RecordedCall& call : play.drawn().calls) {
    if (call.name() == "effect.SetTechnique") incomposite = call.text == "effect.SetTechnique CompositeParticlesStencilTech";
    if (call.name() == "EndScene") incomposite = false;
    if (!incomposite) continue;
    if (call.name() == "SetRenderState") shown.push_back(call.text.substr(15));
    if (call.text == "SetTransform WORLD") placed = call.floats;
    if (call.name() == "DrawIndexedPrimitive") {
      shown.push_back("draw");
      // Every light's volume is placed; only the selected one is drawn, where it is placed.
      ASSERT_EQ(placed.size(), 16u);
      EXPECT_FLOAT_EQ(placed[0], light.currentmaxradius);
      EXPECT_FLOAT_EQ(placed[13], light.position.y);
    }
  }
  const std::vector<std::string> wanted = {"FILLMODE WIREFRAME", "CULLMODE NONE", "ZWRITEENABLE FALSE", "draw",
                                           "ZWRITEENABLE TRUE", "CULLMODE CW", "FILLMODE SOLID"};
  EXPECT_TRUE(std::search(shown.begin(), shown.end(), wanted.begin(), wanted.end()) != shown.end())
      << ::testing::PrintToString(shown);
}

// Colours beyond [0, 1] clear to full or none: 1.2 is not its wrapped low byte.
TEST_F(Frame, OutOfRangeColoursClearToTheirNearestEnd) {
  ASSERT_TRUE(play.enterlevel(1));
  TRenderTuning& t = play.world().tuning;
  t.fogcolor = t.fogtarget = D3DXVECTOR3(1.2f, -0.5f, 0.5f);
  t.ambientcolor = t.ambienttarget = D3DXVECTOR3(1.2f, 1.2f, 1.2f);
  play.run(1);
  std::vector<Pass> drawn = passes();
  ASSERT_GE(drawn.size(), 6u);
  EXPECT_EQ(drawn[2].clears, std::vector<std::string>{"TARGET 0xffffffff 1 0"});
  EXPECT_EQ(drawn[4].clears, std::vector<std::string>{"TARGET 0x1ff007f 1 0"});
  EXPECT_EQ(drawn[5].clears, std::vector<std::string>{"TARGET 0xff007f 1 0"});
}

// "texture_size_x" and "texture_size_y" of the blur stages in order, and the
// per-pixel constants, for two windows.
TEST_F(Frame, TheFrameConstantsAndTheBlurSizesFollowTheWindow) {
  struct Case {
    int width, height;
    std::vector<int> sizes;  // x, y of stages 4 to 11
    std::vector<float> rcp, rcpopt;
  };
  const Case cases[] = {
      {1024, 768, {512, 384, 512, 384, 512, 384, 512, 384, 128, 96, 128, 96, 64, 48, 64, 48},
       {1 / 1024.f, 1 / 768.f}, {2 / 1024.f, 2 / 768.f, 0.5f / 1024, 0.5f / 768}},
      {1280, 720, {640, 360, 640, 360, 640, 360, 640, 360, 160, 90, 160, 90, 80, 45, 80, 45},
       {0.00078125f, 0.0013888889f}, {0.0015625f, 0.0027777778f, 0.000390625f, 0.00069444446f}},
      // Halves, eighths and sixteenths round toward zero.
      {1366, 768, {683, 384, 683, 384, 683, 384, 683, 384, 170, 96, 170, 96, 85, 48, 85, 48},
       {1 / 1366.f, 1 / 768.f}, {2 / 1366.f, 2 / 768.f, 0.5f / 1366, 0.5f / 768}},
  };
  for (const Case& c : cases) {
    gameparams.width = c.width;
    gameparams.height = c.height;
    ASSERT_TRUE(play.enterlevel(1));
    play.run(1);
    std::vector<int> sizes;
    for (const std::string& t : play.drawn().texts({"effect.SetInt"})) {
      std::istringstream words(t);
      std::string call, name;
      int value = 0;
      words >> call >> name >> value;
      if (name == "texture_size_x" || name == "texture_size_y") sizes.push_back(value);
    }
    EXPECT_EQ(sizes, c.sizes) << c.width << " x " << c.height;
    for (const char* name : {"rcpFrame", "rcpFrameOpt"}) {
      const std::vector<float>& wanted = std::string(name) == "rcpFrame" ? c.rcp : c.rcpopt;
      bool seen = false;
      for (const RecordedCall& call : play.drawn().calls)
        if (call.text.rfind(std::string("effect.SetFloatArray ") + name + " ", 0) == 0) {
          seen = true;
          ASSERT_EQ(call.floats.size(), wanted.size()) << name;
          for (size_t i = 0; i < wanted.size(); ++i) EXPECT_FLOAT_EQ(call.floats[i], wanted[i]) << name << " " << i;
        }
      EXPECT_TRUE(seen) << name;
    }
    // The sets of the post-processing chain at the window's size.
    GSEngine& e = play.engine();
    EXPECT_EQ(e.eighthlayersA.width, c.width / 8);
    EXPECT_EQ(e.sixteenthB.height, c.height / 16);
    EXPECT_EQ(e.finalimage.width, c.width);
    EXPECT_EQ(e.deferred.gbuffer.height, c.height);
    EXPECT_EQ(e.zmap.width, 512);
    ASSERT_TRUE(play.leavetomenus());
  }
}

// Eleven stages of the chain and the anti-aliasing each draw one
// colour-corrected quad, and each quad moves the fade on once; so does each
// of the HUD's images, four while the gauges show.
TEST_F(Frame, AFrameAdvancesTheLuminosityFadeTwelveTimes) {
  ASSERT_TRUE(play.enterlevel(1));
  // Past the level's start, which fades in from black.
  play.run(2);
  screenluminosity = -1;
  screenluminositytarget = 0;
  play.engine().hud = false;
  play.run(1);
  play.engine().hud = true;
  EXPECT_NEAR(screenluminosity, -1 + 12 * 0.06f * play.options.frametime, 1e-6);
  screenluminosity = -1;
  play.run(1);
  EXPECT_NEAR(screenluminosity, -1 + 16 * 0.06f * play.options.frametime, 1e-6);
}

// Lights that are disabled, out of view or without a volume draw nothing and
// bind nothing; the first light drawn binds the stream of the shared volume,
// the others only draw.
TEST_F(Frame, SkippedLightsLeaveTheSharedVolumeStreamToTheFirstLightDrawn) {
  ASSERT_TRUE(play.enterlevel(1));
  auto& lights = TLightManager::getinstance().lights;
  ASSERT_FALSE(lights.empty());
  ASSERT_NE(lights[0].volumemesh, nullptr);
  TLight lit = lights[0];
  lit.update(0, 1);
  auto at = [&](float x, float y, float z, float radius) {
    TLight l = lit;
    l.position = l.baseposition = D3DXVECTOR3(x, y, z);
    l.maxradius = l.currentmaxradius = radius;
    l.minradius = 1;
    // Still, so that the frame draws it as placed.
    l.vibrationfactor = l.sizesinamplitude = 0;
    l.movesinamplitude = D3DXVECTOR3(0, 0, 0);
    return l;
  };
  TLight disabled = at(0, 1, 0, 11), away = at(0, -500, 0, 11), nomesh = at(0, 1, 0, 12);
  disabled.enabled = false;
  nomesh.volumemesh = nullptr;
  lights = {disabled, away, nomesh, at(0, 1, 0, 13), at(1, 1, 0, 14)};
  play.run(1);

  std::vector<std::string> calls;
  bool inlights = false;
  for (const RecordedCall& call : play.drawn().calls) {
    if (call.text == "effect.SetTechnique DorvoTech") inlights = true;
    else if (call.name() == "effect.SetTechnique") inlights = false;
    if (!inlights) continue;
    if (call.name() == "SetStreamSource") calls.push_back("stream");
    if (call.name() == "DrawIndexedPrimitive") calls.push_back("draw");
    if (call.text.rfind("effect.SetFloat light_max_radius", 0) == 0) calls.push_back(call.text.substr(33));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"13", "stream", "draw", "14", "draw"}));

  // A level without lights leaves the light target as it was cleared.
  lights.clear();
  play.run(1);
  size_t draws = 0;
  inlights = false;
  for (const RecordedCall& call : play.drawn().calls) {
    if (call.name() == "effect.SetTechnique") inlights = call.text == "effect.SetTechnique DorvoTech";
    if (inlights && call.name() == "DrawIndexedPrimitive") ++draws;
  }
  EXPECT_EQ(draws, 0u);
}

}  // namespace
