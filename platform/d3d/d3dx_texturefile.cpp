// D3DXCreateTextureFromFileA over our image readers: a managed texture in the
// file's format with the whole mip chain; a DDS file stored as the texture keeps
// it lends the texture its mapped bytes.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d/resources.h"
#include "platform/d3dx.h"
#include "platform/image_codec.h"

namespace {

D3DFORMAT formatof(PixelFormat format) {
  switch (format) {
    case PixelFormat::DXT1: return D3DFMT_DXT1;
    case PixelFormat::DXT3: return D3DFMT_DXT3;
    case PixelFormat::DXT5: return D3DFMT_DXT5;
    default: return D3DFMT_A8R8G8B8;
  }
}

void report(const std::string& file, const std::string& why) {
  OutputDebugStringA(("Texture " + file + ": " + why + "\n").c_str());
}

// Keeps the levels that have the sizes of a mip chain and the bytes their
// format needs; an uncompressed image gets the levels it lacks made from level 0.
bool fitlevels(ImageData* image, D3DFORMAT format, std::string* why) {
  if (image->levels.empty() || image->levels[0].width <= 0 || image->levels[0].height <= 0) {
    *why = "the image has no pixels";
    return false;
  }
  UINT w = static_cast<UINT>(image->levels[0].width), h = static_cast<UINT>(image->levels[0].height);
  UINT full = fullmipcount(w, h);
  size_t good = 0;
  for (size_t i = 0; i < image->levels.size() && i < full; ++i) {
    const ImageLevel& level = image->levels[i];
    UINT lw = std::max(1u, w >> i), lh = std::max(1u, h >> i);
    if (static_cast<UINT>(level.width) != lw || static_cast<UINT>(level.height) != lh ||
        level.bytes.size() < levelbytes(format, lw, lh))
      break;
    good = i + 1;
  }
  if (good == 0) {
    *why = "the first level is shorter than its size needs";
    return false;
  }
  image->levels.resize(good);
  if (format == D3DFMT_A8R8G8B8 && good < full) {
    image->levels.resize(1);
    buildmiplevels(image);
  }
  return true;
}

// A DDS file whose levels are stored as the texture keeps them, with the whole
// mip chain (or DXT blocks, which get no levels made), is mapped into memory
// and its levels used where they lie: no copy of the file's bytes. Null for
// any other file, or one shorter than its levels, which the whole-file reader
// handles.
IDirect3DTexture9* mapkeptdds(LPDIRECT3DDEVICE9 device, int fd) {
  std::vector<uint8_t> header(DDS_HEADER_BYTES);
  const ssize_t got = pread(fd, header.data(), header.size(), 0);
  header.resize(got > 0 ? static_cast<size_t>(got) : 0);
  DdsKeptLevels dds;
  if (!ddskeptlevels(header, &dds)) return nullptr;
  const D3DFORMAT format = formatof(dds.format);
  const UINT w = static_cast<UINT>(dds.width), h = static_cast<UINT>(dds.height);
  if (format == D3DFMT_A8R8G8B8 && dds.sizes.size() < fullmipcount(w, h)) return nullptr;
  size_t total = dds.offset;
  for (size_t i = 0; i < dds.sizes.size(); ++i) {
    if (dds.sizes[i] != levelbytes(format, std::max(1u, w >> i), std::max(1u, h >> i))) return nullptr;
    total += dds.sizes[i];
  }
  struct stat s {};
  if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || static_cast<size_t>(s.st_size) < total) return nullptr;
  std::shared_ptr<const MappedFile> file = MappedFile::map(fd, static_cast<size_t>(s.st_size));
  if (!file) return nullptr;
  IDirect3DTexture9* made = nullptr;
  {
    TextureLevelsFromFile fromfile;
    if (FAILED(device->CreateTexture(w, h, static_cast<UINT>(dds.sizes.size()), 0, format, D3DPOOL_MANAGED,
                                     &made, nullptr)))
      return nullptr;
  }
  Texture* texture = ourtexture(made);
  if (texture && texture->takefilelevels(std::move(file), dds.offset)) return made;
  made->Release();
  return nullptr;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, LPDIRECT3DTEXTURE9* texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !file) return D3DERR_INVALIDCALL;
  const int fd = open(win32_path(file).c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file is the caller's to report: it knows what the file was for.
  if (fd < 0) return D3DERR_NOTFOUND;
  const std::string path = file;
  const bool dds = path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".dds") == 0;
  IDirect3DTexture9* kept = dds ? mapkeptdds(device, fd) : nullptr;
  close(fd);
  if (kept) {
    *texture = kept;
    return D3D_OK;
  }
  ImageData image;
  std::string why;
  if (!loadimagefile(file, &image, &why)) {
    // The reader's reason already names the file.
    OutputDebugStringA(("Texture " + why + "\n").c_str());
    return D3DXERR_INVALIDDATA;
  }
  D3DFORMAT format = formatof(image.format);
  if (!fitlevels(&image, format, &why)) {
    report(file, why);
    return D3DXERR_INVALIDDATA;
  }
  UINT w = static_cast<UINT>(image.levels[0].width), h = static_cast<UINT>(image.levels[0].height);
  IDirect3DTexture9* made = nullptr;
  HRESULT hr;
  {
    // Every level is copied whole below, or the texture goes again unseen.
    TextureLevelsWrittenWhole written;
    hr = device->CreateTexture(w, h, static_cast<UINT>(image.levels.size()), 0, format, D3DPOOL_MANAGED, &made,
                               nullptr);
  }
  if (FAILED(hr)) {
    report(file, "the device cannot make a texture of its size and format");
    return hr;
  }
  for (UINT i = 0; i < image.levels.size(); ++i) {
    const ImageLevel& level = image.levels[i];
    D3DLOCKED_RECT locked;
    if (FAILED(made->LockRect(i, &locked, nullptr, 0))) {
      made->Release();
      return D3DERR_INVALIDCALL;
    }
    std::memcpy(locked.pBits, level.bytes.data(), levelbytes(format, level.width, level.height));
    made->UnlockRect(i);
  }
  *texture = made;
  return D3D_OK;
}
