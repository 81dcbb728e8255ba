// The effect on the OpenGL device: every pass's programs compiled and linked
// at load, parameters handed to the uniforms of the same names when a pass
// begins and at each commit, textures on the units that each program gives
// its samplers.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/effectbase.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_program.h"

class GLEffect final : public EffectBase {
 public:
  // Fails with every compiler and linker message when a program does not build.
  static HRESULT create(GLDevice* device, const EffectFileData& data, ID3DXEffect** effect, std::string* errors);
  ~GLEffect() override;

 protected:
  bool hasparameter(const std::string& name) const override { return names.count(name) != 0; }
  void bindpass(const EffectPass& pass) override;
  void commitparameters() override;
  void unbind() override;

 private:
  GLEffect(GLDevice* device, const EffectFileData& data) : EffectBase(device, data) {}
  GLDevice* gldevice() const;
  bool build(std::string* errors);
  // Units 0 and up for the samplers of every linked program, in the order the
  // program lists them; false when a pass reads more textures than a pass has units.
  bool assignunits(std::string* errors);

  std::vector<GLProgram> programs;
  std::map<std::pair<int, int>, size_t> linked;  // (vertex, fragment) to programs
  std::set<std::string> names;                   // every uniform of every program
  GLProgram* bound = nullptr;
};
