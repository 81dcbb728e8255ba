// D3DXCreateTextureFromFileA over our image readers: a managed texture in the
// file's format with the whole mip chain; a DDS file stored as the texture keeps
// it is read straight into the texture.
#include <strings.h>
#include <sys/stat.h>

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
// mip chain (or DXT blocks, which get no levels made), read straight into the
// texture's levels: no copy of the file in memory. Null for any other file,
// or one shorter than its levels, which the whole-file reader handles.
IDirect3DTexture9* readkeptdds(LPDIRECT3DDEVICE9 device, FILE* f) {
  std::vector<uint8_t> header(DDS_HEADER_BYTES);
  header.resize(std::fread(header.data(), 1, header.size(), f));
  DdsKeptLevels dds;
  if (!ddskeptlevels(header, &dds)) return nullptr;
  const D3DFORMAT format = formatof(dds.format);
  const UINT w = static_cast<UINT>(dds.width), h = static_cast<UINT>(dds.height);
  if (format == D3DFMT_A8R8G8B8 && dds.sizes.size() < fullmipcount(w, h)) return nullptr;
  size_t total = dds.offset;
  for (size_t bytes : dds.sizes) total += bytes;
  struct stat s {};
  if (fstat(fileno(f), &s) != 0 || !S_ISREG(s.st_mode) || static_cast<size_t>(s.st_size) < total) return nullptr;
  IDirect3DTexture9* made = nullptr;
  {
    // Every level is read whole below, or the texture goes again unseen.
    TextureLevelsWrittenWhole written;
    if (FAILED(device->CreateTexture(w, h, static_cast<UINT>(dds.sizes.size()), 0, format, D3DPOOL_MANAGED,
                                     &made, nullptr)))
      return nullptr;
  }
  bool ok = std::fseek(f, static_cast<long>(dds.offset), SEEK_SET) == 0;
  for (UINT i = 0; ok && i < dds.sizes.size(); ++i) {
    D3DLOCKED_RECT locked;
    ok = SUCCEEDED(made->LockRect(i, &locked, nullptr, 0));
    if (!ok) break;
    ok = std::fread(locked.pBits, 1, dds.sizes[i], f) == dds.sizes[i];
    made->UnlockRect(i);
  }
  if (ok) return made;
  made->Release();
  return nullptr;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR file, LPDIRECT3DTEXTURE9* texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device || !file) return D3DERR_INVALIDCALL;
  FILE* f = win32_fopen(file, "rb");
  // A missing file is the caller's to report: it knows what the file was for.
  if (!f) return D3DERR_NOTFOUND;
  const std::string path = file;
  const bool dds = path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".dds") == 0;
  IDirect3DTexture9* kept = dds ? readkeptdds(device, f) : nullptr;
  std::fclose(f);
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
  HRESULT hr = device->CreateTexture(w, h, static_cast<UINT>(image.levels.size()), 0, format,
                                     D3DPOOL_MANAGED, &made, nullptr);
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
