/*
 * Keeps the state an effect needs between calls: the chosen technique, the open pass and the
 * parameters by name. The setters each build an EffectParameter and end in store, which touches no
 * device; values reach the programs when BeginPass or CommitChanges calls commitparameters. Calls
 * must nest as Begin, BeginPass, EndPass, End, and a technique can't be changed in between. Begin
 * records the render states that the technique will change, settextureunit records texture units
 * as they are first touched, and End puts both back through restore.
 */
#include "platform/d3d/effectbase.h"

#include <algorithm>
#include <cstring>

EffectBase::EffectBase(StateDevice* device, EffectFileData data)
    : data(std::move(data)), link(device->link()) {}

// Also drops the references in savedunits, which are still held if the effect is deleted between
// Begin and End; the device's states are not put back then.
EffectBase::~EffectBase() {
  for (auto& [name, p] : parameters) setref<Texture>(p.texture, nullptr);
  for (SavedUnit& u : savedunits)
    if (u.texture) u.texture->Release();
}

// There is no count here: a single Release destroys the effect.
ULONG EffectBase::Release() {
  delete this;
  return 0;
}

// The handle is the technique's own name inside the const data, so it stays valid as long as the
// effect, and SetTechnique, which compares text, takes a plain name just as well.
D3DXHANDLE EffectBase::GetTechniqueByName(LPCSTR name) {
  if (!name) return nullptr;
  for (const EffectTechnique& t : data.techniques)
    if (t.name == name) return t.name.c_str();
  return nullptr;
}

D3DXHANDLE EffectBase::GetParameterByName(D3DXHANDLE, LPCSTR name) {
  if (!name || !hasparameter(name)) return nullptr;
  auto found = parameters.find(name);
  // The entry is made only to give the handle a lasting address: a map never moves its keys. Its
  // serial of 0 marks a value that was never set.
  if (found == parameters.end()) found = parameters.emplace(name, EffectParameter{}).first;
  return found->first.c_str();
}

HRESULT EffectBase::SetTechnique(D3DXHANDLE name) {
  if (begun) return D3DERR_INVALIDCALL;
  // Cleared before the lookup, so a null or unknown name also drops the technique chosen earlier.
  technique = nullptr;
  if (!name) return D3DERR_INVALIDCALL;
  for (const EffectTechnique& t : data.techniques)
    if (t.name == name) {
      technique = &t;
      return D3D_OK;
    }
  // A name that the file lacks leaves no technique: Begin then has no passes.
  return D3DERR_INVALIDCALL;
}

D3DXHANDLE EffectBase::GetCurrentTechnique() { return technique ? technique->name.c_str() : nullptr; }

HRESULT EffectBase::Begin(UINT* passes, DWORD flags) {
  if (begun) return D3DERR_INVALIDCALL;
  StateDevice* d = device();
  if (passes) *passes = 0;
  if (!d) return D3DERR_INVALIDCALL;
  begun = true;
  currentpass = -1;
  // Still counts as begun, with 0 passes, so a caller's loop over the passes draws nothing and its
  // End succeeds.
  if (!technique) return D3D_OK;
  if (passes) *passes = static_cast<UINT>(technique->passes.size());
  saving = !(flags & D3DXFX_DONOTSAVESTATE);
  savedstates.clear();
  if (saving) {
    // Reads the states of all passes before any of them is applied, each state once: if passes 0
    // and 1 both set the same state, one entry holds the value from before the effect.
    for (const EffectPass& pass : technique->passes)
      for (const auto& [state, value] : pass.states) {
        bool known = std::any_of(savedstates.begin(), savedstates.end(),
                                 [&, wanted = state](const auto& saved) { return saved.first == wanted; });
        if (known) continue;
        DWORD old = 0;
        d->GetRenderState(state, &old);
        savedstates.emplace_back(state, old);
      }
  }
  return D3D_OK;
}

