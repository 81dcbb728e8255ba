// Textures from ".dds" and ".tga" files, written by our own writers, drawn
// upright; missing and malformed files fail with a result code.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/image_codec.h"
#include "platform/testing/recording.h"
#include "tests/platform/graphicstest.h"

using graphicstest::hex;
using graphicstest::near;
using graphicstest::pixel;

namespace {

// The member order must match the FVF used in drawtexture(): a transformed position with rhw, then
// one pair of texture coordinates. Its size is passed as the vertex stride.
struct ScreenVertex {
  float x, y, z, rhw, u, v;
};

// The texture in pixels (x0, y0) to (x1, y1) of the back buffer.
void drawtexture(LPDIRECT3DDEVICE9 device, IDirect3DTexture9* texture, float x0, float y0, float x1, float y1) {
  // Direct3D 9 puts pixel centres at whole coordinates, so moving the corners by half a pixel
  // lines the quad up with pixel edges. A 4 x 4 texture drawn 4 pixels wide then maps one texel to
  // each pixel.
  const ScreenVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0, 1, 0, 0}, {x1 - 0.5f, y0 - 0.5f, 0, 1, 1, 0},
                             {x0 - 0.5f, y1 - 0.5f, 0, 1, 0, 1}, {x1 - 0.5f, y1 - 0.5f, 0, 1, 1, 1}};
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
  // A bound texture is kept alive by the device; unbinding it lets the caller's Release be the
  // last one.
  device->SetTexture(0, nullptr);
}

std::string writefile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = std::string(MOSSVALE_BINARY_DIR) + "/" + name;
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before its path is returned. A file of the same name is replaced.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// 4 x 4 pixels: a different colour in each quarter, opaque.
ImageData quarters() {
  const D3DCOLOR colours[4] = {D3DCOLOR_XRGB(0xff, 0, 0), D3DCOLOR_XRGB(0, 0xff, 0), D3DCOLOR_XRGB(0, 0, 0xff),
                               D3DCOLOR_XRGB(0xff, 0xff, 0xff)};
  ImageData image;
  ImageLevel level;
  level.width = level.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Halving the coordinates picks the quarter in the order top left, top right, bottom left,
      // bottom right: (3, 0) gives 1 and (0, 3) gives 2.
      D3DCOLOR c = colours[(y / 2) * 2 + x / 2];
      // The lowest byte comes first, so the bytes are stored as blue, green, red, alpha.
      level.bytes.insert(level.bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                             static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)});
    }
  // Only the full-size level is filled in; a test that wants smaller levels in the file has to add
  // them.
  image.levels.push_back(level);
  return image;
}

}  // namespace

TEST_F(DrawingTest, MissingAndMalformedTextureFilesFailWithAResultCode) {
  // A made-up non-null pointer, never dereferenced, proves that a failed load sets the out pointer
  // to null.
  IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileA(device, ".\\data\\textures\\no_such_texture.dds", &texture), D3DERR_NOTFOUND);
  EXPECT_EQ(texture, nullptr);
  std::vector<uint8_t> tga = encodetga(quarters(), false);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // In turn: bytes that are no DDS header, no bytes at all, a TGA cut in half, and a sound TGA
  // under an extension that is not accepted.
  const Case cases[] = {{"garbage.dds", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'd', 's'}},
                        {"empty.tga", {}},
                        {"truncated.tga", std::vector<uint8_t>(tga.begin(), tga.begin() + tga.size() / 2)},
                        {"picture.png", tga}};
  for (const Case& c : cases) {
    std::string path = writefile("texture_" + std::string(c.name), c.bytes);
    // Reset for each case, so that the check afterwards does not depend on the case before.
    texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3DXERR_INVALIDDATA) << c.name;
    EXPECT_EQ(texture, nullptr) << c.name;
  }
}

TEST_F(DrawingTest, TexturesWrittenByOurWritersLoadUprightWithTheirWholeMipChain) {
  ImageData image = quarters();
  // One image through three encodings, so each must give the same texture and the same pixels.
  const std::pair<const char*, std::vector<uint8_t>> files[] = {
      {"quarters.tga", encodetga(image, false)},
      {"quarters_rle.tga", encodetga(image, true)},
      {"quarters.dds", encodedds(image)},
  };
  for (const auto& [name, bytes] : files) {
    std::string path = writefile(name, bytes);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3D_OK) << name;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8) << name;
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED) << name;
    // The files hold one level each, so the two smaller ones are made during loading.
    EXPECT_EQ(texture->GetLevelCount(), 3u) << name << ": 4 x 4, 2 x 2, 1 x 1";

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // Point filtering everywhere makes a pixel show one texel of one level, so the colours can be
    // compared exactly and the level in use is known.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    drawtexture(device, texture, 0, 0, 4, 4);
    EXPECT_EQ(pixel(device, 0, 0), D3DCOLOR_XRGB(0xff, 0, 0)) << name << ": the first row is the top";
    EXPECT_EQ(pixel(device, 3, 0), D3DCOLOR_XRGB(0, 0xff, 0)) << name;
    EXPECT_EQ(pixel(device, 0, 3), D3DCOLOR_XRGB(0, 0, 0xff)) << name;
    EXPECT_EQ(pixel(device, 3, 3), D3DCOLOR_XRGB(0xff, 0xff, 0xff)) << name;
    // Drawn at half its size the texture shows its second level.
    drawtexture(device, texture, 10, 10, 12, 12);
    EXPECT_EQ(pixel(device, 10, 10), D3DCOLOR_XRGB(0xff, 0, 0)) << name;
    EXPECT_EQ(pixel(device, 11, 11), D3DCOLOR_XRGB(0xff, 0xff, 0xff)) << name;
    // And at a quarter, the last level: the mean of the four colours.
    drawtexture(device, texture, 20, 20, 21, 21);
    // Each channel is 0xff in two of the four quarters, so its mean is 127.5; the tolerance allows
    // for rounding either way.
    EXPECT_TRUE(near(pixel(device, 20, 20), D3DCOLOR_XRGB(0x80, 0x80, 0x80), 2)) << name << " " << hex(pixel(device, 20, 20));
    texture->Release();
  }
}

