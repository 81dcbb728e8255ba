/*
 * Checks which calls static meshes and the texture cache make on the Direct3D device. Most tests
 * run on a recording device and compare its log, so they see the calls and their arguments rather
 * than pixels, and they clear the log before a step whose calls are to be counted. The texture
 * tests add a temporary working folder, because the cache opens its files by relative path. The
 * last test uses a real window and device to check the order in which things may be let go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/image_codec.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/staticmesh.h"
#include "render/texturemanager.h"
#include "tests/render/meshfixtures.h"
#include "tests/support/devicefixtures.h"

namespace {

// The program's device is a recording one while a test runs.
struct RecordedDrawing : RecordingDeviceTest {
  // The cached textures were made on the recording device, so they are released before the base
  // class ends its part of the test.
  void TearDown() override {
    CTextureManager::getinstance().releaseall();
    RecordingDeviceTest::TearDown();
  }
  // The provider is made over the buffer that bytes owns, so bytes is declared first and outlives
  // it. When the read fails, the reason is in the mesh's error.
  bool read(CStaticMesh& mesh, const CMeshWriter& w, DWORD usage = D3DUSAGE_WRITEONLY) {
    meshfixtures::TBytes bytes(w.bytes());
    CMemoryDataProvider source = bytes.provider();
    return mesh.read(source, usage, D3DPOOL_DEFAULT);
  }
};

TEST_F(RecordedDrawing, ReadingMakesBuffersOfTheHeadersSizesAndIndexFormat) {
  for (uint32_t size : {2u, 4u}) {
    log.clear();
    CStaticMesh mesh;
    ASSERT_TRUE(read(mesh, meshfixtures::floor(1, 0, size))) << mesh.error;
    ASSERT_NE(mesh.vertexbuffer, nullptr);
    ASSERT_NE(mesh.indexbuffer, nullptr);
    const std::vector<std::string> made = log.texts({"CreateVertexBuffer", "CreateIndexBuffer"});
    ASSERT_EQ(made.size(), 2u);
    // 128 is four vertices of 32 bytes. The format 0x112 is position (0x002), normal (0x010) and
    // one texture coordinate set (0x100).
    EXPECT_NE(made[0].find(" 128 WRITEONLY fvf=0x112"), std::string::npos) << made[0];
    // Six indices take 12 bytes at two bytes each and 24 at four, and the buffer's format has to
    // follow the same size.
    EXPECT_NE(made[1].find(std::to_string(6 * size) + " WRITEONLY " + (size == 2 ? "INDEX16" : "INDEX32")),
              std::string::npos)
        << made[1];
  }
}

TEST_F(RecordedDrawing, DrawsBindTheStreamFormatAndIndicesAndDrawTheirRange) {
  // One floor and five more make 6 x 4 = 24 vertices, the vertex count that the draw calls below
  // have to pass.
  CMeshWriter w = meshfixtures::floor(1, 0);
  for (int i = 0; i < 5; ++i) meshfixtures::addfloor(w, 3.0f * (i + 1), 0, 1);
  // 36 indices: 12 triangles starting at index 6.
  w.groups = {{0, 6}, {6, 30}};
  CStaticMesh mesh;
  ASSERT_TRUE(read(mesh, w)) << mesh.error;
  const std::vector<std::string> names = {"SetStreamSource", "SetFVF", "SetIndices", "DrawIndexedPrimitive"};

  log.clear();
  mesh.draw();
  std::vector<std::string> calls = log.texts(names);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "SetStreamSource 0 vertexbuffer1 0 32");
  EXPECT_EQ(calls[1], "SetFVF 0x112");
  EXPECT_EQ(calls[2], "SetIndices indexbuffer2");
  // Behind the call's name stand the type, base vertex, lowest vertex, vertex count, first index
  // and triangle count: all 36 indices give 12 triangles from index 0.
  EXPECT_EQ(calls[3].substr(calls[3].find(' ') + 1), "TRIANGLELIST 0 0 24 0 12");

  log.clear();
  mesh.drawgroupnostream(1);
  calls = log.texts(names);
  ASSERT_EQ(calls.size(), 3u);
  // The stream is left to the caller, so three calls remain of the four. Group 1 is {6, 30}: it
  // starts at index 6 and has 30 / 3 = 10 triangles.
  EXPECT_EQ(calls[2].substr(calls[2].find(' ') + 1), "TRIANGLELIST 0 0 24 6 10");

  log.clear();
  mesh.drawtriangles(100);  // never more than the indices hold
  const std::string last = log.last("DrawIndexedPrimitive")->text;
  EXPECT_EQ(last.substr(last.find(' ') + 1), "TRIANGLELIST 0 0 24 0 12");
  log.clear();
  mesh.drawgroup(7);  // no such group
  CStaticMesh empty;
  empty.draw();
  // Neither a group number out of range nor a mesh that was never read may reach the device with a
  // draw.
  EXPECT_EQ(log.count("DrawIndexedPrimitive"), 0u);
}

// A texture folder with one 4 x 4 texture and the tile texture.
struct TextureCache : RecordedDrawing {
  std::filesystem::path root, before;
  void SetUp() override {
    RecordedDrawing::SetUp();
    char pattern[] = "/tmp/mossvale_textures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    before = std::filesystem::current_path();
    std::filesystem::current_path(root);
    std::filesystem::create_directories("data/textures");
    writedds("data/textures/rock.dds");
    writedds("data/textures/tiles.dds");
    // A texture kept from earlier would hide a load, and calls already in the log would spoil the
    // counts of CreateTexture, so both are emptied last.
    CTextureManager::getinstance().releaseall();
    log.clear();
  }
  // The base class goes first, while the folder still stands. The old working folder is restored
  // before root is deleted, so that the process does not stand in a folder that is gone.
  void TearDown() override {
    RecordedDrawing::TearDown();
    std::filesystem::current_path(before);
    std::filesystem::remove_all(root);
  }
  static void writedds(const std::string& path) {
    ImageData image;
    // 64 bytes are 4 x 4 pixels of four bytes each, in a single level.
    image.levels.push_back({4, 4, std::vector<uint8_t>(64, 0x80)});
    std::vector<uint8_t> bytes = encodedds(image);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
};

TEST_F(TextureCache, ATextureIsLoadedOnceUntilTheCacheIsReleased) {
  CTextureManager& cache = CTextureManager::getinstance();
  IDirect3DTexture9* rock = cache.gettexture("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(cache.gettexture("rock"), rock);
  EXPECT_EQ(log.count("CreateTexture"), 1u);
  cache.releaseall();
  EXPECT_NE(cache.gettexture("rock"), nullptr);
  // The log was not cleared in between, so 2 means one creation before the release and one after
  // it.
  EXPECT_EQ(log.count("CreateTexture"), 2u);
}

// A file that is there but holds no image: one line with the reader's reason,
// and no word of it being missing.
TEST_F(TextureCache, AnEmptyTextureFileIsReportedOnceWithItsReason) {
  std::ofstream("data/textures/empty.dds", std::ios::binary).flush();
  testing::internal::CaptureStderr();
  EXPECT_NE(CTextureManager::getinstance().gettexture("empty"), nullptr);  // the tiles
  std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("empty.dds"), std::string::npos) << reported;
  EXPECT_EQ(reported.find("not found"), std::string::npos) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
}

TEST_F(TextureCache, AMissingTextureIsReportedOnceAndShowsTheTiles) {
  CTextureManager& cache = CTextureManager::getinstance();
  testing::internal::CaptureStderr();
  IDirect3DTexture9* first = cache.gettexture("moss");
  IDirect3DTexture9* second = cache.gettexture("moss");
  IDirect3DTexture9* tga = cache.gettexturetga("hud");
  std::string reported = testing::internal::GetCapturedStderr();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(tga, nullptr);
  EXPECT_EQ(log.count("CreateTexture"), 2u);  // a tile texture each for "moss" and "hud"
  const std::string message = "Texture .\\data\\textures\\moss.dds not found\n";
  size_t at = reported.find(message);
  ASSERT_NE(at, std::string::npos) << reported;
  // Searching on from just past the first hit shows that the second ask for "moss" reported
  // nothing. The two line ends counted below are then the "moss" line and the "hud" line.
  EXPECT_EQ(reported.find(message, at + 1), std::string::npos) << reported;
  EXPECT_NE(reported.find("Texture .\\data\\textures\\hud.tga not found\n"), std::string::npos) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 2) << reported;

  // Without the tile texture the name holds no texture.
  std::filesystem::remove("data/textures/tiles.dds");
  // This has to be a name not asked for before, as "moss" would still give its cached tiles.
  EXPECT_EQ(cache.gettexture("gone"), nullptr);
}

}  // namespace

namespace {

// The caches keep their meshes and textures to the end of the process, when
// the game's window (and with it everything of its context) has already gone.
TEST(DeviceObjectsAtExit, MeshBuffersTexturesAndTheDeviceLetGoSafelyAfterTheirWindowHasGone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "caches at exit";
  RegisterClassExA(&wc);
  HWND window = CreateWindowExA(0, "caches at exit", "caches at exit", WS_OVERLAPPEDWINDOW, 0, 0, 32, 32, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p{};
  p.BackBufferWidth = p.BackBufferHeight = 32;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = window;
  p.Windowed = TRUE;
  LPDIRECT3DDEVICE9 device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                              &device),
            D3D_OK);
  d3d->Release();
  // The mesh makes its buffers on the program's device, so the real device has to take that place
  // before the read.
  LPDIRECT3DDEVICE9 previous = testing_replacedevice(device);

  auto* mesh = new CStaticMesh;
  meshfixtures::TBytes bytes(meshfixtures::floor(1, 0).bytes());
  CMemoryDataProvider source = bytes.provider();
  ASSERT_TRUE(mesh->read(source, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT)) << mesh->error;
  ASSERT_NE(mesh->vertexbuffer, nullptr);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);

  // The order from here on is what the test is about: the window goes first, then the mesh with
  // its buffers, then the texture, and the device last.
  DestroyWindow(window);
  delete mesh;
  texture->Release();
  // The previous device is put back before this one is released, so the program is not left
  // pointing at a device that has gone.
  testing_replacedevice(previous);
  device->Release();
  UnregisterClassA("caches at exit", nullptr);
}

}  // namespace
