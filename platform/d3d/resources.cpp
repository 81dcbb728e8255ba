/*
 * Implements the textures, level surfaces and buffers that a device hands out, with the bytes that
 * callers read and write. A lock returns a pointer into those bytes, and the matching unlock tells
 * the device which level or range may have changed, unless the lock was read-only. Texture levels
 * can instead point into a mapped file until they are first locked for writing. When the last
 * reference goes, the object reports itself to its device, if that still lives, and then deletes
 * itself.
 */
#include "platform/d3d/resources.h"

#include <sys/mman.h>

#include <algorithm>

#include "platform/d3d/statedevice.h"
#include "platform/testing/recording.h"

bool isdepthformat(D3DFORMAT format) { return format == D3DFMT_D24S8 || format == D3DFMT_D16; }

bool iscompressedformat(D3DFORMAT format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

bool isrendertargetformat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A16B16G16R16 ||
         format == D3DFMT_R32F;
}

// Compressed formats count blocks of 4 pixels, rounded up: width 5 gives 2 blocks, so 16 bytes in
// DXT1 and 32 in DXT3 or DXT5.
UINT rowpitch(D3DFORMAT format, UINT width) {
  UINT blocks = std::max(1u, (width + 3) / 4);
  switch (format) {
    case D3DFMT_DXT1:
      return blocks * 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
      return blocks * 16;
    case D3DFMT_A16B16G16R16:
      return width * 8;
    case D3DFMT_D16:
      return width * 2;
    // Four bytes a pixel, which holds for the 8-bit colour formats, R32F and D24S8; a format not
    // listed above gets the same.
    default:
      return width * 4;
  }
}

UINT levelbytes(D3DFORMAT format, UINT width, UINT height) {
  // Rows of blocks for compressed formats: a DXT1 level of 5 x 5 has 2 rows of 16 bytes, 32 in
  // all.
  UINT rows = iscompressedformat(format) ? std::max(1u, (height + 3) / 4) : height;
  return rowpitch(format, width) * rows;
}

UINT fullmipcount(UINT width, UINT height) {
  UINT levels = 1;
  // Follows the longer side: 256 x 64 is halved 8 times until it is 1, giving 9 levels.
  for (UINT size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

const char* formatname(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_A16B16G16R16: return "A16B16G16R16";
    case D3DFMT_R32F: return "R32F";
    case D3DFMT_DXT1: return "DXT1";
    case D3DFMT_DXT3: return "DXT3";
    case D3DFMT_DXT5: return "DXT5";
    case D3DFMT_D24S8: return "D24S8";
    case D3DFMT_D16: return "D16";
    case D3DFMT_INDEX16: return "INDEX16";
    case D3DFMT_INDEX32: return "INDEX32";
    default: return "UNKNOWN";
  }
}

// --- surfaces ---

ULONG Surface::AddRef() { return texture->AddRef(); }
// The count is the texture's, so releasing a surface can delete the texture, and this surface with
// it.
ULONG Surface::Release() { return texture->Release(); }

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  HRESULT hr = texture->GetLevelDesc(level, desc);
  // GetLevelDesc describes the level as a texture; only the type differs for a surface.
  if (SUCCEEDED(hr)) desc->Type = D3DRTYPE_SURFACE;
  return hr;
}

std::string Surface::label() const {
  if (texture->standalone) return texture->core.label;
  return texture->core.label + ".level" + std::to_string(level);
}

// --- textures ---

namespace {
// Counters rather than flags, so that the scope objects below can nest, and one per thread, so
// that textures made on another thread are not affected.
thread_local int levelswrittenwhole = 0;
thread_local int levelsfromfile = 0;
size_t mappedfiles = 0;  // main thread only, as loading and freeing are
}  // namespace

size_t testing_mappedtexturefiles() { return mappedfiles; }

