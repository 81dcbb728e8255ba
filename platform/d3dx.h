// The graphics extension library as the game sees it (D3DX names): effects,
// texture files, fonts and math. Seed: the graphics issue fills it in.
#pragma once

#include "platform/direct3d9.h"

struct ID3DXBuffer {
  virtual ~ID3DXBuffer() = default;
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
  virtual ULONG Release() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

struct ID3DXEffect {
  virtual ~ID3DXEffect() = default;
  virtual ULONG Release() = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;

struct D3DXMACRO;
struct ID3DXInclude;
struct ID3DXEffectPool;
typedef ID3DXInclude* LPD3DXINCLUDE;
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, const D3DXMACRO* defines,
                                  LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool,
                                  LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors);
