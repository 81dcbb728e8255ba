// The graphics device as the game sees it (Direct3D 9 names), backed by OpenGL.
// Seed: the graphics issue fills in the device, its states and resources.
#pragma once

#include "platform/win32.h"

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086A);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086C);

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

struct IDirect3DDevice9;
typedef IDirect3DDevice9* LPDIRECT3DDEVICE9;