TextureLevelsWrittenWhole::TextureLevelsWrittenWhole() { ++levelswrittenwhole; }
TextureLevelsWrittenWhole::~TextureLevelsWrittenWhole() { --levelswrittenwhole; }
TextureLevelsFromFile::TextureLevelsFromFile() { ++levelsfromfile; }
TextureLevelsFromFile::~TextureLevelsFromFile() { --levelsfromfile; }

std::shared_ptr<const MappedFile> MappedFile::map(int fd, size_t size) {
  // mmap fails for a length of 0, so an empty file is turned away first.
  if (size == 0) return nullptr;
  // Read only, so that populating maps the file's cached pages as they are
  // instead of copying each for writing.
  void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return nullptr;
  ++mappedfiles;
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const uint8_t*>(at), size));
}

MappedFile::~MappedFile() {
  munmap(const_cast<uint8_t*>(bytes), size);
  --mappedfiles;
}

Texture::Texture(DeviceLink link, std::string label, UINT width, UINT height, UINT levelCount,
                 DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : core(std::move(link), std::move(label)), width(width), height(height), usage(usage),
      format(format), pool(pool) {
  // A count of 0 asks for the whole mip chain.
  if (levelCount == 0) levelCount = fullmipcount(width, height);
  UINT w = width, h = height;
  for (UINT i = 0; i < levelCount; ++i) {
    Level level;
    level.width = w;
    level.height = h;
    levels.push_back(std::move(level));
    // Each side halves on its own and stops at 1: 8 x 2 is followed by 4 x 1, 2 x 1 and 1 x 1.
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  // Empty slots, filled by surface() when a level is first asked for.
  surfaces.resize(levels.size());
  // Textures that can't be locked keep no bytes here, and under TextureLevelsFromFile the levels
  // stay empty until takefilelevels.
  if (lockable() && levelsfromfile == 0)
    for (Level& level : levels) {
      const UINT bytes = levelbytes(format, level.width, level.height);
      // The vector's allocator leaves elements added by resize unset, which saves clearing memory
      // that is about to be overwritten; assign writes real zeros.
      if (levelswrittenwhole > 0)
        level.bytes.resize(bytes);
      else
        level.bytes.assign(bytes, 0);
    }
}

Texture::~Texture() = default;

ULONG Texture::AddRef() { return ++core.refs; }

ULONG Texture::Release() {
  if (core.refs == 0) return 0;
  ULONG left = --core.refs;
  if (left == 0) {
    // Told before the delete, while the object is still whole. Once the device has gone the link
    // gives null and only memory is freed.
    if (StateDevice* device = core.device()) device->resourcedestroyed(this);
    delete this;
  }
  return left;
}

// Render targets and depth-stencil textures never can be locked; others can outside the default
// pool, or inside it when they are dynamic.
bool Texture::lockable() const {
  if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return false;
  return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC);
}

bool Texture::takefilelevels(std::shared_ptr<const MappedFile> file, size_t offset) {
  StateDevice* device = core.device();
  if (!file || !device || !lockable()) return false;
  // The first pass over the levels only checks sizes, so a file that is too short leaves the
  // texture as it was.
  size_t at = offset;
  for (const Level& level : levels) {
    const size_t bytes = levelbytes(format, level.width, level.height);
    // Subtracting after the test of at keeps the sum from overflowing. With a file of 100 bytes
    // and at 80, a level of 32 fails because only 20 are left.
    if (at > file->size || bytes > file->size - at) return false;
    at += bytes;
  }
  at = offset;
  for (Level& level : levels) {
    level.bytes = {};
    // Each level shares ownership of the mapping, so it lasts until the last level using it is
    // written to or destroyed.
    level.file = file;
    level.filebytes = file->bytes + at;
    level.filesize = levelbytes(format, level.width, level.height);
    at += level.filesize;
  }
  // Runs once all levels have their bytes, so the device never sees a texture that is half
  // switched over.
  for (UINT i = 0; i < levels.size(); ++i) device->textureunlocked(this, i);
  return true;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (!desc || level >= levels.size()) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{};
  desc->Format = format;
  desc->Type = D3DRTYPE_TEXTURE;
  desc->Usage = usage;
  desc->Pool = pool;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = levels[level].width;
  desc->Height = levels[level].height;
  return D3D_OK;
}

Surface* Texture::surface(UINT level) {
  if (level >= levels.size()) return nullptr;
  // Made once and then kept, so a level gives the same surface pointer every time.
  if (!surfaces[level]) surfaces[level] = std::make_unique<Surface>(this, level);
  return surfaces[level].get();
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = surface(level);
  if (!*out) return D3DERR_INVALIDCALL;
  // This is the reference the caller gives back by calling Release on the surface.
  AddRef();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || level >= levels.size() || !lockable() || !core.device()) return D3DERR_INVALIDCALL;
  Level& l = levels[level];
  // A level can be locked only once at a time, but different levels can be locked together.
  if (l.locked) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(l.width) ||
        rect->bottom > static_cast<LONG>(l.height) || rect->left >= rect->right ||
        rect->top >= rect->bottom)
      return D3DERR_INVALIDCALL;
    if (iscompressedformat(format)) {
      // The pointer can only address whole blocks, so the left and top edges must be multiples of
      // 4.
      if (rect->left % 4 || rect->top % 4) return D3DERR_INVALIDCALL;
      // In DXT1 at width 16 a row of blocks is 32 bytes, so left 8, top 4 starts at 1 * 32 + 2 * 8
      // = 48.
      offset = static_cast<size_t>(rect->top / 4) * rowpitch(format, l.width) +
               static_cast<size_t>(rect->left / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    } else {
      // The row pitch over the width is the bytes of one pixel: at 4 bytes and width 16, left 3,
      // top 2 starts at 2 * 64 + 3 * 4 = 140.
      offset = static_cast<size_t>(rect->top) * rowpitch(format, l.width) +
               static_cast<size_t>(rect->left) * (rowpitch(format, l.width) / l.width);
    }
  }
  if (l.file && !(flags & D3DLOCK_READONLY)) {
    // Written from now on: the level gets a copy of its own.
    l.bytes.assign(l.filebytes, l.filebytes + l.filesize);
    // Only after the copy, since this may drop the last hold on the mapping that filebytes points
    // into.
    l.file.reset();
    l.filebytes = nullptr;
    l.filesize = 0;
  }
  // Catches a level with no bytes yet, such as one made under TextureLevelsFromFile before
  // takefilelevels.
  if (!l.data()) return D3DERR_INVALIDCALL;
  l.locked = true;
  lockflags = flags;
  // The pitch is that of the whole level even for a partial lock, so a caller must step by it and
  // not by the width of its rectangle.
  locked->Pitch = static_cast<INT>(rowpitch(format, l.width));
  // A read-only lock of a file's level points into the mapping, which is read only.
  locked->pBits = const_cast<uint8_t*>(l.data()) + offset;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level >= levels.size() || !levels[level].locked) return D3DERR_INVALIDCALL;
  // Unlocked even when the device has gone and the call then fails.
  levels[level].locked = false;
  StateDevice* device = core.device();
  if (!device) return D3DERR_INVALIDCALL;
  if (!(lockflags & D3DLOCK_READONLY)) device->textureunlocked(this, level);
  return D3D_OK;
}

