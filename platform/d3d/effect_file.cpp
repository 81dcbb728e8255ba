/*
 * Converts effect data to and from a binary file image, and completes a stored program's source
 * into GLSL text ready to compile. The encoder and decoder mirror each other: a magic, a version,
 * then samplers, programs and techniques, built from 32-bit words, length-prefixed strings and
 * counted lists. Programs precede techniques because passes name them by index and the decoder
 * checks each index as it reads it. Any change of layout must be made on both sides.
 */
#include "platform/d3d/effect_file.h"

#include <cstring>

namespace {

const char magic[4] = {'M', 'V', 'F', 'X'};
// The decoder accepts this number alone, so a changed layout needs a new number, and files with
// the old one are then refused.
constexpr uint32_t version = 1;

class Writer {
 public:
  // Lowest byte first whatever the host's own order: 0x01020304 is stored as 04 03 02 01.
  void word(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // The length takes the place of a terminating zero: "ab" takes 4 + 2 = 6 bytes.
  void text(const std::string& s) {
    word(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  template <typename State>
  void states(const std::vector<std::pair<State, DWORD>>& list) {
    word(static_cast<uint32_t>(list.size()));
    for (const auto& [state, value] : list) {
      word(state);
      word(value);
    }
  }
  std::vector<uint8_t> bytes;
};

// Walks the bytes by one position that never passes their end, so the size less the position
// cannot wrap. It keeps a reference, so the bytes must outlive it.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
  bool word(uint32_t* v) {
    if (bytes.size() - at < 4) return fail("the file ends early");
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    at += 4;
    return true;
  }
  bool text(std::string* s) {
    uint32_t n;
    if (!word(&n)) return false;
    if (bytes.size() - at < n) return fail("the file ends early");
    s->assign(reinterpret_cast<const char*>(bytes.data() + at), n);
    at += n;
    return true;
  }
  // A count of records that each take at least `least` bytes: bounds the
  // allocations a damaged count could ask for.
  bool count(uint32_t* n, size_t least) {
    if (!word(n)) return false;
    // With 40 bytes left and records of at least 8, a count above 5 is refused.
    if (*n > (bytes.size() - at) / least) return fail("a count is larger than the file");
    return true;
  }
  bool fail(const std::string& why) {
    // The first reason is kept, as it lies nearest the cause. Returning false lets callers fail
    // and leave in one statement.
    if (error.empty()) error = why;
    return false;
  }
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  std::string error;
};

// (state, value) pairs of states numbered 1 to end - 1.
template <typename State>
bool readstates(Reader& r, State end, const char* what, std::vector<std::pair<State, DWORD>>* out) {
  uint32_t n;
  if (!r.count(&n, 8)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t state, value;
    if (!r.word(&state) || !r.word(&value)) return false;
    // Checked before the cast, so no number outside the enumeration's range reaches the device's
    // state calls.
    if (state == 0 || state >= end) return r.fail(std::string(what) + std::to_string(state));
    out->emplace_back(static_cast<State>(state), value);
  }
  return true;
}

// Makes sure that a pass's index lies within the programs already read and that the program is of
// the right stage. A stored word of 0xFFFFFFFF arrives as -1 and is refused.
bool checkprogram(Reader& r, const EffectFileData& data, int index, EffectStage stage,
                  const std::string& where) {
  if (index < 0 || index >= static_cast<int>(data.programs.size()))
    return r.fail(where + " names a program that the file does not hold");
  if (data.programs[index].stage != stage)
    return r.fail(where + (stage == EffectStage::Vertex ? " has a fragment program as its vertex program"
                                                        : " has a vertex program as its fragment program"));
  return true;
}

// Stops at the first error and may leave data partly filled; decodeeffectfile empties it then.
bool readall(Reader& r, EffectFileData* data) {
  if (r.bytes.size() < 8 || std::memcmp(r.bytes.data(), magic, 4) != 0)
    return r.fail("not an effect file of ours");
  r.at = 4;
  uint32_t v;
  if (!r.word(&v)) return false;
  if (v != version) return r.fail("effect file version " + std::to_string(v) + ", expected " + std::to_string(version));

  uint32_t n;
  // The smallest sampler is an empty name and an empty state list: two words, 8 bytes.
  if (!r.count(&n, 8)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    EffectSampler sampler;
    if (!r.text(&sampler.name) || !readstates(r, D3DSAMP_COUNT_, "a sampler sets an unknown state ", &sampler.states))
      return false;
    data->samplers.push_back(std::move(sampler));
  }

  // At least 12 bytes: the name's length, the stage and the source's length.
  if (!r.count(&n, 12)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    EffectProgram program;
    uint32_t stage;
    if (!r.text(&program.name) || !r.word(&stage) || !r.text(&program.source)) return false;
    if (stage > 1) return r.fail("program \"" + program.name + "\" has an unknown stage");
    program.stage = static_cast<EffectStage>(stage);
    data->programs.push_back(std::move(program));
  }

  if (!r.count(&n, 8)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    EffectTechnique technique;
    uint32_t passes;
    // A pass takes at least 16 bytes: its name's length, two program indexes and a state count.
    if (!r.text(&technique.name) || !r.count(&passes, 16)) return false;
    for (uint32_t p = 0; p < passes; ++p) {
      EffectPass pass;
      uint32_t vs, fs;
      if (!r.text(&pass.name) || !r.word(&vs) || !r.word(&fs) ||
          !readstates(r, D3DRS_COUNT_, "a pass sets an unknown render state ", &pass.states))
        return false;
      pass.vertexprogram = static_cast<int32_t>(vs);
      pass.fragmentprogram = static_cast<int32_t>(fs);
      std::string where = "technique \"" + technique.name + "\" pass " + std::to_string(p);
      if (!checkprogram(r, *data, pass.vertexprogram, EffectStage::Vertex, where) ||
          !checkprogram(r, *data, pass.fragmentprogram, EffectStage::Fragment, where))
        return false;
      technique.passes.push_back(std::move(pass));
    }
    data->techniques.push_back(std::move(technique));
  }
  // Leftover bytes mean that the counts do not describe this file, so it is refused even though
  // each record was readable.
  if (r.at != r.bytes.size()) return r.fail("unexpected bytes after the last technique");
  return true;
}

}  // namespace

// Writes the data without checking it; a bad program index or state number is found only on
// decoding.
std::vector<uint8_t> encodeeffectfile(const EffectFileData& data) {
  Writer w;
  w.bytes.insert(w.bytes.end(), magic, magic + 4);
  w.word(version);
  w.word(static_cast<uint32_t>(data.samplers.size()));
  for (const EffectSampler& sampler : data.samplers) {
    w.text(sampler.name);
    w.states(sampler.states);
  }
  w.word(static_cast<uint32_t>(data.programs.size()));
  for (const EffectProgram& program : data.programs) {
    w.text(program.name);
    w.word(static_cast<uint32_t>(program.stage));
    w.text(program.source);
  }
  w.word(static_cast<uint32_t>(data.techniques.size()));
  for (const EffectTechnique& technique : data.techniques) {
    w.text(technique.name);
    w.word(static_cast<uint32_t>(technique.passes.size()));
    for (const EffectPass& pass : technique.passes) {
      w.text(pass.name);
      w.word(static_cast<uint32_t>(pass.vertexprogram));
      w.word(static_cast<uint32_t>(pass.fragmentprogram));
      w.states(pass.states);
    }
  }
  return w.bytes;
}

// The result is emptied at the start and again on failure, so the caller gets a whole effect or an
// empty one. The error text is written only on failure.
bool decodeeffectfile(const std::vector<uint8_t>& bytes, EffectFileData* data, std::string* error) {
  *data = EffectFileData{};
  Reader r(bytes);
  if (readall(r, data)) return true;
  if (error) *error = r.error;
  *data = EffectFileData{};
  return false;
}

// The version line must come first, then declarations, then the source. Where a wrapper is needed,
// a macro renames the source's main to effect_main, and a main added at the end calls it.
std::string effectprogramtext(const EffectProgram& program) {
  std::string text = "#version 450 core\n";
  std::string source = program.source;
  // A fragment program's gl_FragCoord counts rows from the image's top in
  // every target: the window's rows run from its bottom, so the y the program
  // reads is d3d_fragrows.x + d3d_fragrows.y * y, which the device sets.
  const std::string fragcoord = "gl_FragCoord";
  const bool readsfragcoord = program.stage == EffectStage::Fragment && source.find(fragcoord) != std::string::npos;
  if (readsfragcoord) {
    // The new name does not contain the one searched for, so the loop ends. Only the local copy of
    // the source changes.
    for (size_t at = source.find(fragcoord); at != std::string::npos; at = source.find(fragcoord, at))
      source.replace(at, fragcoord.size(), "d3d_fragcoord");
    text +=
        "uniform vec2 d3d_fragrows;\n"
        "vec4 d3d_fragcoord;\n"
        "#define main effect_main\n";
  }
  if (program.stage == EffectStage::Vertex) {
    text +=
        "layout(location = 0) in vec4 in_position;\n"
        "layout(location = 1) in vec3 in_normal;\n"
        "layout(location = 2) in vec4 in_diffuse;\n"
        "layout(location = 3) in vec4 in_specular;\n";
    // Texture coordinates take locations 4 to 11, after the four inputs above; the vertex
    // attributes must be bound to the same numbers.
    for (int i = 0; i < 8; ++i)
      text += "layout(location = " + std::to_string(4 + i) + ") in vec4 in_texcoord" + std::to_string(i) + ";\n";
    text +=
        "uniform vec2 d3d_halfpixel;\n"
        "#define main effect_main\n";
  }
  // Restarts the line count, so compiler messages give lines of the program's own source.
  text += "#line 1\n";
  text += source;
  // The macro is removed first, or this main would be renamed too. With d3d_fragrows at (480, -1),
  // a y of 0.5 is read as 479.5.
  if (readsfragcoord)
    text +=
        "\n#undef main\n"
        "void main()\n"
        "{\n"
        "  d3d_fragcoord = vec4(gl_FragCoord.x, d3d_fragrows.x + d3d_fragrows.y * gl_FragCoord.y, gl_FragCoord.zw);\n"
        "  effect_main();\n"
        "}\n";
  // The flip comes before the shift, so the half pixel keeps its sign. It is multiplied by w
  // because the later division by w would otherwise shrink it with depth.
  if (program.stage == EffectStage::Vertex) {
    // Direct3D's rows run down from the top and its pixel centres sit half a
    // pixel from ours: flip y so that row 0 of every target is the image's
    // top row, and move by the half pixel that the game's quads take off.
    text +=
        "\n#undef main\n"
        "void main()\n"
        "{\n"
        "  effect_main();\n"
        "  gl_Position.y = -gl_Position.y;\n"
        "  gl_Position.xy += d3d_halfpixel * gl_Position.w;\n"
        "}\n";
  }
  return text;
}
