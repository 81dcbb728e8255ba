// The texture cache: one load per name until it is emptied, and the tile
// texture in place of a missing one, reported once.
#include "render/texturemanager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/recording.h"
#include "render/device.h"

namespace {

class TextureCache : public ::testing::Test {
 protected:
  void SetUp() override {
    device = testing_createrecordingdevice(&log, 64, 64);
    replaced = testing_replacedevice(device);
  }
  void TearDown() override {
    cache.releaseall();
    testing_replacedevice(replaced);
    device->Release();
  }
  size_t loads() const { return log.count("CreateTexture"); }
  static size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 replaced = nullptr;
  CTextureManager cache;
};

}  // namespace

TEST_F(TextureCache, ANameIsLoadedOnceUntilTheCacheIsEmptied) {
  LPDIRECT3DTEXTURE9 first = cache.gettexture("main_menu");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.gettexture("main_menu"), first);
  EXPECT_EQ(loads(), 1u);
  // One name is one texture, whichever file it came from.
  EXPECT_EQ(cache.gettexturetga("main_menu"), first);
  EXPECT_EQ(loads(), 1u);
  ASSERT_NE(cache.gettexturetga("intro_slide0"), nullptr);
  EXPECT_EQ(loads(), 2u);

  cache.releaseall();
  EXPECT_TRUE(cache.textures.empty());
  cache.gettexture("main_menu");
  EXPECT_EQ(loads(), 3u) << "loaded again after the cache was emptied";
}

TEST_F(TextureCache, AMissingTextureIsReportedOnceAndShowsTheTiles) {
  struct Case {
    const char* name;
    bool tga;
    const char* message;
  };
  const Case cases[] = {
      {"no_such_image", false, "Texture .\\data\\textures\\no_such_image.dds not found\n"},
      {"no_such_slide", true, "Texture .\\data\\textures\\no_such_slide.tga not found\n"},
  };
  for (const Case& c : cases) {
    log.clear();
    testing::internal::CaptureStderr();
    LPDIRECT3DTEXTURE9 first = c.tga ? cache.gettexturetga(c.name) : cache.gettexture(c.name);
    LPDIRECT3DTEXTURE9 again = c.tga ? cache.gettexturetga(c.name) : cache.gettexture(c.name);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, c.message), 1u) << said;
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(again, first);
    ASSERT_EQ(loads(), 1u) << c.name;
    EXPECT_NE(log.texts({"CreateTexture"})[0].find(" 256x256 "), std::string::npos) << "the tile texture";
  }
}

TEST_F(TextureCache, WithoutTheTileTextureAMissingNameHoldsNothing) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path empty = fs::temp_directory_path() / ("mossvale_no_textures_" + std::to_string(getpid()));
  fs::create_directories(empty);
  fs::current_path(empty);
  testing::internal::CaptureStderr();
  LPDIRECT3DTEXTURE9 first = cache.gettexture("main_menu");
  LPDIRECT3DTEXTURE9 again = cache.gettexture("main_menu");
  std::string said = testing::internal::GetCapturedStderr();
  fs::current_path(before);
  fs::remove_all(empty);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(cache.textures.count("main_menu"), 1u);
  EXPECT_EQ(occurrences(said, "Texture .\\data\\textures\\main_menu.dds not found\n"), 1u) << said;
  cache.releaseall();
}
