// D3DXCreateEffectFromFileA over our effect file: read and check the file
// here, then let the device compile its programs.
#include <cstring>

#include "platform/d3d/effect_file.h"
#include "platform/d3d/statedevice.h"
#include "platform/d3dx.h"

namespace {

// Hands text to the caller in a new buffer, which the caller must release; without a place to put
// it, nothing is made.
void givetext(const std::string& text, LPD3DXBUFFER* errors) {
  if (!errors) return;
  // With a terminating zero, as the compiler's text always has one.
  if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors))) return;
  std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}

}  // namespace

HRESULT D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, const D3DXMACRO*, LPD3DXINCLUDE,
                                  DWORD, LPD3DXEFFECTPOOL, LPD3DXEFFECT* effect,
                                  LPD3DXBUFFER* compilationErrors) {
  // Cleared before the first check, so the caller can test it for null after a failure that gives
  // no text.
  if (compilationErrors) *compilationErrors = nullptr;
  if (!effect || !file) return D3DERR_INVALIDCALL;
  *effect = nullptr;
  FILE* f = win32_fopen(file, "rb");
  if (!f) return D3DERR_NOTFOUND;
  std::vector<uint8_t> bytes;
  bool read = win32_readall(f, &bytes);
  // Closed before the result is tested, so a failed read leaves no handle open.
  std::fclose(f);
  if (!read) {
    givetext(std::string(file) + ": the file cannot be read", compilationErrors);
    return D3DXERR_INVALIDDATA;
  }
  // The cast gives null for a null device as well as for one that is not a StateDevice.
  auto* owner = dynamic_cast<StateDevice*>(device);
  if (!owner) {
    givetext(std::string(file) + ": there is no graphics device to compile the effect on", compilationErrors);
    return D3DERR_INVALIDCALL;
  }
  EffectFileData data;
  std::string error;
  // Decoding checks the program indexes and state numbers, so the device is given only data that
  // passed.
  if (!decodeeffectfile(bytes, &data, &error)) {
    givetext(std::string(file) + ": " + error, compilationErrors);
    return D3DXERR_INVALIDDATA;
  }
  HRESULT hr = owner->createeffect(data, effect, &error);
  if (FAILED(hr)) givetext(std::string(file) + ": " + error, compilationErrors);
  return hr;
}
