// The texture cache keys its textures by name alone: the ".dds" and the ".tga"
// of one name are one texture.
#include "render/texturemanager.h"

#include <gtest/gtest.h>

#include "platform/testing/recording.h"
#include "render/device.h"

TEST(TextureCacheNames, OneNameIsOneTextureWhicheverFileItCameFrom) {
  CallLog log;
  LPDIRECT3DDEVICE9 device = testing_createrecordingdevice(&log, 64, 64);
  LPDIRECT3DDEVICE9 replaced = testing_replacedevice(device);
  CTextureManager& cache = CTextureManager::getinstance();
  cache.releaseall();
  IDirect3DTexture9* menu = cache.gettexture("main_menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(cache.gettexturetga("main_menu"), menu);
  ASSERT_NE(cache.gettexturetga("intro_slide0"), nullptr);
  EXPECT_EQ(cache.gettexture("intro_slide0"), cache.gettexturetga("intro_slide0"));
  EXPECT_EQ(log.count("CreateTexture"), 2u);
  EXPECT_EQ(cache.size(), 2u);
  cache.releaseall();
  testing_replacedevice(replaced);
  device->Release();
}
