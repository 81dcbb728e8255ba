// One off-screen pass's target: one to four colour textures of one size drawn
// as simultaneous render targets, with a depth-stencil texture of its own, or
// none, or the device's current one. Binding saves the device's target 0 (and
// its depth-stencil surface unless the set keeps it) and begins a scene;
// unbinding ends the scene and puts them back. Passes never nest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/direct3d9.h"

class TRenderTargetSet {
 public:
  TRenderTargetSet() = default;
  // Frees the vectors only: the owner calls release first.
  ~TRenderTargetSet() = default;
  TRenderTargetSet(const TRenderTargetSet&) = delete;
  TRenderTargetSet& operator=(const TRenderTargetSet&) = delete;

  // Releases what the set holds, records the values and makes the textures; false at the first device
  // failure, with what was made so far kept for release. Without the keep
  // flag and with a depth format other than 0 the set makes its own depth.
  bool create(int32_t width, int32_t height, D3DFORMAT colorformat, D3DFORMAT depthformat, bool keepcurrentdepth,
              uint32_t count);
  // Returns the device's scene begin; a set without all its textures binds
  // nothing and fails, and a refused scene begin puts the targets back.
  HRESULT bind();
  void unbind();
  // Null when the set has no such texture.
  LPDIRECT3DTEXTURE9 gettexture() const;
  LPDIRECT3DTEXTURE9 gettexture1() const;
  void release();

  D3DFORMAT colorformat = D3DFMT_UNKNOWN;
  // 0: none.
  D3DFORMAT depthformat = D3DFMT_UNKNOWN;
  bool keepcurrentdepth = false;
  uint32_t count = 0;
  std::vector<LPDIRECT3DTEXTURE9> colortextures;
  LPDIRECT3DTEXTURE9 depthtexture = nullptr;
  std::vector<LPDIRECT3DSURFACE9> colorsurfaces;
  LPDIRECT3DSURFACE9 depthsurface = nullptr;
  // Held only between bind and unbind.
  LPDIRECT3DSURFACE9 savedtarget = nullptr;
  LPDIRECT3DSURFACE9 saveddepth = nullptr;
  int32_t width = 0;
  int32_t height = 0;

 private:
  // Puts back what bind saved.
  void restore();
  // Between a bind that succeeded and its unbind; an unbind without it does nothing.
  bool bound = false;
};