TEST_F(DrawingTest, CompressedTexturesKeepTheirFormat) {
  // One 4 x 4 block each, of a red with 565 colour 0xf800 at both ends.
  const uint8_t colour[8] = {0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0};
  // alpha is the value each pixel of the block should decode to, which the blended draw below
  // makes visible.
  struct Case {
    PixelFormat format;
    D3DFORMAT d3d;
    std::vector<uint8_t> block;
    uint8_t alpha;
  };
  std::vector<uint8_t> dxt1(colour, colour + 8);
  // DXT3 stores alpha as 4 bits per pixel; 8 widens to 8 * 17 = 0x88.
  std::vector<uint8_t> dxt3(8, 0x88);  // every pixel's 4-bit alpha 8
  dxt3.insert(dxt3.end(), colour, colour + 8);
  // The six index bytes are zero, so every pixel takes the first end value, 0x80.
  std::vector<uint8_t> dxt5 = {0x80, 0x80, 0, 0, 0, 0, 0, 0};  // alpha 0x80 at both ends
  dxt5.insert(dxt5.end(), colour, colour + 8);
  const Case cases[] = {{PixelFormat::DXT1, D3DFMT_DXT1, dxt1, 0xff},
                        {PixelFormat::DXT3, D3DFMT_DXT3, dxt3, 0x88},
                        {PixelFormat::DXT5, D3DFMT_DXT5, dxt5, 0x80}};
  for (const Case& c : cases) {
    ImageData image;
    image.format = c.format;
    ImageLevel level;
    level.width = level.height = 4;
    level.bytes = c.block;
    image.levels.push_back(level);
    std::string path = writefile("block.dds", encodedds(image));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, c.d3d);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    // Blended over black, red 0xff comes out as the alpha itself, so one pixel checks both colour
    // and alpha: DXT3 should show red 0x88.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    drawtexture(device, texture, 0, 0, 4, 4);
    // Switched off again so that blending does not carry over into later draws.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    EXPECT_TRUE(near(pixel(device, 2, 2), D3DCOLOR_XRGB(c.alpha, 0, 0), 2)) << hex(pixel(device, 2, 2));
    texture->Release();
  }
}

// Files whose levels are stored as the texture keeps them are read straight into
// it: every level holds what the whole-file reader decodes, and a short file
// still fails.
TEST_F(DrawingTest, DdsLevelsStoredAsKeptLoadAsTheReaderDecodesThem) {
  // Builds a DDS file with the given number of levels, for any format that imagelevelbytes() can
  // size.
  auto chain = [](PixelFormat format, int width, int height, int levels) {
    ImageData image;
    image.format = format;
    // Each side halves but never drops below 1: 8 x 4 is followed by 4 x 2, 2 x 1 and 1 x 1.
    for (int i = 0, w = width, h = height; i < levels; ++i, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
      ImageLevel level;
      level.width = w;
      level.height = h;
      level.bytes.resize(imagelevelbytes(format, w, h));
      // The pattern depends on both position and level, wrapping at 256: level 0 starts 1, 8, 15
      // and level 1 starts 41, 48. A wrong offset or a swapped level therefore shows up.
      for (size_t b = 0; b < level.bytes.size(); ++b) level.bytes[b] = static_cast<uint8_t>(b * 7 + 40 * i + 1);
      image.levels.push_back(level);
    }
    return encodedds(image);
  };
  std::vector<uint8_t> trailing = chain(PixelFormat::BGRA8, 8, 4, 4);
  // Surplus bytes after the last level must be ignored and not treated as an error.
  trailing.insert(trailing.end(), 100, 0xEE);
  const std::vector<uint8_t> full = chain(PixelFormat::BGRA8, 8, 4, 4);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  // The two short files cover both ends: one lacks only the last byte of the 1 x 1 level, the
  // other has no pixel data at all.
  const Case cases[] = {
      {"whole chain", full, true},
      {"bytes after the last level", trailing, true},
      {"DXT1, two levels", chain(PixelFormat::DXT1, 8, 8, 2), true},
      {"DXT5, whole chain", chain(PixelFormat::DXT5, 16, 8, 5), true},
      {"short by a byte", std::vector<uint8_t>(full.begin(), full.end() - 1), false},
      {"header only", std::vector<uint8_t>(full.begin(), full.begin() + DDS_HEADER_BYTES), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writefile("kept.dds", c.bytes);
    IDirect3DTexture9* texture = nullptr;
    ImageData decoded;
    std::string error;
    if (!c.loads) {
      // The reader and the texture loader must agree on what is malformed.
      EXPECT_FALSE(decodedds(c.bytes, &decoded, &error));
      EXPECT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3DXERR_INVALIDDATA);
      EXPECT_EQ(texture, nullptr);
      continue;
    }
    ASSERT_TRUE(decodedds(c.bytes, &decoded, &error)) << error;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &texture), D3D_OK);
    // Asserted before the loop, which uses the decoded level count to index the texture's levels.
    ASSERT_EQ(texture->GetLevelCount(), decoded.levels.size());
    for (UINT i = 0; i < decoded.levels.size(); ++i) {
      D3DLOCKED_RECT locked;
      ASSERT_EQ(texture->LockRect(i, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
      // Reads the level as one unbroken run and does not use the pitch, so it relies on rows, or
      // rows of blocks, being stored without padding.
      EXPECT_EQ(std::vector<uint8_t>(bits, bits + decoded.levels[i].bytes.size()), decoded.levels[i].bytes)
          << "level " << i;
      texture->UnlockRect(i);
    }
    texture->Release();
  }
}

