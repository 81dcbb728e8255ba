// A character's model: its skins, each character's own textures, and the
// skinned draw with its bone palettes on a recording device.
#include "characters/charactermodel.h"

#include <cal3d/bone.h>
#include <cal3d/skeleton.h>
#include <gtest/gtest.h>

#include <memory>

#include "characters/charactercoremodel.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "render/meshwriter.h"
#include "render/texturemanager.h"
#include "tests/support/devicefixtures.h"
#include "world/gameworld.h"

namespace {

// Each test draws through a recording device and a recording effect that write to one shared log,
// so the order between effect calls and draw calls can be checked. Core models and the models made
// from them belong to the fixture, and the tests work on references that stay good until TearDown.
class CharacterModel : public RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    // Textures asked for earlier without a device are cached as nothing.
    CTextureManager::getinstance().releaseall();
    // The effect has to know GBufferSkinTech, the technique the draw test selects by name before
    // it renders.
    effect = testing_createrecordingeffect(device, &log, {{"GBufferSkinTech", 1}});
    CGameWorld::getinstance().effect = effect;
  }
  // The order matters: the world's pointer goes before the effect is released, so that it is not
  // left on a dead object, models go before the cores they were made from, and the textures go
  // while the device still stands.
  void TearDown() override {
    CGameWorld::getinstance().effect = nullptr;
    models.clear();
    cores.clear();
    CTextureManager::getinstance().releaseall();
    effect->Release();
    RecordingDeviceTest::TearDown();
  }
  // A failed load is reported but does not stop the test, since a function that returns a value
  // cannot use ASSERT. The cores sit behind unique_ptr, so a reference from a first load survives
  // the vector's growth at a second one.
  CCharacterCoreModel& load(const std::string& name) {
    cores.push_back(std::make_unique<CCharacterCoreModel>(name));
    EXPECT_TRUE(cores.back()->load()) << name;
    return *cores.back();
  }
  CCharacterModel& model(CCharacterCoreModel& core) {
    models.emplace_back(core.createmodel());
    return *models.back();
  }
  // Looks at the first material alone. It is a reference into the model, so calling it again after
  // setSkin shows the new textures.
  const TMaterial& material(CCharacterModel& m) { return m.meshinstance.materials.at(0); }

  LPD3DXEFFECT effect = nullptr;
  // Members are destroyed in reverse order, which would take the cores first; TearDown therefore
  // empties both lists itself, models before cores.
  std::vector<std::unique_ptr<CCharacterModel>> models;
  std::vector<std::unique_ptr<CCharacterCoreModel>> cores;
};

}  // namespace

TEST_F(CharacterModel, TheMinionsSkinsSwitchItsTextures) {
  CCharacterCoreModel& minion = load("minion");
  const TCharacterTextures& t = minion.textures;
  // Two null pointers compare equal, so a texture that failed to load could let the comparisons
  // below pass; the test stops here instead.
  for (IDirect3DTexture9* texture : {t.standard, t.standardspecular, t.redglow, t.redglowspecular, t.statue, t.bossred})
    ASSERT_NE(texture, nullptr);
  CCharacterModel& m = model(minion);
  EXPECT_EQ(m.getskin(), "standard");
  EXPECT_EQ(material(m).diffuse, t.standard);
  EXPECT_EQ(material(m).normal, t.standardnormal);
  EXPECT_EQ(material(m).specular, t.standardspecular);

  // "red_glow" and back: the standard diffuse keeps the red glow's specular.
  EXPECT_TRUE(m.setSkin("red_glow"));
  EXPECT_EQ(material(m).diffuse, t.redglow);
  EXPECT_EQ(material(m).specular, t.redglowspecular);
  EXPECT_TRUE(m.setSkin("standard"));
  EXPECT_EQ(material(m).diffuse, t.standard);
  EXPECT_EQ(material(m).specular, t.redglowspecular);

  struct Case {
    const char* skin;
    IDirect3DTexture9* diffuse;
    IDirect3DTexture9* specular;
  };
  // The rows run in order on one model and depend on it. "statue" and "dead" change the diffuse
  // alone, so each expects the specular left by the skin before: statue that of red_glow, dead
  // that of green_glow. Moving a row changes what its neighbours must expect.
  const Case cases[] = {{"statue", t.statue, t.redglowspecular},
                        {"boss_angry", t.bossred, t.bossredspecular},
                        {"boss_weak", t.bossstandard, t.bossstandardspecular},
                        {"green_glow", t.greenglow, t.greenglowspecular},
                        {"dead", t.dead, t.greenglowspecular}};
  for (const Case& c : cases) {
    EXPECT_TRUE(m.setSkin(c.skin)) << c.skin;
    EXPECT_EQ(m.getskin(), c.skin);
    EXPECT_EQ(material(m).diffuse, c.diffuse) << c.skin;
    EXPECT_EQ(material(m).specular, c.specular) << c.skin;
  }
  // An unknown name is refused and leaves both the skin's name and its textures as the last
  // accepted skin set them.
  EXPECT_FALSE(m.setSkin("purple"));
  EXPECT_EQ(m.getskin(), "dead");
  EXPECT_EQ(material(m).diffuse, t.dead);
}

