// Our effect file: what is written reads back as it was, and a damaged file
// is refused with a reason, never read past its end.
#include <gtest/gtest.h>

#include "platform/d3d/effect_file.h"

namespace {

// Passes refer to programs by their index in this list, so the order here matters to the tests
// below: 0 is the vertex program, 1 and 2 are fragment programs. A program put in front would
// shift the numbers used in the passes and in the damage cases.
EffectFileData sample() {
  EffectFileData data;
  data.samplers.push_back(EffectSampler{"diffuse_texture", {{D3DSAMP_MINFILTER, D3DTEXF_LINEAR}, {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}}});
  data.programs.push_back(EffectProgram{"quad.vert", EffectStage::Vertex, "void main() { gl_Position = in_position; }\n"});
  data.programs.push_back(EffectProgram{"a.frag", EffectStage::Fragment, "out vec4 c; void main() { c = vec4(1.0); }\n"});
  data.programs.push_back(EffectProgram{"b.frag", EffectStage::Fragment, "out vec4 c; void main() { c = vec4(0.0); }\n"});
  EffectTechnique two{"TwoPasses", {}};
  two.passes.push_back(EffectPass{"P0", 0, 1, {{D3DRS_ZENABLE, D3DZB_FALSE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}}});
  // Shares vertex program 0 with P0 and sets no states, so a shared index and an empty state list
  // must both survive the trip.
  two.passes.push_back(EffectPass{"P1", 0, 2, {}});
  data.techniques.push_back(two);
  data.techniques.push_back(EffectTechnique{"Plain", {EffectPass{"P0", 0, 1, {}}}});
  return data;
}

}  // namespace

TEST(EffectFile, ReadsBackAsItWasWritten) {
  EffectFileData written = sample(), read;
  std::string error;
  // Stops the test on failure, because the checks after it index into what was read.
  ASSERT_TRUE(decodeeffectfile(encodeeffectfile(written), &read, &error)) << error;
  ASSERT_EQ(read.samplers.size(), 1u);
  EXPECT_EQ(read.samplers[0].name, "diffuse_texture");
  EXPECT_EQ(read.samplers[0].states, written.samplers[0].states);
  ASSERT_EQ(read.programs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.programs[i].name, written.programs[i].name);
    EXPECT_EQ(read.programs[i].stage, written.programs[i].stage);
    EXPECT_EQ(read.programs[i].source, written.programs[i].source);
  }
  ASSERT_EQ(read.techniques.size(), 2u);
  EXPECT_EQ(read.techniques[0].name, "TwoPasses");
  ASSERT_EQ(read.techniques[0].passes.size(), 2u);
  EXPECT_EQ(read.techniques[0].passes[0].states, written.techniques[0].passes[0].states);
  // P0 uses 1 and P1 uses 2; a reader that gave both passes the same program would fail here.
  EXPECT_EQ(read.techniques[0].passes[1].fragmentprogram, 2);
  EXPECT_EQ(read.techniques[1].name, "Plain");
}

TEST(EffectFile, EveryShortenedFileIsRefused) {
  std::vector<uint8_t> bytes = encodeeffectfile(sample());
  // Runs from the empty file to one byte short. The full length is left out because it is valid.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EffectFileData read;
    std::string error;
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(decodeeffectfile(part, &read, &error)) << n << " bytes";
    EXPECT_FALSE(error.empty()) << n << " bytes";
    EXPECT_TRUE(read.techniques.empty()) << "nothing half-read is kept";
  }
}

TEST(EffectFile, PassesMustNameProgramsOfTheirStageAndKnownStates) {
  // The lambdas capture nothing, so they convert to the plain function pointer. The reason is a
  // part of the message, which ties a refusal to its own cause.
  struct Case {
    const char* name;
    void (*damage)(EffectFileData*);
    const char* reason;
  };
  // With three programs, index 7 names none, while index 1 exists but is a fragment program.
  const Case cases[] = {
      {"missing program", [](EffectFileData* d) { d->techniques[0].passes[0].fragmentprogram = 7; }, "does not hold"},
      {"stages swapped", [](EffectFileData* d) { d->techniques[0].passes[0].vertexprogram = 1; }, "fragment program as its vertex"},
      {"unknown state", [](EffectFileData* d) { d->techniques[0].passes[0].states.push_back({D3DRS_COUNT_, 1}); }, "unknown render state"},
      {"unknown sampler state", [](EffectFileData* d) { d->samplers[0].states.push_back({D3DSAMP_COUNT_, 1}); }, "unknown state"},
  };
  for (const Case& c : cases) {
    EffectFileData data = sample(), read;
    c.damage(&data);
    std::string error;
    // The damage goes through the encoder, so it must write the bad value as it stands and leave
    // the refusal to the decoder.
    EXPECT_FALSE(decodeeffectfile(encodeeffectfile(data), &read, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // A count that promises more than the file holds is refused before anything is made for it.
  std::vector<uint8_t> bytes = encodeeffectfile(sample());
  // Lowest byte first this is 0x7fffffff, the largest positive signed 32-bit number, so a test for
  // a negative count would not catch it.
  bytes[8] = 0xff, bytes[9] = 0xff, bytes[10] = 0xff, bytes[11] = 0x7f;
  EffectFileData read;
  std::string error;
  EXPECT_FALSE(decodeeffectfile(bytes, &read, &error));
  EXPECT_NE(error.find("larger than the file"), std::string::npos) << error;
}

TEST(EffectFile, VertexProgramsGetTheLayersInputsAndPositionRule) {
  std::string vertex = effectprogramtext(EffectProgram{"v", EffectStage::Vertex, "void main() {}"});
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the version line.
  EXPECT_EQ(vertex.rfind("#version 450 core\n", 0), 0u);
  EXPECT_NE(vertex.find("layout(location = 4) in vec4 in_texcoord0;"), std::string::npos);
  EXPECT_NE(vertex.find("#line 1\nvoid main() {}"), std::string::npos) << "the source's lines count from 1";
  EXPECT_NE(vertex.find("gl_Position.y = -gl_Position.y;"), std::string::npos);
  std::string fragment = effectprogramtext(EffectProgram{"f", EffectStage::Fragment, "void main() {}"});
  // Compares the whole text: a fragment program gets no inputs and no flip of y.
  EXPECT_EQ(fragment, "#version 450 core\n#line 1\nvoid main() {}");
}
