// The extension library's byte buffer, which carries compiler messages.
#include <vector>

#include "platform/d3dx.h"

namespace {
class Buffer final : public ID3DXBuffer {
 public:
  // The vector zeroes the bytes, so the content is defined before the caller fills it.
  explicit Buffer(DWORD size) : bytes(size) {}
  void* GetBufferPointer() override { return bytes.data(); }
  DWORD GetBufferSize() override { return static_cast<DWORD>(bytes.size()); }
  // No references are counted: the first Release frees the buffer, and the pointer from
  // GetBufferPointer dies with it.
  ULONG Release() override {
    delete this;
    return 0;
  }

 private:
  std::vector<char> bytes;
};
}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = new Buffer(size);
  return D3D_OK;
}
