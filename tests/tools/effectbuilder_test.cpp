// The data builder's effect step: technique files and GLSL sources to our
// effect file, refused with a reason when a program does not build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/effectbuilder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder that already holds a vertex program, a fragment program and the file it
// includes. The test adds its technique file as screen.fx before it calls the builder.
class EffectSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep apart tests that run at the same time in separate
    // processes. Removing the folder first clears what a run that ended before TearDown may have
    // left.
    folder = fs::temp_directory_path() / ("mossvale_effect_sources_" + std::to_string(getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // in_position and in_texcoord0 are used here without a declaration, so the builder has to
    // supply both ahead of the source.
    file("quad.vert", "out vec2 uv;\nvoid main()\n{\n  gl_Position = in_position;\n  uv = in_texcoord0.xy;\n}\n");
    file("shade.glsl", "vec4 shade(vec2 uv) { return vec4(uv, 0.0, 1.0) * AMOUNT; }\n");
    file("plain.frag", "#include \"shade.glsl\"\nin vec2 uv;\nout vec4 color;\nvoid main() { color = shade(uv); }\n");
  }
  void TearDown() override { fs::remove_all(folder); }
  void file(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  fs::path folder;
};

// Three passes over the same two files: Plain and the first pass of Twice define AMOUNT as 0.5,
// the last pass as 1.0. That gives six uses of a program but only four different texts.
const char* const techniques = R"(# two techniques
sampler diffuse_texture MINFILTER=LINEAR ADDRESSU=CLAMP

technique Plain
  pass P0
    vertex quad.vert
    fragment plain.frag
    define AMOUNT 0.5
    state ZENABLE FALSE
    state SRCBLEND SRCALPHA

technique Twice
  pass
    vertex quad.vert
    fragment plain.frag
    define AMOUNT 0.5
  pass
    vertex quad.vert
    fragment plain.frag
    define AMOUNT 1.0
)";

}  // namespace

TEST_F(EffectSources, TechniqueFilesBecomeTechniquesWithTheirStatesAndPrograms) {
  file("screen.fx", techniques);
  EffectFileData data;
  std::string errors;
  ASSERT_TRUE(databuilder::readeffectsources(folder.string(), &data, &errors)) << errors;
  ASSERT_EQ(data.techniques.size(), 2u);
  const EffectTechnique& plain = data.techniques[0];
  EXPECT_EQ(plain.name, "Plain");
  ASSERT_EQ(plain.passes.size(), 1u);
  // The pairs are compared in order, so the states must keep the order of the file, with each word
  // turned into its Direct3D value.
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states = {{D3DRS_ZENABLE, D3DZB_FALSE},
                                                              {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}};
  EXPECT_EQ(plain.passes[0].states, states);
  ASSERT_EQ(data.techniques[1].passes.size(), 2u);
  EXPECT_EQ(data.techniques[1].passes[0].fragmentprogram, plain.passes[0].fragmentprogram) << "the same text is one program";
  EXPECT_NE(data.techniques[1].passes[1].fragmentprogram, plain.passes[0].fragmentprogram) << "another define, another program";
  // quad.vert never mentions AMOUNT, yet it counts twice, because the define is part of a
  // program's text: 2 vertex and 2 fragment programs make 4.
  EXPECT_EQ(data.programs.size(), 4u) << "two defines: two of each program";
  const EffectProgram& fragment = data.programs[plain.passes[0].fragmentprogram];
  EXPECT_EQ(fragment.stage, EffectStage::Fragment);
  EXPECT_NE(fragment.source.find("#define AMOUNT 0.5\n#line 1 0\n"), std::string::npos) << fragment.source;
  EXPECT_NE(fragment.source.find("#line 1 1\nvec4 shade"), std::string::npos) << "the include, as source 1";
  EXPECT_NE(fragment.source.find("#line 2 0\nin vec2 uv;"), std::string::npos) << "back in the file at its next line";
  ASSERT_EQ(data.samplers.size(), 1u);
  EXPECT_EQ(data.samplers[0].states.size(), 2u);
}

TEST_F(EffectSources, MistakesInTechniqueFilesAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The bad state is the fifth line of the first two texts, after technique, pass, vertex and
  // fragment, hence screen.fx:5. readeffectsources is given no validator, so these faults have to
  // come from the reading alone.
  const Case cases[] = {
      {"technique A\n  pass\n    vertex quad.vert\n    fragment plain.frag\n    state ZENABLE MAYBE\n", "screen.fx:5"},
      {"technique A\n  pass\n    vertex quad.vert\n    fragment plain.frag\n    state NOSUCHSTATE 1\n", "screen.fx:5"},
      {"technique A\n  pass\n    vertex quad.vert\n", "no fragment program"},
      {"technique A\n", "has no pass"},
      {"pass\n", "outside a technique"},
      {"technique A\n  pass\n    vertex missing.vert\n    fragment plain.frag\n", "missing.vert: the file cannot be read"},
      {"technique A\n  pass\n    vertex quad.vert\n    fragment plain.frag\ntechnique A\n  pass\n    vertex quad.vert\n    fragment plain.frag\n",
       "defined twice"},
      {"sampler s MINFILTER=SHARP\n", "not a sampler state"},
      {"colour red\n", "unknown word"},
  };
  for (const Case& c : cases) {
    file("screen.fx", c.text);
    EffectFileData data;
    std::string errors;
    EXPECT_FALSE(databuilder::readeffectsources(folder.string(), &data, &errors)) << c.text;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << c.text << "\n" << errors;
  }
}

