// The part of a device that every backend shares: the states, transforms,
// bindings, targets and viewport as Direct3D keeps them (each readable back),
// the checks of every call, and the objects it makes. A backend (OpenGL in
// platform/gl, the recording device of the tests) derives from it and does the
// drawing, clearing and presenting of calls that have passed the checks.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d/effect_file.h"
#include "platform/d3d/resources.h"
#include "platform/d3d/vertexformat.h"
#include "platform/d3dx.h"

// A draw that has passed the device's checks.
struct DrawCall {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  UINT primitives = 0;
  UINT count = 0;  // vertices, or indices for indexed draws
  VertexLayout layout;
  UINT stride = 0;
  // Vertices from stream 0 at an offset, or from memory.
  VertexBuffer* buffer = nullptr;
  UINT bufferoffset = 0;
  const void* memory = nullptr;
  UINT memorybytes = 0;
  UINT startvertex = 0;
  bool indexed = false;
  IndexBuffer* indexbuffer = nullptr;
  const void* indexmemory = nullptr;
  UINT indexmemorybytes = 0;
  D3DFORMAT indexformat = D3DFMT_INDEX16;
  UINT startindex = 0;
  INT basevertex = 0;
};

struct DeviceState {
  DWORD renderstates[D3DRS_COUNT_] = {};
  DWORD samplerstates[D3D_MAXSAMPLERS][D3DSAMP_COUNT_] = {};
  D3DMATRIX world;
  D3DMATRIX view;
  D3DMATRIX projection;
  Texture* textures[D3D_MAXSAMPLERS] = {};
  DWORD fvf = 0;
  VertexBuffer* stream = nullptr;
  UINT streamoffset = 0;
  UINT streamstride = 0;
  IndexBuffer* indices = nullptr;
  Surface* targets[D3D_MAXRENDERTARGETS] = {};
  Surface* depthstencil = nullptr;
  D3DVIEWPORT9 viewport{};
  RECT scissor{};
  bool inscene = false;
};

class StateDevice : public IDirect3DDevice9 {
 public:
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL discard,
                                    IDirect3DSurface9** surface, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;

  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;

  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirty) override;

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD* value) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;

  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                               UINT vertexCount, UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                 UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                 const void* vertices, UINT stride) override;

  // The effect of a decoded effect file on this device; on failure the reason
  // (the compiler's text) goes to errors.
  virtual HRESULT createeffect(const EffectFileData& data, ID3DXEffect** effect,
                               std::string* errors) = 0;
  // While pushed, draws take the fixed-function path even inside an effect
  // pass (text drawing does this).
  virtual void pushfixedfunction() {}
  virtual void popfixedfunction() {}
  // The pixels of a surface as red, green, blue, alpha floats, rows from the
  // top; false where the device has no pixels.
  virtual bool readsurface(Surface* surface, std::vector<float>* rgba);

  const DeviceState& current() const { return state; }
  const D3DPRESENT_PARAMETERS& parameters() const { return params; }
  Surface* backbuffer() const { return backbuffersurface; }
  Surface* automaticdepth() const { return autodepthsurface; }
  const DeviceLink& link() const { return life; }

  // Called by the objects this device made.
  void resourcedestroyed(Texture* texture);
  void resourcedestroyed(BufferCore* buffer);
  void textureunlocked(Texture* texture, UINT level);
  void bufferunlocked(BufferCore* buffer, UINT offset, UINT size);

 protected:
  explicit StateDevice(const D3DPRESENT_PARAMETERS& parameters);
  ~StateDevice() override;

  // Makes the back buffer and the automatic depth surface and sets every
  // state to its start. A backend calls it once it can make objects.
  HRESULT initialise();
  // Drops everything the device holds, then cuts its objects off. A backend
  // calls it in its destructor while it can still free its own objects.
  void shutdown();

  virtual HRESULT backendtexture(Texture* texture) = 0;
  virtual void backendupload(Texture* texture, UINT level) = 0;
  virtual HRESULT backendbuffer(BufferCore* buffer, bool index) = 0;
  virtual void backendupload(BufferCore* buffer, UINT offset, UINT size) = 0;
  virtual void backenddestroy(Texture* texture) = 0;
  virtual void backenddestroy(BufferCore* buffer) = 0;
  // Rectangles already cut to the viewport; at least one.
  virtual HRESULT backendclear(const std::vector<D3DRECT>& rects, DWORD flags, D3DCOLOR color,
                               float z, DWORD stencil) = 0;
  virtual HRESULT backenddraw(const DrawCall& draw) = 0;
  virtual HRESULT backendpresent() = 0;

  DeviceState state;

 private:
  Texture* maketexture(const char* kind, UINT width, UINT height, UINT levels, DWORD usage,
                       D3DFORMAT format, D3DPOOL pool, HRESULT* result);
  template <typename Buffer, typename Interface>
  HRESULT givebuffer(Buffer* buffer, bool index, Interface** out);
  // A draw from the buffer bound to stream 0.
  DrawCall streamdraw(D3DPRIMITIVETYPE type, UINT primitiveCount) const;
  HRESULT checkedraw(DrawCall& draw);
  void releasebindings();
  void releaseowned();
  std::string newlabel(const char* kind);

  ULONG refs = 1;
  DeviceLink life;
  D3DPRESENT_PARAMETERS params;
  Surface* backbuffersurface = nullptr;
  Surface* autodepthsurface = nullptr;
  unsigned labels = 0;
};

// Holds a device reference for a scope; adds a reference when given one.
template <typename T>
void setref(T*& slot, T* value) {
  if (value) value->AddRef();
  if (slot) slot->Release();
  slot = value;
}
