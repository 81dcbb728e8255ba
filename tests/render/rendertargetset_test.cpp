// Render-target sets on the recording device: what binding and unbinding do
// to the device's targets and depth-stencil surface, and sets that could not
// be made.
#include <gtest/gtest.h>

#include "platform/d3d/resources.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/rendertargetset.h"
#include "tests/support/devicefixtures.h"

namespace {

struct RenderTargetSets : RecordingDeviceTest {
  // The target and depth calls of binding and unbinding the set.
  std::vector<std::string> bindandunbind(TRenderTargetSet& set) {
    log.clear();
    EXPECT_TRUE(SUCCEEDED(set.bind()));
    set.unbind();
    return log.texts({"SetRenderTarget", "SetDepthStencilSurface", "BeginScene", "EndScene"});
  }
  static std::string name(IUnknown* object) { return resourcelabel(object); }
};

TEST_F(RenderTargetSets, ASetWithItsOwnDepthBindsItAndPutsTheDevicesBack) {
  TRenderTargetSet set;
  ASSERT_TRUE(set.create(32, 16, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 2));
  ASSERT_EQ(set.colorsurfaces.size(), 2u);
  ASSERT_NE(set.depthsurface, nullptr);
  const std::vector<std::string> expected = {
      "SetDepthStencilSurface " + name(set.depthsurface), "SetRenderTarget 0 " + name(set.colorsurfaces[0]),
      "SetRenderTarget 1 " + name(set.colorsurfaces[1]),  "BeginScene",
      "EndScene",                                          "SetRenderTarget 0 backbuffer",
      "SetRenderTarget 1 null",                            "SetDepthStencilSurface autodepth"};
  EXPECT_EQ(bindandunbind(set), expected);
  EXPECT_NE(set.gettexture1(), nullptr);
  set.release();
  EXPECT_TRUE(set.colortextures.empty());
  EXPECT_EQ(set.depthsurface, nullptr);
}

TEST_F(RenderTargetSets, ASetWithoutDepthDrawsWithNoneAndOneThatKeepsItTouchesNone) {
  TRenderTargetSet shadow, kept;
  ASSERT_TRUE(shadow.create(32, 16, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN, false, 1));
  ASSERT_TRUE(kept.create(32, 16, D3DFMT_A16B16G16R16, D3DFMT_D16, true, 1));
  EXPECT_EQ(kept.depthtexture, nullptr);
  EXPECT_EQ(bindandunbind(shadow), (std::vector<std::string>{"SetDepthStencilSurface null",
                                                             "SetRenderTarget 0 " + name(shadow.colorsurfaces[0]),
                                                             "BeginScene", "EndScene", "SetRenderTarget 0 backbuffer",
                                                             "SetDepthStencilSurface autodepth"}));
  EXPECT_EQ(bindandunbind(kept), (std::vector<std::string>{"SetRenderTarget 0 " + name(kept.colorsurfaces[0]),
                                                           "BeginScene", "EndScene",
                                                           "SetRenderTarget 0 backbuffer"}));
  shadow.release();
  kept.release();
}

// A set whose textures could not be made binds nothing, so that its pass
// cannot draw into the target that happens to be bound; release frees what
// was made before the failure.
TEST_F(RenderTargetSets, ASetThatCouldNotBeMadeBindsNothing) {
  TRenderTargetSet set;
  // The second texture of two cannot be made in a format that is no colour.
  EXPECT_FALSE(set.create(32, 16, D3DFMT_INDEX16, D3DFMT_D24S8, false, 2));
  log.clear();
  EXPECT_TRUE(FAILED(set.bind()));
  set.unbind();
  EXPECT_EQ(log.texts({"SetRenderTarget", "SetDepthStencilSurface", "BeginScene"}), std::vector<std::string>{});
  set.release();
  EXPECT_TRUE(set.colortextures.empty());

  LPDIRECT3DDEVICE9 mine = testing_replacedevice(nullptr);
  TRenderTargetSet nodevice;
  EXPECT_FALSE(nodevice.create(32, 16, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1));
  EXPECT_TRUE(FAILED(nodevice.bind()));
  testing_replacedevice(mine);
}

}  // namespace
