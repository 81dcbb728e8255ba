// Placeholder for the effect loader of the graphics issue: an effect file that
// exists loads as an effect with no techniques; a missing one fails with no
// error buffer, as a file that cannot be found does.
#include "platform/d3dx.h"

namespace {
struct EmptyEffect : ID3DXEffect {
  ULONG Release() override {
    delete this;
    return 0;
  }
};
}  // namespace

HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9, LPCSTR file, const D3DXMACRO*, LPD3DXINCLUDE,
                                  DWORD, LPD3DXEFFECTPOOL, LPD3DXEFFECT* effect,
                                  LPD3DXBUFFER* compilationErrors) {
  if (compilationErrors) *compilationErrors = nullptr;
  FILE* f = file ? win32_fopen(file, "rb") : nullptr;
  if (!f) return E_FAIL;
  std::fclose(f);
  *effect = new EmptyEffect;
  return D3D_OK;
}
