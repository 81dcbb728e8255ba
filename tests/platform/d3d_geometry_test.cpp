// Geometry by vertex format codes: the layouts of the game's codes, and
// drawing from write-only buffers filled by lock and unlock.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/d3d/vertexformat.h"
#include "tests/platform/graphicstest.h"

using graphicstest::pixel;

TEST(VertexFormats, TheGamesCodesHaveTheirStrides) {
  struct Case {
    DWORD fvf;
    UINT stride;
    int texcount;
    int lastsize;  // floats of the last texture set
  };
  const Case cases[] = {
      {0x002, 12, 0, 0},  {0x042, 16, 0, 0},  {0x102, 20, 1, 2}, {0x202, 28, 2, 2},
      {0x112, 32, 1, 2},  {0x802D2, 56, 2, 4}, {0x200312, 56, 3, 4},
  };
  for (const Case& c : cases) {
    VertexLayout layout = decodefvf(c.fvf);
    ASSERT_TRUE(layout.valid) << std::hex << c.fvf;
    EXPECT_EQ(layout.stride, c.stride) << std::hex << c.fvf;
    EXPECT_EQ(layout.texcount, c.texcount) << std::hex << c.fvf;
    if (c.texcount) EXPECT_EQ(layout.texsize[c.texcount - 1], c.lastsize) << std::hex << c.fvf;
  }
  // The skinned vertex: position, normal, two 4-byte slots, then the sets.
  VertexLayout skinned = decodefvf(0x802D2);
  EXPECT_EQ(skinned.diffuseoffset, 24);
  EXPECT_EQ(skinned.specularoffset, 28);
  EXPECT_EQ(skinned.texoffset[1], 40);
  EXPECT_FALSE(decodefvf(0).valid) << "no position";
  EXPECT_FALSE(decodefvf(0x1).valid) << "bits we do not know";
}

TEST_F(DrawingTest, BuffersFilledByLockDrawWithAndWithoutIndices) {
  struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 32, "format 0x112");
  // Two quads side by side in clip space, after two vertices that a base vertex skips.
  const Vertex vertices[] = {
      {9, 9, 9, 0, 0, 1, 0, 0},       {9, 9, 9, 0, 0, 1, 0, 0},        // skipped
      {-1, 1, 0.5f, 0, 0, 1, 0, 0},   {0, 1, 0.5f, 0, 0, 1, 0, 0},     // left quad
      {-1, -1, 0.5f, 0, 0, 1, 0, 0},  {0, -1, 0.5f, 0, 0, 1, 0, 0},
      {0, 1, 0.5f, 0, 0, 1, 0, 0},    {1, 1, 0.5f, 0, 0, 1, 0, 0},     // right quad
      {0, -1, 0.5f, 0, 0, 1, 0, 0},   {1, -1, 0.5f, 0, 0, 1, 0, 0},
  };
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(device->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
  void* bytes = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &bytes, 0), D3D_OK);
  std::memcpy(bytes, vertices, sizeof vertices);
  EXPECT_EQ(vb->Lock(0, 0, &bytes, 0), D3DERR_INVALIDCALL) << "locked already";
  ASSERT_EQ(vb->Unlock(), D3D_OK);

  const uint16_t short16[] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
  const uint32_t long32[] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
  IDirect3DIndexBuffer9* ib16 = nullptr;
  IDirect3DIndexBuffer9* ib32 = nullptr;
  device->CreateIndexBuffer(sizeof short16, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib16, nullptr);
  device->CreateIndexBuffer(sizeof long32, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT, &ib32, nullptr);
  ib16->Lock(0, 0, &bytes, 0);
  std::memcpy(bytes, short16, sizeof short16);
  ib16->Unlock();
  ib32->Lock(0, 0, &bytes, 0);
  std::memcpy(bytes, long32, sizeof long32);
  ib32->Unlock();

  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  const D3DCOLOR white = 0xffffffff, black = 0xff000000;
  for (IDirect3DIndexBuffer9* ib : {ib16, ib32}) {
    // The second group of six indices: the right quad only.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, black, 1, 0);
    device->SetStreamSource(0, vb, 0, sizeof(Vertex));
    device->SetFVF(0x112);
    device->SetIndices(ib);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 8, 6, 2), D3D_OK);
    EXPECT_EQ(pixel(device, 8, 24), black);
    EXPECT_EQ(pixel(device, 56, 24), white) << "drawn in the vertices' own colour: white";
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 8, 12, 1), D3DERR_INVALIDCALL)
        << "past the indices";
  }
  // Without indices, from a stream offset: the left quad as a strip.
  device->Clear(0, nullptr, D3DCLEAR_TARGET, black, 1, 0);
  device->SetStreamSource(0, vb, 2 * sizeof(Vertex), sizeof(Vertex));
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_EQ(pixel(device, 8, 24), white);
  EXPECT_EQ(pixel(device, 56, 24), black);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 6, 2), D3DERR_INVALIDCALL) << "past the vertices";

  // A draw from memory unbinds stream 0, as Direct3D does.
  const Vertex one[3] = {vertices[2], vertices[3], vertices[4]};
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, one, sizeof(Vertex));
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
  device->SetIndices(nullptr);
  ib16->Release();
  ib32->Release();
  vb->Release();
}
