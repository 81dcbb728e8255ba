/*
 * Builds the shader programs of an effect and feeds them while its passes are drawn. Building
 * compiles each shader the passes name, links one program for each distinct pair of vertex and
 * fragment shaders, gathers the uniform names and then gives the samplers their texture units.
 * Binding a pass looks its pair up and hands the program to the device, which uses it from then
 * on. Committing copies parameter values into the bound program and sets its textures, so it must
 * follow the binding and does nothing without one.
 */
#include "platform/gl/gl_effect.h"

#include <algorithm>

namespace {

const char* stagename(EffectStage stage) { return stage == EffectStage::Vertex ? "vertex" : "fragment"; }

// The scalars in one element of a uniform of this type. Zero marks a type that commitparameters
// leaves alone.
int components(GLenum type) {
  switch (type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL: return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2: return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3: return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_BOOL_VEC4: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    default: return 0;
  }
}

// Booleans count as integers here because OpenGL accepts them through the same integer calls.
bool isinteger(GLenum type) {
  switch (type) {
    case GL_INT:
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
    case GL_BOOL:
    case GL_BOOL_VEC2:
    case GL_BOOL_VEC3:
    case GL_BOOL_VEC4: return true;
    default: return false;
  }
}

}  // namespace

// On failure the half-built effect is released and the caller's pointer is not written; only
// errors tells what went wrong.
HRESULT GLEffect::create(GLDevice* device, const EffectFileData& data, ID3DXEffect** effect, std::string* errors) {
  auto* made = new GLEffect(device, data);
  if (!made->build(errors)) {
    made->Release();
    return E_FAIL;
  }
  *effect = made;
  return D3D_OK;
}

GLEffect::~GLEffect() {
  if (!device()) return;
  // The device may hold a pointer into programs, so it is taken back before the vector goes. This
  // needs no context and is done even when the window is gone and nothing can be deleted.
  gldevice()->useprogram(nullptr);
  if (!gldevice()->makecurrent()) return;
  for (GLProgram& p : programs) glDeleteProgram(p.name);
  gldevice()->programsdeleted();
}

GLDevice* GLEffect::gldevice() const { return static_cast<GLDevice*>(device()); }

// Failures are gathered instead of ending the loop, so one attempt reports the broken shaders and
// pairs together. Any message at all makes the whole build fail.
bool GLEffect::build(std::string* errors) {
  std::string messages;
  std::vector<GLuint> shaders(data.programs.size(), 0);
  std::vector<bool> failed(data.programs.size(), false);
  // Compiles a shader when a pass first asks for it. The failed flag keeps a broken one that
  // several passes share from being compiled and reported again.
  auto shaderof = [&](int index) -> GLuint {
    if (shaders[index] || failed[index]) return shaders[index];
    const EffectProgram& program = data.programs[index];
    std::string log;
    GLenum stage = program.stage == EffectStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
    if (!compileshader(stage, effectprogramtext(program), &shaders[index], &log)) {
      failed[index] = true;
      messages += std::string(stagename(program.stage)) + " program \"" + program.name + "\" does not compile:\n" + log;
      if (messages.back() != '\n') messages += '\n';
    }
    return shaders[index];
  };

  for (const EffectTechnique& technique : data.techniques)
    for (size_t p = 0; p < technique.passes.size(); ++p) {
      const EffectPass& pass = technique.passes[p];
      // Passes with the same pair share one program and its uniform values. Passes (0, 1), (2, 1)
      // and (0, 1) compile three shaders but link two programs, at indices 0 and 1.
      auto key = std::make_pair(pass.vertexprogram, pass.fragmentprogram);
      if (linked.count(key)) continue;
      GLuint vs = shaderof(pass.vertexprogram), fs = shaderof(pass.fragmentprogram);
      if (!vs || !fs) continue;
      GLProgram program;
      std::string log;
      if (!linkprogram(vs, fs, &program, &log)) {
        messages += "technique \"" + technique.name + "\" pass " + std::to_string(p) + " does not link (\"" +
                    data.programs[pass.vertexprogram].name + "\" with \"" + data.programs[pass.fragmentprogram].name +
                    "\"):\n" + log;
        if (messages.back() != '\n') messages += '\n';
        continue;
      }
      // The index is kept, not a pointer, because push_back may move the programs. Pointers to
      // them are taken only after the build, when the vector no longer grows.
      linked[key] = programs.size();
      programs.push_back(std::move(program));
    }
  // Linked programs no longer need the shader objects, and going before the message check frees
  // them after a failed build too.
  for (GLuint s : shaders)
    if (s) glDeleteShader(s);
  if (!messages.empty()) {
    *errors = messages;
    return false;
  }

  for (GLProgram& program : programs)
    for (const GLUniform& u : program.uniforms) names.insert(u.name);
  return assignunits(errors);
}