// --- buffers ---

HRESULT BufferCore::lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (!data || locked || !core.device()) return D3DERR_INVALIDCALL;
  if (offset == 0 && size == 0) size = static_cast<UINT>(bytes.size());
  // The offset is tested first, so that the unsigned subtraction can't wrap.
  if (offset > bytes.size() || size > bytes.size() - offset) return D3DERR_INVALIDCALL;
  // Size 0 means up to the end: offset 40 in a buffer of 100 bytes locks 60.
  if (size == 0) size = static_cast<UINT>(bytes.size()) - offset;
  locked = true;
  // Kept for unlock, which reports just this range to the device.
  lockoffset = offset;
  locksize = size;
  lockflags = flags;
  *data = bytes.data() + offset;
  return D3D_OK;
}

HRESULT BufferCore::unlock() {
  if (!locked) return D3DERR_INVALIDCALL;
  locked = false;
  StateDevice* device = core.device();
  if (!device) return D3DERR_INVALIDCALL;
  if (!(lockflags & D3DLOCK_READONLY)) device->bufferunlocked(this, lockoffset, locksize);
  return D3D_OK;
}

namespace {
// Drops a reference of a buffer object; the last one frees it.
template <typename Buffer>
ULONG releasebuffer(Buffer* object) {
  BufferCore& buffer = object->buffer;
  if (buffer.core.refs == 0) return 0;
  ULONG left = --buffer.core.refs;
  if (left == 0) {
    // The device gets the BufferCore, not the buffer object. It is a member of object, so nothing
    // may use it after the delete; left is copied out for that reason.
    if (StateDevice* device = buffer.core.device()) device->resourcedestroyed(&buffer);
    delete object;
  }
  return left;
}
}  // namespace