HRESULT EffectBase::BeginPass(UINT pass) {
  StateDevice* d = device();
  // Refuses a pass while another is open, so EndPass has to come between two passes.
  if (!d || !begun || !technique || currentpass >= 0 || pass >= technique->passes.size())
    return D3DERR_INVALIDCALL;
  currentpass = static_cast<int>(pass);
  const EffectPass& p = technique->passes[pass];
  for (const auto& [state, value] : p.states) d->SetRenderState(state, value);
  // The programs must be bound before commitparameters, which hands its values to whatever is
  // bound.
  bindpass(p);
  commitparameters();
  return D3D_OK;
}

// For parameters changed after BeginPass: without this call the open pass keeps drawing with the
// values it was given before.
HRESULT EffectBase::CommitChanges() {
  if (!device() || currentpass < 0) return D3DERR_INVALIDCALL;
  commitparameters();
  return D3D_OK;
}

// Leaves the pass's states and programs on the device; End is what undoes them.
HRESULT EffectBase::EndPass() {
  if (currentpass < 0) return D3DERR_INVALIDCALL;
  currentpass = -1;
  return D3D_OK;
}

HRESULT EffectBase::End() {
  if (!begun) return D3DERR_INVALIDCALL;
  // Cleared before the device is checked, so begun does not stay set when the device has gone. A
  // pass left open is closed too.
  begun = false;
  currentpass = -1;
  if (!device()) return D3DERR_INVALIDCALL;
  unbind();
  restore();
  return D3D_OK;
}

void EffectBase::restore() {
  StateDevice* d = device();
  if (saving && d) {
    for (const auto& [state, value] : savedstates) d->SetRenderState(state, value);
    for (SavedUnit& u : savedunits) {
      IDirect3DBaseTexture9* now = nullptr;
      d->GetTexture(u.unit, &now);
      if (now != u.texture) d->SetTexture(u.unit, u.texture);
      if (now) now->Release();
      // Sampler states are numbered from 1, so element 0 of states is unused.
      for (DWORD s = 1; s < D3DSAMP_COUNT_; ++s) {
        DWORD value = 0;
        d->GetSamplerState(u.unit, static_cast<D3DSAMPLERSTATETYPE>(s), &value);
        if (value != u.states[s]) d->SetSamplerState(u.unit, static_cast<D3DSAMPLERSTATETYPE>(s), u.states[s]);
      }
    }
  }
  // Drops the references taken when the units were saved. This comes after SetTexture, so a saved
  // texture stays alive until it is back on its unit.
  for (SavedUnit& u : savedunits)
    if (u.texture) u.texture->Release();
  savedunits.clear();
  savedstates.clear();
  saving = false;
}

void EffectBase::settextureunit(DWORD unit, Texture* texture, const EffectSampler* sampler) {
  StateDevice* d = device();
  if (!d || unit >= D3D_MAXSAMPLERS) return;
  // A unit is saved only on its first use since Begin. Saving it again in a later pass would
  // record the effect's own texture as the one to put back.
  if (saving && std::none_of(savedunits.begin(), savedunits.end(),
                             [&](const SavedUnit& u) { return u.unit == unit; })) {
    SavedUnit saved{};
    saved.unit = unit;
    d->GetTexture(unit, &saved.texture);
    for (DWORD s = 1; s < D3DSAMP_COUNT_; ++s)
      d->GetSamplerState(unit, static_cast<D3DSAMPLERSTATETYPE>(s), &saved.states[s]);
    savedunits.push_back(saved);
  }
  // GetTexture adds a reference to what it returns, hence the Release below. Textures and sampler
  // states that are already right are not set again.
  IDirect3DBaseTexture9* now = nullptr;
  d->GetTexture(unit, &now);
  if (now != texture) d->SetTexture(unit, texture);
  if (now) now->Release();
  if (sampler)
    for (const auto& [state, value] : sampler->states) {
      DWORD old = 0;
      d->GetSamplerState(unit, state, &old);
      if (old != value) d->SetSamplerState(unit, state, value);
    }
}

