// The objects a device makes: textures with their level surfaces, vertex and
// index buffers. They keep their description and, where they can be locked, a
// copy of their bytes (or, for a texture read from a file, the file's bytes
// mapped into memory); the backend keeps its own objects (GL names) in
// `backend`. Each holds a link to its device that goes dead when the device is
// released, after which releasing the object frees only its memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/direct3d9.h"

class StateDevice;

struct DeviceLife {
  StateDevice* device = nullptr;  // null once the device is gone
};
using DeviceLink = std::shared_ptr<DeviceLife>;

// What a backend keeps for one object. It must not reach the graphics library
// in its destructor: the device frees the library's objects while it lives.
struct BackendObject {
  virtual ~BackendObject() = default;
};

// Reference count, device link and name in logs.
struct ResourceCore {
  ResourceCore(DeviceLink link, std::string label) : link(std::move(link)), label(std::move(label)) {}
  ULONG refs = 1;
  DeviceLink link;
  std::string label;
  std::unique_ptr<BackendObject> backend;
  StateDevice* device() const { return link ? link->device : nullptr; }
};

bool isdepthformat(D3DFORMAT format);
bool iscompressedformat(D3DFORMAT format);
bool isrendertargetformat(D3DFORMAT format);
// Bytes of one row of pixels (of 4 x 4 blocks for compressed formats), and of a whole level.
UINT rowpitch(D3DFORMAT format, UINT width);
UINT levelbytes(D3DFORMAT format, UINT width, UINT height);
// Levels of the whole mip chain down to 1 x 1.
UINT fullmipcount(UINT width, UINT height);
const char* formatname(D3DFORMAT format);

// An allocator whose new elements are left unset instead of zeroed, for level
// bytes that their writer fills whole at once.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};

// While one lives on this thread, new textures leave their level bytes unset:
// their maker writes every level whole before anything reads it.
struct TextureLevelsWrittenWhole {
  TextureLevelsWrittenWhole();
  ~TextureLevelsWrittenWhole();
};

// A file mapped whole into memory, read only, its pages in place from the
// start: the texture levels read from it use the file's bytes where they lie
// instead of a copy. Unmapped when the last texture holding it goes.
class MappedFile {
 public:
  // Null when the open file cannot be mapped.
  static std::shared_ptr<const MappedFile> map(int fd, size_t size);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const uint8_t* const bytes;
  const size_t size;

 private:
  MappedFile(const uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}
};

// While one lives on this thread, new textures get no level bytes: their maker
// gives them the levels of a mapped file (Texture::takefilelevels) at once.
struct TextureLevelsFromFile {
  TextureLevelsFromFile();
  ~TextureLevelsFromFile();
};

class Texture;

// One level of a texture. Its references are the texture's.
class Surface final : public IDirect3DSurface9 {
 public:
  Surface(Texture* texture, UINT level) : texture(texture), level(level) {}
  ULONG AddRef() override;
  ULONG Release() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;

  Texture* const texture;
  const UINT level;
  std::string label() const;
};

class Texture final : public IDirect3DTexture9 {
 public:
  struct Level {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint8_t, UnsetAllocator<uint8_t>> bytes;  // only for textures that can be locked
    // Instead of bytes of its own, the level's bytes where they lie in a mapped
    // file, until it is locked for writing, which copies them into bytes.
    std::shared_ptr<const MappedFile> file;
    const uint8_t* filebytes = nullptr;
    size_t filesize = 0;
    bool locked = false;

    const uint8_t* data() const { return file ? filebytes : bytes.data(); }
    size_t size() const { return file ? filesize : bytes.size(); }
  };

  Texture(DeviceLink link, std::string label, UINT width, UINT height, UINT levels, DWORD usage,
          D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;

  ULONG AddRef() override;
  ULONG Release() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return static_cast<DWORD>(levels.size()); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  bool lockable() const;
  // Gives the levels, level 0 first, the bytes of the file from offset on, one
  // after another, and hands each to the device as an unlock after writing it
  // would. False, changing nothing, when the file is too short or the texture
  // cannot be locked.
  bool takefilelevels(std::shared_ptr<const MappedFile> file, size_t offset);
  // The surface of a level without adding a reference.
  Surface* surface(UINT level);

  ResourceCore core;
  const UINT width;
  const UINT height;
  const DWORD usage;
  const D3DFORMAT format;
  const D3DPOOL pool;
  std::vector<Level> levels;
  // A surface made on its own (back buffer, depth-stencil surface): the texture
  // is only its storage and is never handed out.
  bool standalone = false;

 private:
  std::vector<std::unique_ptr<Surface>> surfaces;
  DWORD lockflags = 0;
};

// Bytes of a vertex or an index buffer.
struct BufferCore {
  BufferCore(DeviceLink link, std::string label, UINT size, DWORD usage, D3DPOOL pool)
      : core(std::move(link), std::move(label)), bytes(size), usage(usage), pool(pool) {}
  ResourceCore core;
  std::vector<uint8_t> bytes;
  DWORD usage;
  D3DPOOL pool;
  bool locked = false;
  UINT lockoffset = 0;
  UINT locksize = 0;
  DWORD lockflags = 0;

  HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
  HRESULT unlock();
};

class VertexBuffer final : public IDirect3DVertexBuffer9 {
 public:
  VertexBuffer(DeviceLink link, std::string label, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool)
      : buffer(std::move(link), std::move(label), size, usage, pool), fvf(fvf) {}
  ~VertexBuffer() override;
  ULONG AddRef() override { return ++buffer.core.refs; }
  ULONG Release() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
    return buffer.lock(offset, size, data, flags);
  }
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  BufferCore buffer;
  const DWORD fvf;
};

class IndexBuffer final : public IDirect3DIndexBuffer9 {
 public:
  IndexBuffer(DeviceLink link, std::string label, UINT size, DWORD usage, D3DFORMAT format,
              D3DPOOL pool)
      : buffer(std::move(link), std::move(label), size, usage, pool), format(format) {}
  ~IndexBuffer() override;
  ULONG AddRef() override { return ++buffer.core.refs; }
  ULONG Release() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
    return buffer.lock(offset, size, data, flags);
  }
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

  BufferCore buffer;
  const D3DFORMAT format;
};

// Our own object behind an interface pointer, or null for anything else
// (objects of another device included, when a device is given).
Texture* ourtexture(IDirect3DBaseTexture9* texture, const StateDevice* device = nullptr);
Surface* oursurface(IDirect3DSurface9* surface, const StateDevice* device = nullptr);
VertexBuffer* ourvertexbuffer(IDirect3DVertexBuffer9* buffer, const StateDevice* device = nullptr);
IndexBuffer* ourindexbuffer(IDirect3DIndexBuffer9* buffer, const StateDevice* device = nullptr);
// The name of any of our objects in logs, "null" for none.
std::string resourcelabel(IUnknown* object);
