// What every effect shares whatever draws it: techniques and passes by name,
// Begin / BeginPass / EndPass / End with the pass's render states set on the
// device (and, unless asked not to, the device's states put back at End), and
// the parameters by name. A backend binds the programs and uploads the
// parameters (the GL effect) or only logs (the recording effect of the tests).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/effect_file.h"
#include "platform/d3d/statedevice.h"
#include "platform/d3dx.h"

struct EffectParameter {
  enum class Kind { Floats, Ints, Texture };
  Kind kind = Kind::Floats;
  std::vector<float> floats;  // matrices row by row
  std::vector<int> ints;
  Texture* texture = nullptr;  // a reference the effect holds
  // Counts the changes of the value, so that a program whose copy is as new
  // need not be given it again.
  unsigned serial = 0;
};

class EffectBase : public ID3DXEffect {
 public:
  EffectBase(StateDevice* device, EffectFileData data);
  ~EffectBase() override;

  ULONG Release() override;
  D3DXHANDLE GetTechniqueByName(LPCSTR name) override;
  D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override;
  HRESULT SetTechnique(D3DXHANDLE technique) override;
  D3DXHANDLE GetCurrentTechnique() override;
  HRESULT Begin(UINT* passes, DWORD flags) override;
  HRESULT BeginPass(UINT pass) override;
  HRESULT CommitChanges() override;
  HRESULT EndPass() override;
  HRESULT End() override;
  HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) override;
  HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) override;
  HRESULT SetInt(D3DXHANDLE parameter, INT value) override;
  HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override;
  HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override;
  HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override;
  HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) override;
  HRESULT SetTexture(D3DXHANDLE parameter, LPDIRECT3DBASETEXTURE9 texture) override;

  const EffectFileData& file() const { return data; }
  // The value last set under a name, or null.
  const EffectParameter* parameter(const std::string& name) const;

 protected:
  // Whether the programs read a parameter of that name; others are not stored.
  virtual bool hasparameter(const std::string& name) const = 0;
  // Binds the programs of a pass (its render states are already set).
  virtual void bindpass(const EffectPass& pass) = 0;
  // Hands every parameter to the bound programs.
  virtual void commitparameters() = 0;
  // Back to the fixed-function pipeline.
  virtual void unbind() = 0;

  // Sets a texture and the sampler states of its parameter on a texture
  // unit of the device, saving the unit first when Begin saves state.
  void settextureunit(DWORD unit, Texture* texture, const EffectSampler* sampler);
  const EffectSampler* samplerof(const std::string& name) const;
  // Null once the device is gone; then every call does nothing.
  StateDevice* device() const { return link->device; }

  const EffectFileData data;
  std::map<std::string, EffectParameter> parameters;
  const EffectTechnique* technique = nullptr;
  int currentpass = -1;
  bool begun = false;

 private:
  HRESULT store(D3DXHANDLE name, EffectParameter value);
  void restore();

  DeviceLink link;
  bool saving = false;
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> savedstates;
  struct SavedUnit {
    DWORD unit;
    IDirect3DBaseTexture9* texture;  // a reference
    DWORD states[D3DSAMP_COUNT_];
  };
  std::vector<SavedUnit> savedunits;
};
