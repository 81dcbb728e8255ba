// The graphics extension library as the game sees it (D3DX names): effects,
// texture files, fonts and math.
//
// Effects come from our own effect file ("data\effects.fxo", made by the data
// builder from content/effects): techniques of passes, each pass with its render
// states and a GLSL vertex and fragment program. Techniques and parameters are
// named by strings; a handle is the name itself. A name that the file does not
// hold selects nothing (its technique has no passes) and sets nothing.
#pragma once

#include "platform/d3dx_math.h"
#include "platform/direct3d9.h"

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59);

struct ID3DXBuffer {
  virtual ~ID3DXBuffer() = default;
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;
  virtual ULONG Release() = 0;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer);

typedef const char* D3DXHANDLE;

// Begin flags: by default Begin saves the render states, textures and sampler
// states that the technique changes, and End puts them back.
constexpr DWORD D3DXFX_DONOTSAVESTATE = 0x1;

struct ID3DXEffect {
  virtual ~ID3DXEffect() = default;
  virtual ULONG Release() = 0;

  // Null when the effect holds no such technique or parameter.
  virtual D3DXHANDLE GetTechniqueByName(LPCSTR name) = 0;
  virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;

  virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
  virtual D3DXHANDLE GetCurrentTechnique() = 0;
  // Passes of the current technique; 0 when none is selected.
  virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
  // Sets the pass's render states and programs and commits the parameters.
  virtual HRESULT BeginPass(UINT pass) = 0;
  // Parameters set inside a pass reach its programs only when committed.
  virtual HRESULT CommitChanges() = 0;
  virtual HRESULT EndPass() = 0;
  virtual HRESULT End() = 0;

  virtual HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) = 0;
  virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) = 0;
  virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
  virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
  virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
  virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
  // Raw floats: bytes / 4 of them.
  virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
  // The effect holds a reference to the texture until another is set or it is released.
  virtual HRESULT SetTexture(D3DXHANDLE parameter, LPDIRECT3DBASETEXTURE9 texture) = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;

struct D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
};
struct ID3DXInclude;
struct ID3DXEffectPool;
typedef ID3DXInclude* LPD3DXINCLUDE;
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

// Reads our effect file and compiles its programs. A missing file fails with no
// error buffer; a malformed file, or a program that does not compile or link,
// fails with the reason (the compiler's text) in the error buffer. Macros,
// include handler, flags and pool are not used.
HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, const D3DXMACRO* defines,
                                  LPD3DXINCLUDE include, DWORD flags, LPD3DXEFFECTPOOL pool,
                                  LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors);

// A ".dds" or ".tga" file as a managed texture with the whole mip chain (levels
// that the file lacks are made from the ones above) in the file's format. A
// missing file fails with D3DERR_NOTFOUND, a malformed one with
// D3DXERR_INVALIDDATA; the reason goes to the debug output.
HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, LPDIRECT3DTEXTURE9* texture);

// Fonts: text in 8-bit Latin-1 (each byte one character) drawn into a rectangle.
constexpr UINT FW_NORMAL = 400;
constexpr UINT FW_BOLD = 700;
constexpr UINT FW_HEAVY = 900;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD PROOF_QUALITY = 2;
constexpr DWORD DEFAULT_PITCH = 0;

// DrawText formats: left and top are the defaults.
constexpr DWORD DT_TOP = 0x0;
constexpr DWORD DT_LEFT = 0x0;
constexpr DWORD DT_CENTER = 0x1;
constexpr DWORD DT_RIGHT = 0x2;
constexpr DWORD DT_VCENTER = 0x4;
constexpr DWORD DT_BOTTOM = 0x8;
constexpr DWORD DT_WORDBREAK = 0x10;
constexpr DWORD DT_SINGLELINE = 0x20;
constexpr DWORD DT_NOCLIP = 0x100;
constexpr DWORD DT_CALCRECT = 0x400;

struct ID3DXSprite;
typedef ID3DXSprite* LPD3DXSPRITE;

struct ID3DXFont {
  virtual ~ID3DXFont() = default;
  virtual ULONG Release() = 0;
  // Draws count bytes of text (-1: up to the terminating zero) into the
  // rectangle (pixels of the current target) in the colour, with the alpha
  // blending of text; lines break at '\n' and, with DT_WORDBREAK, at spaces.
  // With DT_CALCRECT nothing is drawn and the rectangle's right and bottom are
  // set to fit the text. Returns the height of the text in pixels. The sprite
  // is not used. The device's states are as they were afterwards.
  virtual INT DrawTextA(LPD3DXSPRITE sprite, LPCSTR text, INT count, RECT* rect, DWORD format,
                        D3DCOLOR color) = 0;
};
typedef ID3DXFont* LPD3DXFONT;

// Face names of the game ("Arial", ...) map to installed fonts; height in pixels.
// Width, mip levels, italic, character set, precisions, quality and pitch are not used.
HRESULT D3DXCreateFontA(LPDIRECT3DDEVICE9 device, INT height, UINT width, UINT weight,
                        UINT mipLevels, BOOL italic, DWORD charSet, DWORD outputPrecision,
                        DWORD quality, DWORD pitchAndFamily, LPCSTR faceName, LPD3DXFONT* font);

#define D3DXCreateEffectFromFile D3DXCreateEffectFromFileA
#define D3DXCreateTextureFromFile D3DXCreateTextureFromFileA
#define D3DXCreateFont D3DXCreateFontA