TEST_F(EffectSources, AProgramThatDoesNotCompileFailsTheStepWithTheValidatorsText) {
  file("screen.fx", "technique A\n  pass\n    vertex quad.vert\n    fragment broken.frag\n");
  file("broken.frag", "out vec4 color;\nvoid main()\n{\n  color = vec4(missingname);\n}\n");
  const std::string output = "effects.fxo";
  databuilder::COutputs out;
  std::string errors;
  EXPECT_FALSE(databuilder::buildeffects(folder.string(), output, MOSSVALE_GLSLANG, &out, &errors));
  EXPECT_NE(errors.find("broken.frag"), std::string::npos) << errors;
  EXPECT_NE(errors.find("missingname"), std::string::npos) << errors;
  EXPECT_NE(errors.find(":4"), std::string::npos) << "the line in the source: " << errors;
  EXPECT_FALSE(out.has(output)) << "no effect file is made";

  // Programs that do not fit together fail too.
  file("screen.fx", "technique A\n  pass\n    vertex quad.vert\n    fragment wants.frag\n");
  // uv is the only output that quad.vert declares, so nothing feeds normalfromvertex. The fragment
  // program compiles by itself, and the fault shows only when the two programs of the pass are
  // linked.
  file("wants.frag", "in vec3 normalfromvertex;\nout vec4 color;\nvoid main() { color = vec4(normalfromvertex, 1.0); }\n");
  errors.clear();
  EXPECT_FALSE(databuilder::buildeffects(folder.string(), output, MOSSVALE_GLSLANG, &out, &errors));
  EXPECT_NE(errors.find("normalfromvertex"), std::string::npos) << errors;

  // screen.fx still names wants.frag, so this build would fail with a working validator too. Only
  // the text tells the reasons apart, so the last build's text must be gone.
  errors.clear();
  EXPECT_FALSE(databuilder::buildeffects(folder.string(), output, "/no/such/glslangValidator", &out, &errors));
  EXPECT_NE(errors.find("glslang-tools"), std::string::npos) << errors;
}

TEST_F(EffectSources, GoodSourcesMakeAnEffectFileThatReadsBack) {
  file("screen.fx", techniques);
  databuilder::COutputs out;
  std::string errors;
  ASSERT_TRUE(databuilder::buildeffects(folder.string(), "effects.fxo", MOSSVALE_GLSLANG, &out, &errors)) << errors;
  ASSERT_TRUE(out.has("effects.fxo"));
  // The built file is held in memory under its output name, so its bytes can be decoded directly.
  const std::string& written = out.files["effects.fxo"].bytes;
  std::vector<uint8_t> bytes(written.begin(), written.end());
  EffectFileData data;
  std::string error;
  ASSERT_TRUE(decodeeffectfile(bytes, &data, &error)) << error;
  EXPECT_EQ(data.techniques.size(), 2u);
}

// The game binds each texture a pass reads to a unit of its own, and a pass
// has 16: a pass that reads more fails the step; samplers a program declares
// but never reads do not count.
TEST_F(EffectSources, APassThatReadsMoreTexturesThanAPassHasUnitsFailsTheStep) {
  // Makes a fragment program that declares the samplers t0 to t(declared - 1) and samples the
  // first `read` of them. read must not exceed declared, or the text would use a name it does not
  // declare.
  auto fragment = [](int declared, int read) {
    std::string text = "in vec2 uv;\nout vec4 color;\n";
    for (int i = 0; i < declared; ++i) text += "uniform sampler2D t" + std::to_string(i) + ";\n";
    text += "void main()\n{\n  color = vec4(0.0);\n";
    for (int i = 0; i < read; ++i) text += "  color += texture(t" + std::to_string(i) + ", uv);\n";
    return text + "}\n";
  };
  // 17 declared and 16 read is exactly at the limit: it would fail if declared samplers counted.
  file("fits.frag", fragment(17, 16));
  file("crowded.frag", fragment(17, 17));
  file("screen.fx", "technique Fits\n  pass\n    vertex quad.vert\n    fragment fits.frag\n");
  databuilder::COutputs out;
  std::string errors;
  EXPECT_TRUE(databuilder::buildeffects(folder.string(), "effects.fxo", MOSSVALE_GLSLANG, &out, &errors)) << errors;

  // The message counts passes from 0: the first pass of Crowded fits, and the second, which reads
  // 17, is pass 1.
  file("screen.fx", "technique Fits\n  pass\n    vertex quad.vert\n    fragment fits.frag\n"
                    "technique Crowded\n  pass\n    vertex quad.vert\n    fragment fits.frag\n"
                    "  pass\n    vertex quad.vert\n    fragment crowded.frag\n");
  // A new COutputs, because out already holds the effects.fxo of the first build and has() would
  // find that one.
  databuilder::COutputs crowded;
  errors.clear();
  EXPECT_FALSE(databuilder::buildeffects(folder.string(), "effects.fxo", MOSSVALE_GLSLANG, &crowded, &errors));
  EXPECT_NE(errors.find("technique \"Crowded\" pass 1 reads 17 textures, more than the 16 texture units a pass has"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("Fits"), std::string::npos) << errors;
  EXPECT_FALSE(crowded.has("effects.fxo"));
}
