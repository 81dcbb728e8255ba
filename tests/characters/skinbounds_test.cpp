// A character's posed bounds hold every vertex of its skinned mesh as the
// skinning shader places it, through each of its animations; a vertex that
// names a palette entry its group lacks leaves the mesh without bounds.
#include "characters/skinbounds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "characters/charactercoremodel.h"
#include "characters/charactermodel.h"
#include "characters/skinnedvertex.h"
#include "render/texturemanager.h"
#include "tests/support/devicefixtures.h"

namespace {

// Vertex v as skin.vert places it: the sum over its weights of the bone's
// palette rotation and translation applied to its position.
D3DXVECTOR3 skinned(const CStaticMesh& mesh, uint32_t v, const std::vector<float>& palette) {
  const unsigned char* vertex = mesh.vertexdata.data() + static_cast<size_t>(v) * mesh.vertexsize();
  float p[3];
  std::memcpy(p, vertex, sizeof p);
  D3DXVECTOR3 out(0, 0, 0);
  for (int k = 0; k < 4; ++k) {
    // Weights are stored as bytes, so 255 is a full 1.0 and 51 is 0.2. Weight k goes with index k
    // of the same vertex, so the order of the four slots does not change the sum.
    const float w = vertex[skinnedweightsoffset + k] / 255.0f;
    if (w <= 0) continue;
    // A palette entry is 12 floats, three columns of rotation and then the translation, so index 2
    // starts at float 24 and its translation is at floats 33 to 35.
    const float* b = &palette[static_cast<size_t>(vertex[skinnedindicesoffset + k]) * 12];
    out.x += (b[0] * p[0] + b[3] * p[1] + b[6] * p[2] + b[9]) * w;
    out.y += (b[1] * p[0] + b[4] * p[1] + b[7] * p[2] + b[10]) * w;
    out.z += (b[2] * p[0] + b[5] * p[1] + b[8] * p[2] + b[11]) * w;
  }
  return out;
}

class SkinBounds : public RecordingDeviceTest {
 protected:
  void TearDown() override {
    CTextureManager::getinstance().releaseall();
    RecordingDeviceTest::TearDown();
  }
};

TEST_F(SkinBounds, EveryCharactersPosedBoundsHoldItsDrawnVerticesThroughItsAnimations) {
  for (const char* name : {"Ketrel", "minion"}) {
    CCharacterCoreModel core(name);
    ASSERT_TRUE(core.load()) << name;
    std::unique_ptr<CCharacterModel> model(core.createmodel());
    const CStaticMesh& mesh = *core.skinnedmesh;
    ASSERT_GT(mesh.vertexcount(), 0u) << name;
    int poses = 0;
    for (const auto& [animation, info] : core.animations) {
      if (info->id < 0) continue;
      model->getmixer()->clearCycle(info->id, 0);
      // With no blend in or out, the action stands at full weight from its first update instead of
      // easing in.
      model->getmixer()->executeAction(info->id, 0, 0);
      for (int step = 0; step < 4; ++step) {
        model->update(0.15f);
        D3DXVECTOR3 low, high;
        ASSERT_TRUE(model->posedbounds(&low, &high)) << name << " " << animation;
        ++poses;
        for (size_t g = 0; g < mesh.groups.size(); ++g) {
          std::vector<float> palette;
          if (!model->bonepalette(g, &palette)) continue;
          const TMeshGroup& group = mesh.groups[g];
          // Walking the index range checks only vertices that the group's triangles draw, with the
          // palette of that same group.
          for (uint32_t i = group.first; i < group.first + group.count; ++i) {
            const D3DXVECTOR3 p = skinned(mesh, mesh.index(i), palette);
            for (int c = 0; c < 3; ++c) {
              ASSERT_GE(p[c], low[c] - 1e-4f) << name << " " << animation << " axis " << c;
              ASSERT_LE(p[c], high[c] + 1e-4f) << name << " " << animation << " axis " << c;
            }
          }
        }
      }
    }
    // Each animation gives four poses, so two make 8 and fail here; at least three must have been
    // played.
    EXPECT_GT(poses, 8) << name << ": too few animations were tried";
  }
}

TEST_F(SkinBounds, AVertexNamingAPaletteEntryItsGroupLacksLeavesNoBounds) {
  CCharacterCoreModel core("Ketrel");
  ASSERT_TRUE(core.load());
  CStaticMesh& mesh = *core.skinnedmesh;
  // The unspoiled mesh must be usable first, or the final check would prove nothing about the
  // edited vertex.
  ASSERT_TRUE(skinboxes(mesh).usable);
  const uint32_t v = mesh.index(mesh.groups[0].first);
  unsigned char* vertex = mesh.vertexdata.data() + static_cast<size_t>(v) * mesh.vertexsize();
  // With n entries the valid indices are 0 to n - 1, so n is the first one out of range. The full
  // weight below keeps the slot from passing as unused.
  vertex[skinnedindicesoffset] = static_cast<unsigned char>(mesh.getpalette(0).size());
  vertex[skinnedweightsoffset] = 255;
  EXPECT_FALSE(skinboxes(mesh).usable);
}

}  // namespace