// A DDS texture that uses its file's bytes where they lie gets a copy of its
// own once written: the writes show in it alone, not in another texture of the
// same file nor in the file.
TEST_F(DrawingTest, WritingADdsTextureChangesNeitherTheFileNorAnotherTextureOfIt) {
  ImageData image = quarters();
  // Stores the whole chain in the file, so that loading has no levels to make and can use the
  // file's bytes as they are.
  buildmiplevels(&image);
  const std::vector<uint8_t> bytes = encodedds(image);
  const std::string path = writefile("quarters_chain.dds", bytes);
  IDirect3DTexture9* written = nullptr;
  IDirect3DTexture9* other = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &written), D3D_OK);
  ASSERT_EQ(D3DXCreateTextureFromFileA(device, path.c_str(), &other), D3D_OK);
  ASSERT_EQ(written->GetLevelCount(), 3u);
  // Taken while both textures are alive and checked with "at least", since other mapped textures
  // may exist; the count at the end is compared with this one.
  const size_t mapped = testing_mappedtexturefiles();
  EXPECT_GE(mapped, 2u) << "each texture holds its file mapped";

  D3DLOCKED_RECT locked;
  // Locked without D3DLOCK_READONLY, which makes this a write and calls for a copy separate from
  // the file.
  ASSERT_EQ(written->LockRect(0, &locked, nullptr, 0), D3D_OK);
  const uint8_t green[4] = {0, 0xff, 0, 0xff};  // B, G, R, A
  // 16 texels of 4 bytes, written as one run across the four rows.
  for (int texel = 0; texel < 16; ++texel) std::memcpy(static_cast<uint8_t*>(locked.pBits) + texel * 4, green, 4);
  ASSERT_EQ(written->UnlockRect(0), D3D_OK);

  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  drawtexture(device, written, 0, 0, 4, 4);
  // Drawn beside the first texture, so both can be read from the same frame.
  drawtexture(device, other, 10, 0, 14, 4);
  EXPECT_EQ(pixel(device, 0, 0), D3DCOLOR_XRGB(0, 0xff, 0)) << "the written texture shows what was written";
  EXPECT_EQ(pixel(device, 3, 3), D3DCOLOR_XRGB(0, 0xff, 0));
  EXPECT_EQ(pixel(device, 10, 0), D3DCOLOR_XRGB(0xff, 0, 0)) << "the other texture of the file is as the file is";
  EXPECT_EQ(pixel(device, 13, 3), D3DCOLOR_XRGB(0xff, 0xff, 0xff));
  // The written texture's smaller levels still are the file's.
  drawtexture(device, written, 20, 20, 22, 22);
  // At half size level 1 is shown; only level 0 was written, so its top left texel is still red.
  EXPECT_EQ(pixel(device, 20, 20), D3DCOLOR_XRGB(0xff, 0, 0));

  // A read-only lock, so that looking at the other texture does not count as writing it.
  ASSERT_EQ(other->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
  EXPECT_EQ(std::vector<uint8_t>(bits, bits + 64), image.levels[0].bytes);
  other->UnlockRect(0);
  written->Release();
  other->Release();
  // The written texture still counts as holding its mapping after the write, so releasing both
  // lowers the count by exactly two.
  EXPECT_EQ(testing_mappedtexturefiles(), mapped - 2) << "each mapping goes with its texture";
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, bytes) << "the file is unchanged";
}