VertexBuffer::~VertexBuffer() = default;

ULONG VertexBuffer::Release() { return releasebuffer(this); }

HRESULT VertexBuffer::Unlock() { return buffer.unlock(); }

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DVERTEXBUFFER_DESC{D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, buffer.usage, buffer.pool,
                               static_cast<UINT>(buffer.bytes.size()), fvf};
  return D3D_OK;
}

IndexBuffer::~IndexBuffer() = default;

ULONG IndexBuffer::Release() { return releasebuffer(this); }

HRESULT IndexBuffer::Unlock() { return buffer.unlock(); }

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DINDEXBUFFER_DESC{format, D3DRTYPE_INDEXBUFFER, buffer.usage, buffer.pool,
                              static_cast<UINT>(buffer.bytes.size())};
  return D3D_OK;
}

// --- identification ---

namespace {
template <typename T>
bool ofdevice(const T* object, const ResourceCore& core, const StateDevice* device) {
  // No device given accepts an object of any device. When one is given, an object whose device has
  // gone fails, since its link yields null.
  return object && (!device || core.device() == device);
}
}  // namespace

Texture* ourtexture(IDirect3DBaseTexture9* texture, const StateDevice* device) {
  // The cast gives null both for a null pointer and for another implementation of the interface.
  Texture* t = dynamic_cast<Texture*>(texture);
  return t && ofdevice(t, t->core, device) ? t : nullptr;
}

Surface* oursurface(IDirect3DSurface9* surface, const StateDevice* device) {
  Surface* s = dynamic_cast<Surface*>(surface);
  // A surface has no core of its own; its texture's tells the device.
  return s && ofdevice(s, s->texture->core, device) ? s : nullptr;
}

VertexBuffer* ourvertexbuffer(IDirect3DVertexBuffer9* buffer, const StateDevice* device) {
  VertexBuffer* b = dynamic_cast<VertexBuffer*>(buffer);
  return b && ofdevice(b, b->buffer.core, device) ? b : nullptr;
}

IndexBuffer* ourindexbuffer(IDirect3DIndexBuffer9* buffer, const StateDevice* device) {
  IndexBuffer* b = dynamic_cast<IndexBuffer*>(buffer);
  return b && ofdevice(b, b->buffer.core, device) ? b : nullptr;
}

std::string resourcelabel(IUnknown* object) {
  if (!object) return "null";
  // Tries each class in turn, as the objects share no base of ours that carries the label.
  if (auto* t = dynamic_cast<Texture*>(object)) return t->core.label;
  if (auto* s = dynamic_cast<Surface*>(object)) return s->label();
  if (auto* v = dynamic_cast<VertexBuffer*>(object)) return v->buffer.core.label;
  if (auto* i = dynamic_cast<IndexBuffer*>(object)) return i->buffer.core.label;
  return "foreign";
}
