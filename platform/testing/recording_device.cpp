/*
 * Stands in for a graphics device and its effects, drawing nothing and writing a line of text for
 * the calls made. Each override passes its call to the base class, which keeps and checks the
 * states, and adds a line with the arguments and " failed" if the base refused. The backend hooks
 * that would reach a real graphics library do nothing and report success. Device and effect lines
 * go to the CallLog each was given, so sharing one log gives a single order across both. The log
 * belongs to the caller and has to outlive the objects that write to it.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d/effectbase.h"
#include "platform/d3d/statedevice.h"
#include "platform/d3d/statenames.h"
#include "platform/testing/recording.h"

// Compares whole first words, so "SetTexture" does not pick up "effect.SetTexture"; an empty list
// lets all calls through.
std::vector<std::string> CallLog::texts(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const RecordedCall& call : calls) {
    if (!names.empty() && std::find(names.begin(), names.end(), call.name()) == names.end()) continue;
    out.push_back(call.text);
  }
  return out;
}

// Searches from the newest call backwards. The pointer leads into the calls vector, so adding or
// clearing calls can leave it dangling.
const RecordedCall* CallLog::last(const std::string& name) const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->name() == name) return &*it;
  return nullptr;
}

size_t CallLog::count(const std::string& name) const {
  size_t n = 0;
  for (const RecordedCall& call : calls)
    if (call.name() == name) ++n;
  return n;
}

// The reference lets the caller attach vertices or floats to the new line. Use it before the next
// add, which may move the vector's storage.
RecordedCall& CallLog::add(std::string text) {
  calls.push_back(RecordedCall{std::move(text), {}, {}});
  return calls.back();
}

namespace {

std::string hex(DWORD v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", v);
  return buffer;
}

// %g drops trailing zeros, so 1.0 is logged as "1" and 0.5 as "0.5"; expected texts in tests have
// to be written that way.
std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// Joins the names in a fixed order whatever the bits' values: target and depth together give
// "TARGET|ZBUFFER", and no known bit gives "0".
std::string flagsof(DWORD flags) {
  std::string s;
  auto add = [&](DWORD bit, const char* name) {
    if (!(flags & bit)) return;
    if (!s.empty()) s += "|";
    s += name;
  };
  add(D3DCLEAR_TARGET, "TARGET");
  add(D3DCLEAR_ZBUFFER, "ZBUFFER");
  add(D3DCLEAR_STENCIL, "STENCIL");
  return s.empty() ? "0" : s;
}

// Each name brings its own leading space, so the result can be appended directly and adds nothing
// when no listed flag is set.
std::string usageof(DWORD usage) {
  std::string s;
  if (usage & D3DUSAGE_RENDERTARGET) s += " RENDERTARGET";
  if (usage & D3DUSAGE_DEPTHSTENCIL) s += " DEPTHSTENCIL";
  if (usage & D3DUSAGE_WRITEONLY) s += " WRITEONLY";
  if (usage & D3DUSAGE_DYNAMIC) s += " DYNAMIC";
  return s;
}

const char* transformname(D3DTRANSFORMSTATETYPE t) {
  switch (t) {
    case D3DTS_WORLD: return "WORLD";
    case D3DTS_VIEW: return "VIEW";
    case D3DTS_PROJECTION: return "PROJECTION";
    default: return "UNKNOWN";
  }
}

// Empty on success, so it can end any line; the leading space sets the word apart from the
// arguments.
std::string result(HRESULT hr) { return FAILED(hr) ? " failed" : ""; }

// A StateDevice whose public calls are logged after the base has handled them, so that the line
// can carry the outcome.
class RecordingDevice final : public StateDevice {
 public:
  // initialise() runs here and not in the base constructor, because virtual calls made while the
  // base is being built would not reach this class's overrides. The log pointer is already set by
  // then.
  RecordingDevice(CallLog* log, const D3DPRESENT_PARAMETERS& p) : StateDevice(p), log(log) { initialise(); }
  // Called while this class's overrides still exist; once the base destructor runs, virtual calls
  // no longer reach them.
  ~RecordingDevice() override { shutdown(); }

  CallLog* const log;

  HRESULT createeffect(const EffectFileData& data, ID3DXEffect** effect, std::string* errors) override;

  HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* shared) override {
    // The base goes first because the label is taken from the object it makes. The other Create
    // calls follow the same order.
    HRESULT hr = StateDevice::CreateTexture(w, h, levels, usage, format, pool, texture, shared);
    log->add("CreateTexture " + (texture ? resourcelabel(*texture) : "null") + " " + std::to_string(w) + "x" +
             std::to_string(h) + " levels=" + std::to_string(levels) + usageof(usage) + " " + formatname(format) +
             result(hr));
    return hr;
  }
  HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms, DWORD q, BOOL d,
                                    IDirect3DSurface9** surface, HANDLE* shared) override {
    HRESULT hr = StateDevice::CreateDepthStencilSurface(w, h, format, ms, q, d, surface, shared);
    log->add("CreateDepthStencilSurface " + (surface ? resourcelabel(*surface) : "null") + " " + std::to_string(w) +
             "x" + std::to_string(h) + " " + formatname(format) + result(hr));
    return hr;
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE* shared) override {
    HRESULT hr = StateDevice::CreateVertexBuffer(length, usage, fvf, pool, buffer, shared);
    log->add("CreateVertexBuffer " + (buffer ? resourcelabel(*buffer) : "null") + " " + std::to_string(length) +
             usageof(usage) + " fvf=" + hex(fvf) + result(hr));
    return hr;
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE* shared) override {
    HRESULT hr = StateDevice::CreateIndexBuffer(length, usage, format, pool, buffer, shared);
    log->add("CreateIndexBuffer " + (buffer ? resourcelabel(*buffer) : "null") + " " + std::to_string(length) +
             usageof(usage) + " " + formatname(format) + result(hr));
    return hr;
  }

  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override {
    HRESULT hr = StateDevice::SetRenderTarget(index, surface);
    log->add("SetRenderTarget " + std::to_string(index) + " " + resourcelabel(surface) + result(hr));
    return hr;
  }
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override {
    HRESULT hr = StateDevice::SetDepthStencilSurface(surface);
    log->add("SetDepthStencilSurface " + resourcelabel(surface) + result(hr));
    return hr;
  }
  HRESULT SetViewport(const D3DVIEWPORT9* v) override {
    HRESULT hr = StateDevice::SetViewport(v);
    // A null viewport leaves no line in the log, though the base still sees the call and its
    // result is returned.
    if (v)
      log->add("SetViewport " + std::to_string(v->X) + " " + std::to_string(v->Y) + " " + std::to_string(v->Width) +
               " " + std::to_string(v->Height) + result(hr));
    return hr;
  }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override {
    HRESULT hr = StateDevice::Clear(count, rects, flags, color, z, stencil);
    // The rectangles are not in the text, so clearing part of a target reads the same as clearing
    // all of it.
    log->add("Clear " + flagsof(flags) + " " + hex(color) + " " + number(z) + " " + std::to_string(stencil) + result(hr));
    return hr;
  }
  HRESULT BeginScene() override {
    HRESULT hr = StateDevice::BeginScene();
    log->add("BeginScene" + result(hr));
    return hr;
  }
  HRESULT EndScene() override {
    HRESULT hr = StateDevice::EndScene();
    log->add("EndScene" + result(hr));
    return hr;
  }
  HRESULT Present(const RECT* s, const RECT* d, HWND w, const void* r) override {
    HRESULT hr = StateDevice::Present(s, d, w, r);
    log->add("Present" + result(hr));
    return hr;
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD value) override {
    HRESULT hr = StateDevice::SetRenderState(s, value);
    log->add("SetRenderState " + renderstatetext(s, value) + result(hr));
    return hr;
  }
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE s, DWORD value) override {
    HRESULT hr = StateDevice::SetSamplerState(sampler, s, value);
    log->add("SetSamplerState " + std::to_string(sampler) + " " + samplerstatetext(s, value) + result(hr));
    return hr;
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override {
    HRESULT hr = StateDevice::SetTransform(s, m);
    RecordedCall& call = log->add(std::string("SetTransform ") + transformname(s) + result(hr));
    // The 16 values are copied row by row from _11 to _44; a null matrix leaves floats empty.
    if (m) call.floats.assign(&m->_11, &m->_11 + 16);
    return hr;
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override {
    HRESULT hr = StateDevice::SetTexture(stage, texture);
    log->add("SetTexture " + std::to_string(stage) + " " + resourcelabel(texture) + result(hr));
    return hr;
  }
  HRESULT SetFVF(DWORD fvf) override {
    HRESULT hr = StateDevice::SetFVF(fvf);
    log->add("SetFVF " + hex(fvf) + result(hr));
    return hr;
  }
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
    HRESULT hr = StateDevice::SetStreamSource(stream, buffer, offset, stride);
    // Silent while a draw from memory is under way, when the base may call this itself; see quiet.
    if (!quiet)
      log->add("SetStreamSource " + std::to_string(stream) + " " + resourcelabel(buffer) + " " + std::to_string(offset) +
               " " + std::to_string(stride) + result(hr));
    return hr;
  }
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
    HRESULT hr = StateDevice::SetIndices(buffer);
    if (!quiet) log->add("SetIndices " + resourcelabel(buffer) + result(hr));
    return hr;
  }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override {
    HRESULT hr = StateDevice::DrawPrimitive(type, start, count);
    log->add(std::string("DrawPrimitive ") + primitivename(type) + " " + std::to_string(start) + " " +
             std::to_string(count) + result(hr));
    return hr;
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base, UINT minIndex, UINT vertices, UINT start,
                               UINT count) override {
    HRESULT hr = StateDevice::DrawIndexedPrimitive(type, base, minIndex, vertices, start, count);
    log->add(std::string("DrawIndexedPrimitive ") + primitivename(type) + " " + std::to_string(base) + " " +
             std::to_string(minIndex) + " " + std::to_string(vertices) + " " + std::to_string(start) + " " +
             std::to_string(count) + result(hr));
    return hr;
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices, UINT stride) override {
    // Set around the base call only, so that stream changes made inside it are not logged as if
    // the caller had made them.
    quiet = true;  // the unbinding of stream 0 that follows is part of this call
    HRESULT hr = StateDevice::DrawPrimitiveUP(type, count, vertices, stride);
    quiet = false;
    RecordedCall& call = log->add(std::string("DrawPrimitiveUP ") + primitivename(type) + " " + std::to_string(count) +
                                  " " + std::to_string(stride) + result(hr));
    // The bytes are copied because the caller's memory need not outlive the call. With 6 vertices
    // from vertexcount and a stride of 20, 120 bytes are kept, even when the draw was refused.
    if (vertices) {
      auto* bytes = static_cast<const uint8_t*>(vertices);
      call.vertices.assign(bytes, bytes + vertexcount(type, count) * stride);
    }
    return hr;
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT count,
                                 const void* indices, D3DFORMAT format, const void* vertices, UINT stride) override {
    // The same muting as in DrawPrimitiveUP, here covering SetIndices as well as SetStreamSource.
    quiet = true;
    HRESULT hr = StateDevice::DrawIndexedPrimitiveUP(type, minIndex, vertexCount, count, indices, format, vertices, stride);
    quiet = false;
    RecordedCall& call = log->add(std::string("DrawIndexedPrimitiveUP ") + primitivename(type) + " " +
                                  std::to_string(minIndex) + " " + std::to_string(vertexCount) + " " +
                                  std::to_string(count) + " " + std::to_string(stride) + result(hr));
    if (vertices) {
      auto* bytes = static_cast<const uint8_t*>(vertices);
      // Indices count from the start of the array, so the copy starts there and includes the
      // vertices below minIndex: minIndex 4, 8 vertices and stride 16 keep (4 + 8) * 16 = 192
      // bytes.
      call.vertices.assign(bytes, bytes + (minIndex + vertexCount) * stride);
    }
    return hr;
  }

 protected:
  // The hooks from here to backendpresent answer D3D_OK or do nothing, so a call fails only where
  // the base class refuses it.
  HRESULT backendtexture(Texture*) override { return D3D_OK; }
  void backendupload(Texture*, UINT) override {}
  HRESULT backendbuffer(BufferCore*, bool) override { return D3D_OK; }
  void backendupload(BufferCore*, UINT, UINT) override {}
  void backenddestroy(Texture*) override {}
  void backenddestroy(BufferCore*) override {}
  HRESULT backendclear(const std::vector<D3DRECT>&, DWORD, D3DCOLOR, float, DWORD) override { return D3D_OK; }
  HRESULT backenddraw(const DrawCall&) override { return D3D_OK; }
  HRESULT backendpresent() override { return D3D_OK; }

 private:
  // Mutes just SetStreamSource and SetIndices; other calls are logged even while it is set.
  bool quiet = false;
};

// An effect that logs its calls under names starting with "effect.", which keeps them apart from
// device calls such as SetTexture. Parameter values are stored as floats beside the text where the
// call carries them.
class RecordingEffect final : public EffectBase {
 public:
  RecordingEffect(RecordingDevice* device, CallLog* log, const EffectFileData& data)
      : EffectBase(device, data), log(log) {}

  HRESULT SetTechnique(D3DXHANDLE t) override {
    HRESULT hr = EffectBase::SetTechnique(t);
    log->add(std::string("effect.SetTechnique ") + (t ? t : "null") + result(hr));
    return hr;
  }
  HRESULT Begin(UINT* passes, DWORD flags) override {
    // A local count, because passes may be null while the log line needs the number in either
    // case.
    UINT n = 0;
    HRESULT hr = EffectBase::Begin(&n, flags);
    if (passes) *passes = n;
    log->add("effect.Begin " + std::to_string(n) + result(hr));
    return hr;
  }
  HRESULT BeginPass(UINT pass) override {
    // Logged before the base call, unlike most calls here, so that device calls the base makes to
    // apply the pass's states appear below this line.
    log->add("effect.BeginPass " + std::to_string(pass));
    HRESULT hr = EffectBase::BeginPass(pass);
    if (FAILED(hr)) log->calls.back().text += result(hr);
    return hr;
  }
  HRESULT CommitChanges() override {
    HRESULT hr = EffectBase::CommitChanges();
    log->add("effect.CommitChanges" + result(hr));
    return hr;
  }
  HRESULT EndPass() override {
    HRESULT hr = EffectBase::EndPass();
    log->add("effect.EndPass" + result(hr));
    return hr;
  }
  HRESULT End() override {
    // Logged first for the same reason as BeginPass: device calls made while ending come after
    // this line.
    log->add("effect.End");
    HRESULT hr = EffectBase::End();
    if (FAILED(hr)) log->calls.back().text += result(hr);
    return hr;
  }
  HRESULT SetFloat(D3DXHANDLE p, FLOAT v) override {
    HRESULT hr = EffectBase::SetFloat(p, v);
    // The value is kept twice, as short %g text for reading and as the exact float for comparing.
    log->add(std::string("effect.SetFloat ") + (p ? p : "null") + " " + number(v) + result(hr)).floats = {v};
    return hr;
  }
  HRESULT SetFloatArray(D3DXHANDLE p, const FLOAT* v, UINT n) override {
    HRESULT hr = EffectBase::SetFloatArray(p, v, n);
    RecordedCall& call = log->add(std::string("effect.SetFloatArray ") + (p ? p : "null") + " " + std::to_string(n) + result(hr));
    // Copied even when the base refused the call, so n has to match the array's length.
    if (v) call.floats.assign(v, v + n);
    return hr;
  }
  HRESULT SetInt(D3DXHANDLE p, INT v) override {
    HRESULT hr = EffectBase::SetInt(p, v);
    log->add(std::string("effect.SetInt ") + (p ? p : "null") + " " + std::to_string(v) + result(hr));
    return hr;
  }
  HRESULT SetBool(D3DXHANDLE p, BOOL v) override {
    // The qualified name goes straight to the base. Calling this class's SetInt would add a second
    // line to the log for one call.
    HRESULT hr = EffectBase::SetInt(p, v ? 1 : 0);
    log->add(std::string("effect.SetBool ") + (p ? p : "null") + " " + (v ? "TRUE" : "FALSE") + result(hr));
    return hr;
  }
  HRESULT SetVector(D3DXHANDLE p, const D3DXVECTOR4* v) override {
    // Null is refused here because the address of x cannot be taken through it. The four
    // components lie one after another, so they pass as an array of 4 floats, and the base call
    // adds no line of its own.
    HRESULT hr = v ? EffectBase::SetFloatArray(p, &v->x, 4) : D3DERR_INVALIDCALL;
    RecordedCall& call = log->add(std::string("effect.SetVector ") + (p ? p : "null") + result(hr));
    if (v) call.floats = {v->x, v->y, v->z, v->w};
    return hr;
  }
  HRESULT SetMatrix(D3DXHANDLE p, const D3DXMATRIX* m) override {
    // Handled like SetVector, with the 16 elements of the matrix passed as one run of floats.
    HRESULT hr = m ? EffectBase::SetFloatArray(p, &m->_11, 16) : D3DERR_INVALIDCALL;
    RecordedCall& call = log->add(std::string("effect.SetMatrix ") + (p ? p : "null") + result(hr));
    if (m) call.floats.assign(&m->_11, &m->_11 + 16);
    return hr;
  }
  HRESULT SetValue(D3DXHANDLE p, const void* data, UINT bytes) override {
    HRESULT hr = EffectBase::SetValue(p, data, bytes);
    RecordedCall& call = log->add(std::string("effect.SetValue ") + (p ? p : "null") + " " + std::to_string(bytes) + result(hr));
    // The bytes are read as floats whatever the parameter's type, and a remainder is dropped: 18
    // bytes give 4 floats. Integer data would show up as unrelated float values.
    if (data) call.floats.assign(static_cast<const float*>(data), static_cast<const float*>(data) + bytes / 4);
    return hr;
  }
  HRESULT SetTexture(D3DXHANDLE p, LPDIRECT3DBASETEXTURE9 t) override {
    HRESULT hr = EffectBase::SetTexture(p, t);
    log->add(std::string("effect.SetTexture ") + (p ? p : "null") + " " + resourcelabel(t) + result(hr));
    return hr;
  }

 protected:
  // Accepts any name, so an effect built from bare techniques can still be given parameters that
  // it never declared.
  bool hasparameter(const std::string&) const override { return true; }
  // There are no shaders to bind, feed or release, so the three hooks that follow are empty.
  void bindpass(const EffectPass&) override {}
  void commitparameters() override {}
  void unbind() override {}

 private:
  CallLog* const log;
};

// Defined after RecordingEffect because it needs the complete class. The new effect shares the
// device's log, and the error text is left untouched.
HRESULT RecordingDevice::createeffect(const EffectFileData& data, ID3DXEffect** effect, std::string*) {
  *effect = new RecordingEffect(this, log, data);
  return D3D_OK;
}

}  // namespace

LPDIRECT3DDEVICE9 testing_createrecordingdevice(CallLog* log, UINT width, UINT height) {
  // Zeroed first, so the fields not set below, the device window among them, stay zero.
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  return new RecordingDevice(log, p);
}

LPD3DXEFFECT testing_createrecordingeffect(LPDIRECT3DDEVICE9 device, CallLog* log,
                                           const std::vector<std::pair<std::string, int>>& techniques) {
  // Any other kind of device gives null, since the effect needs a recording one.
  auto* recorder = dynamic_cast<RecordingDevice*>(device);
  if (!recorder) return nullptr;
  EffectFileData data;
  for (const auto& [name, passes] : techniques) {
    EffectTechnique t;
    t.name = name;
    // The passes are default-made and so have no states; a negative count is taken as 0, because
    // converting it to size_t would ask for a huge vector.
    t.passes.resize(static_cast<size_t>(passes > 0 ? passes : 0));
    data.techniques.push_back(std::move(t));
  }
  // Effect lines go to the log given here, which may differ from the device's. Give both the same
  // log when the order between effect and device calls matters.
  return new RecordingEffect(recorder, log, data);
}