bool GLEffect::assignunits(std::string* errors) {
  // Each program numbers its own samplers, so the effect as a whole may read
  // any number of textures; only one pass is bound to the units at a time.
  std::vector<bool> done(programs.size(), false);
  for (const EffectTechnique& technique : data.techniques)
    for (size_t p = 0; p < technique.passes.size(); ++p) {
      const EffectPass& pass = technique.passes[p];
      auto found = linked.find(std::make_pair(pass.vertexprogram, pass.fragmentprogram));
      if (found == linked.end() || done[found->second]) continue;
      // A program shared by several passes is numbered once, at the first pass that uses it.
      done[found->second] = true;
      GLProgram& program = programs[found->second];
      DWORD next = 0;
      // Uniforms that are not samplers take no number: a sampler, a matrix and a second sampler
      // get units 0, none and 1.
      for (GLUniform& u : program.uniforms) {
        if (!issamplertype(u.type)) continue;
        if (next >= D3D_MAXSAMPLERS) {
          *errors = "technique \"" + technique.name + "\" pass " + std::to_string(p) + " reads more than " +
                    std::to_string(D3D_MAXSAMPLERS) + " textures, the units a pass has; \"" + u.name +
                    "\" has no texture unit left\n";
          return false;
        }
        u.unit = static_cast<GLint>(next++);
        // The unit is stored in the program itself, so it is set once here and later commits only
        // change the texture on that unit.
        glProgramUniform1i(program.name, u.location, u.unit);
      }
    }
  return true;
}

void GLEffect::bindpass(const EffectPass& pass) {
  auto found = linked.find(std::make_pair(pass.vertexprogram, pass.fragmentprogram));
  // A pass whose pair has no linked program leaves null bound, which puts the device on its
  // fixed-function path.
  bound = found == linked.end() ? nullptr : &programs[found->second];
  gldevice()->useprogram(bound);
}

void GLEffect::unbind() {
  bound = nullptr;
  if (device()) gldevice()->useprogram(nullptr);
}

void GLEffect::commitparameters() {
  if (!bound || !device() || !gldevice()->makecurrent()) return;
  // The calls below name the program they write to, so it need not be the one in use in OpenGL
  // yet.
  GLuint p = bound->name;
  std::vector<float> floats;
  std::vector<GLint> ints;
  for (GLUniform& u : bound->uniforms) {
    auto found = parameters.find(u.name);
    if (issamplertype(u.type)) {
      // Units are shared between programs: a sampler whose texture was never
      // set reads no texture, not the one another program left on its unit.
      const bool given = found != parameters.end() && found->second.kind == EffectParameter::Kind::Texture;
      if (u.unit >= 0)
        settextureunit(static_cast<DWORD>(u.unit), given ? found->second.texture : nullptr, samplerof(u.name));
      continue;
    }
    // A uniform whose parameter was never set keeps what the program holds.
    if (found == parameters.end()) continue;
    const EffectParameter& value = found->second;
    int n = components(u.type);
    if (n == 0 || value.kind == EffectParameter::Kind::Texture) continue;
    // The program keeps a uniform's value until it is set again.
    if (u.uploaded == value.serial) continue;
    u.uploaded = value.serial;
    // All the scalars of the uniform, arrays included. An array of three vec4 wants 12; if 10 were
    // given, two whole elements are set from 8 of them and the third is left.
    size_t wanted = static_cast<size_t>(n) * static_cast<size_t>(u.size);
    size_t given = value.kind == EffectParameter::Kind::Ints ? value.ints.size() : value.floats.size();
    if (given == 0) continue;
    // Only whole elements that were given are set; the rest keep their values.
    GLsizei count = static_cast<GLsizei>(std::max<size_t>(1, std::min(wanted, given) / n));
    // The count is at least one, so a value shorter than one element is filled up with zeros: two
    // floats for a vec4 arrive as x, y, 0, 0.
    size_t used = static_cast<size_t>(count) * n;
    if (isinteger(u.type)) {
      // Floats given to an integer uniform lose their fraction, so 2.7 arrives as 2.
      ints.assign(used, 0);
      for (size_t i = 0; i < used && i < given; ++i)
        ints[i] = value.kind == EffectParameter::Kind::Ints ? value.ints[i] : static_cast<GLint>(value.floats[i]);
      switch (n) {
        case 1: glProgramUniform1iv(p, u.location, count, ints.data()); break;
        case 2: glProgramUniform2iv(p, u.location, count, ints.data()); break;
        case 3: glProgramUniform3iv(p, u.location, count, ints.data()); break;
        // Integer types have at most four components, so only four is left here.
        default: glProgramUniform4iv(p, u.location, count, ints.data()); break;
      }
      continue;
    }
    floats.assign(used, 0.0f);
    for (size_t i = 0; i < used && i < given; ++i)
      floats[i] = value.kind == EffectParameter::Kind::Ints ? static_cast<float>(value.ints[i]) : value.floats[i];
    switch (u.type) {
      case GL_FLOAT: glProgramUniform1fv(p, u.location, count, floats.data()); break;
      case GL_FLOAT_VEC2: glProgramUniform2fv(p, u.location, count, floats.data()); break;
      case GL_FLOAT_VEC3: glProgramUniform3fv(p, u.location, count, floats.data()); break;
      case GL_FLOAT_VEC4: glProgramUniform4fv(p, u.location, count, floats.data()); break;
      case GL_FLOAT_MAT3: glProgramUniformMatrix3fv(p, u.location, count, GL_FALSE, floats.data()); break;
      // The game's row-major matrix read column by column is its transpose,
      // so that `m * v` in a program is the game's v x m.
      case GL_FLOAT_MAT4: glProgramUniformMatrix4fv(p, u.location, count, GL_FALSE, floats.data()); break;
      default: break;
    }
  }
}
