/*
 * Makes off-screen textures and switches the device between them and its earlier targets. create
 * fills the set, bind saves what the device has and begins a scene, and unbind ends that scene and
 * puts the saved targets back. The textures lie in the default pool, so release must run before a
 * device reset.
 */
#include "render/rendertargetset.h"

#include "render/device.h"

namespace {

template <class T>
void drop(T*& object) {
  if (object) object->Release();
  // Cleared so that a second drop of the same pointer does nothing.
  object = nullptr;
}

}  // namespace

bool TRenderTargetSet::create(int32_t w, int32_t h, D3DFORMAT color, D3DFORMAT depth, bool keep, uint32_t n) {
  // Made again, a set lets go of what it held.
  release();
  width = w;
  height = h;
  colorformat = color;
  depthformat = depth;
  keepcurrentdepth = keep;
  // Recorded before anything can fail, so that bind can tell an incomplete set by comparing its
  // surfaces with this count.
  count = n;
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return false;
  for (uint32_t i = 0; i < n; ++i) {
    LPDIRECT3DTEXTURE9 texture = nullptr;
    if (FAILED(device->CreateTexture(static_cast<UINT>(w), static_cast<UINT>(h), 1, D3DUSAGE_RENDERTARGET, color,
                                     D3DPOOL_DEFAULT, &texture, nullptr)))
      return false;
    // Stored before its surface is asked for, so that release still finds the texture if that call
    // fails.
    colortextures.push_back(texture);
    LPDIRECT3DSURFACE9 surface = nullptr;
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) return false;
    colorsurfaces.push_back(surface);
  }
  if (keep || depth == D3DFMT_UNKNOWN) return true;
  if (FAILED(device->CreateTexture(static_cast<UINT>(w), static_cast<UINT>(h), 1, D3DUSAGE_DEPTHSTENCIL, depth,
                                   D3DPOOL_DEFAULT, &depthtexture, nullptr))) {
    depthtexture = nullptr;
    return false;
  }
  if (FAILED(depthtexture->GetSurfaceLevel(0, &depthsurface))) {
    depthsurface = nullptr;
    return false;
  }
  return true;
}

// A set that holds fewer surfaces than it should (its creation failed) binds
// nothing, so that its pass cannot draw into whatever target is bound; a
// refused scene begin puts the device's targets back. Either way the pass is
// skipped by its caller.
HRESULT TRenderTargetSet::bind() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device || count == 0 || colorsurfaces.size() < count) return D3DERR_INVALIDCALL;
  if (!keepcurrentdepth) {
    if (FAILED(device->GetDepthStencilSurface(&saveddepth))) saveddepth = nullptr;
    // A set made without depth passes null here, which leaves the pass with no depth buffer.
    device->SetDepthStencilSurface(depthsurface);
  }
  // The getter adds a reference to the surface, which restore gives back.
  if (FAILED(device->GetRenderTarget(0, &savedtarget))) savedtarget = nullptr;
  // Setting target 0 also resets the viewport to the whole of that texture.
  for (uint32_t i = 0; i < count; ++i) device->SetRenderTarget(i, colorsurfaces[i]);
  HRESULT hr = device->BeginScene();
  if (FAILED(hr)) restore();
  else bound = true;
  return hr;
}

void TRenderTargetSet::unbind() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device || !bound) return;
  bound = false;
  device->EndScene();
  restore();
}

void TRenderTargetSet::restore() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (savedtarget) device->SetRenderTarget(0, savedtarget);
  drop(savedtarget);
  // Only target 0 was saved, so the others are switched off; a set of three clears targets 1 and
  // 2.
  for (uint32_t i = 1; i < count; ++i) device->SetRenderTarget(i, nullptr);
  if (!keepcurrentdepth) {
    device->SetDepthStencilSurface(saveddepth);
    drop(saveddepth);
  }
}

LPDIRECT3DTEXTURE9 TRenderTargetSet::gettexture() const {
  return colortextures.empty() ? nullptr : colortextures[0];
}

LPDIRECT3DTEXTURE9 TRenderTargetSet::gettexture1() const {
  return colortextures.size() < 2 ? nullptr : colortextures[1];
}

// count keeps its value, so a bind after this fails until create has run again.
void TRenderTargetSet::release() {
  drop(depthsurface);
  drop(depthtexture);
  for (LPDIRECT3DSURFACE9& surface : colorsurfaces) drop(surface);
  for (LPDIRECT3DTEXTURE9& texture : colortextures) drop(texture);
  colorsurfaces.clear();
  colortextures.clear();
}