const EffectSampler* EffectBase::samplerof(const std::string& name) const {
  for (const EffectSampler& s : data.samplers)
    if (s.name == name) return &s;
  return nullptr;
}

// Unlike GetParameterByName this creates no entry, but it can return one with serial 0 that was
// never set.
const EffectParameter* EffectBase::parameter(const std::string& name) const {
  auto found = parameters.find(name);
  return found == parameters.end() ? nullptr : &found->second;
}

// Takes over the reference in value.texture: it ends up in the slot, or is released here when the
// programs don't read the name.
HRESULT EffectBase::store(D3DXHANDLE name, EffectParameter value) {
  if (!name || !hasparameter(name)) {
    setref<Texture>(value.texture, nullptr);
    return D3DERR_INVALIDCALL;
  }
  EffectParameter& slot = parameters[name];
  // The serial moves only when the value differs: setting 0.5, 0.5 and then 0.7 gives serials 1, 1
  // and 2. The test for 0 makes the first store count as a change even if it equals the empty
  // default.
  const bool same = slot.serial != 0 && slot.kind == value.kind && slot.floats == value.floats &&
                    slot.ints == value.ints && slot.texture == value.texture;
  const unsigned serial = same ? slot.serial : slot.serial + 1;
  // Setting the same texture again is no danger here, as value holds a reference of its own.
  setref<Texture>(slot.texture, nullptr);
  slot = std::move(value);
  slot.serial = serial;
  return D3D_OK;
}

HRESULT EffectBase::SetFloat(D3DXHANDLE parameter, FLOAT value) {
  EffectParameter p;
  p.floats = {value};
  return store(parameter, std::move(p));
}

HRESULT EffectBase::SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) {
  if (!values && count) return D3DERR_INVALIDCALL;
  EffectParameter p;
  p.floats.assign(values, values + count);
  return store(parameter, std::move(p));
}

HRESULT EffectBase::SetInt(D3DXHANDLE parameter, INT value) {
  EffectParameter p;
  p.kind = EffectParameter::Kind::Ints;
  p.ints = {value};
  return store(parameter, std::move(p));
}

// Calls with EffectBase:: bypass virtual dispatch, so a derived class that overrides several
// setters sees one call, not two.
HRESULT EffectBase::SetBool(D3DXHANDLE parameter, BOOL value) { return EffectBase::SetInt(parameter, value ? 1 : 0); }

HRESULT EffectBase::SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) {
  if (!vector) return D3DERR_INVALIDCALL;
  return EffectBase::SetFloatArray(parameter, &vector->x, 4);
}

// Reads 16 consecutive floats from _11 on, which is row by row.
HRESULT EffectBase::SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  return EffectBase::SetFloatArray(parameter, &matrix->_11, 16);
}

HRESULT EffectBase::SetValue(D3DXHANDLE parameter, const void* bytes, UINT size) {
  if (!bytes && size) return D3DERR_INVALIDCALL;
  // The bytes are taken as floats, and a remainder under 4 bytes is dropped: a size of 18 gives 4
  // floats.
  std::vector<float> values(size / 4);
  if (!values.empty()) std::memcpy(values.data(), bytes, values.size() * 4);
  return EffectBase::SetFloatArray(parameter, values.data(), static_cast<UINT>(values.size()));
}

HRESULT EffectBase::SetTexture(D3DXHANDLE parameter, LPDIRECT3DBASETEXTURE9 texture) {
  StateDevice* d = device();
  Texture* t = nullptr;
  if (texture) {
    // Without a device the texture is refused here, because ourtexture given a null device would
    // accept a texture of any device.
    t = d ? ourtexture(texture, d) : nullptr;
    if (!t) return D3DERR_INVALIDCALL;
  }
  EffectParameter p;
  p.kind = EffectParameter::Kind::Texture;
  setref(p.texture, t);
  return store(parameter, std::move(p));
}