TEST_F(CharacterModel, TheHeroineAcceptsEverySkinNameAndKeepsHerOwnTextures) {
  CCharacterCoreModel& heroine = load("Ketrel");
  CCharacterCoreModel& minion = load("minion");
  // Made after the minion's load, she still wears her own textures.
  CCharacterModel& her = model(heroine);
  EXPECT_NE(heroine.textures.standard, minion.textures.standard);
  EXPECT_EQ(material(her).diffuse, heroine.textures.standard);
  EXPECT_EQ(material(her).specular, heroine.textures.standardspecular);
  // For her the name is taken and reported back, yet the material keeps her standard diffuse.
  EXPECT_TRUE(her.setSkin("boss_angry"));
  EXPECT_EQ(her.getskin(), "boss_angry");
  EXPECT_EQ(material(her).diffuse, heroine.textures.standard);
  EXPECT_EQ(heroine.textures.statue, nullptr);
}

TEST_F(CharacterModel, EachGroupDrawsWithItsBonePaletteAndTextures) {
  CCharacterCoreModel& heroine = load("Ketrel");
  CCharacterModel& her = model(heroine);
  her.update(0);
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  // Technique and pass are the caller's to open and close; render works inside them. The log is
  // cleared after BeginPass so that what it holds next comes from render.
  effect->SetTechnique("GBufferSkinTech");
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  log.clear();
  her.render(world);
  effect->EndPass();
  effect->End();
  std::vector<std::string> calls = log.texts({"effect.SetMatrix", "effect.SetFloatArray", "effect.CommitChanges",
                                              "DrawIndexedPrimitive"});
  const CStaticMesh& mesh = *heroine.skinnedmesh;
  ASSERT_EQ(mesh.groups.size(), 2u);
  // One world matrix for the whole model, then bones, commit and draw for each of the two groups:
  // 1 + 2 * 3 = 7. Group 0 has calls 1 to 3, group 1 calls 4 to 6.
  ASSERT_EQ(calls.size(), 1u + 2 * 3);
  EXPECT_EQ(calls[0], "effect.SetMatrix world");
  for (size_t g = 0; g < 2; ++g) {
    // A bone takes 12 floats, nine of rotation and three of translation, so a palette of 20 bones
    // would send 240.
    EXPECT_EQ(calls[1 + 3 * g], "effect.SetFloatArray bones " + std::to_string(12 * mesh.getpalette(g).size()));
    // Inside an open pass, D3DX hands changed parameters to the device at CommitChanges; without
    // it the group would draw with the bones set before.
    EXPECT_EQ(calls[2 + 3 * g], "effect.CommitChanges");
    EXPECT_EQ(calls[3 + 3 * g].rfind("DrawIndexedPrimitive", 0), 0u);
  }
  EXPECT_EQ(log.count("effect.SetTexture"), 6u);

  // The floats of one bone: its transform in the library's order, then its
  // translation in bone space.
  std::vector<float> floats;
  ASSERT_TRUE(her.bonepalette(0, &floats));
  // A palette entry is a bone's index in the skeleton, so the first 12 floats belong to the bone
  // named by entry 0, which need not be bone 0.
  CalBone* bone = her.getSkeleton()->getBone(static_cast<int>(mesh.getpalette(0)[0]));
  const CalMatrix& m = bone->getTransformMatrix();
  const float expected[] = {m.dxdx, m.dydx, m.dzdx, m.dxdy, m.dydy, m.dzdy, m.dxdz, m.dydz, m.dzdz,
                            bone->getTranslationBoneSpace().x, bone->getTranslationBoneSpace().y,
                            bone->getTranslationBoneSpace().z};
  for (size_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(floats[i], expected[i]) << i;
}

TEST_F(CharacterModel, APaletteTooLongOrNamingAMissingBoneIsNotDrawn) {
  CCharacterCoreModel& heroine = load("Ketrel");
  CCharacterModel& her = model(heroine);
  // Three groups: 56 bones, a bone the skeleton lacks, and a drawable one.
  CMeshWriter w;
  w.vertextype = 5;
  w.vertexsize = 56;
  // Three zeroed vertices of 56 bytes, used by all three groups. This 56 is the vertex size and
  // has nothing to do with the 56 bones below.
  w.vertices.assign(56 * 3, 0);
  w.indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  w.groups = {{0, 3}, {3, 3}, {6, 3}};
  std::vector<uint32_t> many;
  // The ids wrap at 23, so 55 becomes 9 and none exceeds 22; it is the palette's length that gets
  // this group refused.
  for (uint32_t b = 0; b < 56; ++b) many.push_back(b % 23);
  w.palettes = {many, {0, 500}, {0, 1}};
  std::string bytes = w.bytes();
  CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
  CStaticMesh mesh;
  ASSERT_TRUE(mesh.read(source, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT)) << mesh.error;
  // Only the mesh is exchanged; the bone ids are still looked up in the heroine's skeleton.
  her.meshinstance.mesh = &mesh;
  std::vector<float> floats;
  EXPECT_FALSE(her.bonepalette(0, &floats));
  EXPECT_TRUE(floats.empty());
  EXPECT_FALSE(her.bonepalette(1, &floats));
  EXPECT_TRUE(her.bonepalette(2, &floats));
  // Two bones of 12 floats. The exact size also shows that nothing of the refused groups was left
  // in the vector.
  EXPECT_EQ(floats.size(), 24u);
  log.clear();
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  her.render(world);
  // A refused group is skipped whole, with neither bones nor a draw sent, and the groups after it
  // still draw.
  EXPECT_EQ(log.count("DrawIndexedPrimitive"), 1u);
  EXPECT_EQ(log.count("effect.SetFloatArray"), 1u);
}
