// Characters loaded from their folders: the animation list, the loading
// orientation, the skinned mesh file made when it is missing, the cache, and
// what missing or broken files leave behind.
#include "characters/charactercoremodel.h"

#include <cal3d/bone.h>
#include <cal3d/coremesh.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/skeleton.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/filereplace.h"
#include "core/gameparamsreader.h"
#include "characters/animationloader.h"
#include "characters/charactermodel.h"
#include "render/coremodelmanager.h"
#include "tests/characters/characterfolder.h"
#include "tools/datafiles.h"

namespace {

// Binary mode keeps the bytes as given, which the cut and broken files depend on. The stream is a
// temporary that closes at the end of the statement, so the file is complete before a load reads
// it.
void writetext(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The place is that of the model's last update, so update must run first. An unknown bone is noted
// as a failure and read as the origin; a fatal ASSERT cannot be used in a function that returns a
// value.
CalVector boneat(CCharacterModel& model, const std::string& bone) {
  int id = model.getCoreModel()->getCoreSkeleton()->getCoreBoneId(bone);
  EXPECT_GE(id, 0) << bone;
  return id < 0 ? CalVector(0, 0, 0) : model.getSkeleton()->getBone(id)->getTranslationAbsolute();
}

}  // namespace

TEST(AnimationList, RecordsTakeDefaultsAndALaterNameReplacesAnEarlierOne) {
  CharacterFolder folder("zz_list");
  writetext(folder.file("zz_list.xml"),
            "<anims><fps value=\"30\"/><anim/><anim name=\"run\" blend_in=\"0.1\" blend_out=\"0.2\"/>"
            "<anim name=\"run\" blend_in=\"0.5\"/><anim name=\"idle\" blend_out=\"0.3\"/></anims>");
  // The core model's own load is not called. The list alone is read, so the entries keep id -1.
  CCharacterCoreModel core("zz_list");
  AnimationLoader& loader = AnimationLoader::getinstance();
  ASSERT_TRUE(loader.load(&core, ".\\data\\characters\\zz_list\\zz_list.xml"));
  EXPECT_EQ(loader.getfilling(), nullptr);
  // Four records make three entries: the nameless one, idle, and one for the two named run.
  ASSERT_EQ(core.animations.size(), 3u);
  const TAnimInfo* unnamed = core.findanimation("<unnamed>");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->blend_in, 0);
  EXPECT_EQ(unnamed->blend_out, 0);
  EXPECT_EQ(unnamed->id, -1);
  const TAnimInfo* run = core.findanimation("run");
  ASSERT_NE(run, nullptr);
  // The later record replaces the whole entry: blend_out is back at its default of 0, not the 0.2
  // of the earlier record.
  EXPECT_FLOAT_EQ(run->blend_in, 0.5f);
  EXPECT_FLOAT_EQ(run->blend_out, 0);
  EXPECT_FLOAT_EQ(core.findanimation("idle")->blend_out, 0.3f);

  // A list cut off before its end still lets the core model go.
  writetext(folder.file("zz_list.xml"), "<anims><anim name=\"a\"/><anim name=");
  CCharacterCoreModel other("zz_list");
  // The load fails, yet records read before the break stay in the core model.
  EXPECT_FALSE(loader.load(&other, ".\\data\\characters\\zz_list\\zz_list.xml"));
  EXPECT_EQ(loader.getfilling(), nullptr);
  EXPECT_NE(other.findanimation("a"), nullptr);
}

TEST(CharacterLoad, TheHeroineStandsUpAndAForwardActionMovesHerAlongHerFront) {
  // The sample data's heroine, saved by the library's saver and loaded in the
  // game's loading mode.
  CCharacterCoreModel core("Ketrel");
  ASSERT_TRUE(core.load()) << (core.problems.empty() ? "" : core.problems.front());
  // The caller owns the model. Declared after the core model, it is destroyed before it.
  std::unique_ptr<CCharacterModel> model(core.createmodel());
  model->update(0);
  CalVector head = boneat(*model, "Bip01 Head");
  CalVector pelvis = boneat(*model, "Bip01 Pelvis");
  CalVector toe = boneat(*model, "Bip01 R Toe1");
  CalVector foot = boneat(*model, "Bip01 R Foot");
  EXPECT_GT(head.y, 1.4f);
  EXPECT_GT(head.y, pelvis.y);
  EXPECT_GT(pelvis.y, toe.y);
  EXPECT_NEAR(head.x, 0, 0.01f);
  EXPECT_NEAR(head.z, 0, 0.01f);
  // Toes point forward (+z); her right side is +x.
  EXPECT_GT(toe.z, foot.z + 0.1f);
  EXPECT_GT(toe.x, 0.05f);
  // The head is the highest bone below the flower on it.
  for (CalBone* bone : model->getSkeleton()->getVectorBone()) {
    // Bones with "Flor" in their name may be higher. The others, the head itself included, must
    // stay within 0.0001 of the head's height.
    const std::string& name = bone->getCoreBone()->getName();
    if (name.find("Flor") == std::string::npos) EXPECT_LE(bone->getTranslationAbsolute().y, head.y + 1e-4f) << name;
  }

  const TAnimInfo* step = core.findanimation("idle_run");
  ASSERT_NE(step, nullptr);
  ASSERT_GE(step->id, 0);
  model->getmixer()->executeAction(step->id, 0, 0, 1, true);
  // The first update begins the root motion and the second measures it: 0.15 units in 0.25 s is
  // 0.6 units a second along her front. Height stays in the pose, so y is exactly 0.
  model->update(0);
  model->update(0.25f);
  CalVector delta = model->getmixer()->getRootTranslationDelta();
  EXPECT_NEAR(delta.z, 0.15f, 0.01f);
  EXPECT_NEAR(delta.x, 0, 0.001f);
  EXPECT_EQ(delta.y, 0);
}

TEST(CharacterLoad, EveryDataSetCharacterLoadsWhole) {
  for (const char* name : {"Ketrel", "Ketrel_flower", "minion"}) {
    CCharacterCoreModel core(name);
    EXPECT_TRUE(core.load()) << name << ": " << (core.problems.empty() ? "" : core.problems.front());
    EXPECT_GE(core.meshid, 0) << name;
    ASSERT_NE(core.skinnedmesh, nullptr);
    EXPECT_GT(core.skinnedmesh->trianglecount(), 100u) << name;
    EXPECT_EQ(core.skinnedmesh->groups.size(), 2u) << name;
    for (size_t g = 0; g < core.skinnedmesh->groups.size(); ++g)
      EXPECT_LE(core.skinnedmesh->getpalette(g).size(), CCharacterModel::maxpalette) << name;
    // An entry keeps id -1 when its animation could not be loaded, so this catches a listed file
    // that is absent or refused.
    for (auto& [animation, info] : core.animations) EXPECT_GE(info->id, 0) << name << " " << animation;
  }
}

TEST(CharacterLoad, TheMinionHasEveryAnimationItsControllersAskFor) {
  CombatParams combat = GameParamsReader(".\\data\\config\\").load().second;
  CCharacterCoreModel minion("minion");
  ASSERT_TRUE(minion.load());
  // The combat file's map, and the names its controllers use as they are.
  for (const auto& [state, animation] : combat.animations)
    EXPECT_NE(minion.findanimation(animation), nullptr) << state << " -> " << animation;
  for (const char* animation : {"run", "walk_back", "walk_forward", "knock_down_spin", "knock_down_fall"})
    EXPECT_NE(minion.findanimation(animation), nullptr) << animation;
  EXPECT_EQ(combat.animations["recieveknockdown2"], "knock_down_spin");
  // The loop over an empty map would pass without a single check, so the size is tested too.
  EXPECT_GT(combat.animations.size(), 50u);
}

TEST(CharacterLoad, TheSkinnedMeshIsMadeWhenMissingAndUsedFromMemory) {
  CharacterFolder folder("zz_probe");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_probe")), "");
  const std::string smesh = folder.file("zz_probe.smesh");
  // The data builder makes it with the game's own writer; the game makes it
  // again whenever it is missing.
  std::string built;
  ASSERT_TRUE(databuilder::readfile(smesh, &built));
  std::filesystem::remove(smesh);

  // A data folder that cannot be written: the file is not made, the mesh is there.
  replacefilebeforerename = [](const std::string&) { return false; };
  {
    CCharacterCoreModel core("zz_probe");
    core.load();
    // The hook is global. It is cleared right after the load, before an ASSERT that could leave
    // the test early and pass the refusal on to later tests.
    replacefilebeforerename = nullptr;
    EXPECT_FALSE(std::filesystem::exists(smesh));
    ASSERT_EQ(core.problems.size(), 1u);
    EXPECT_NE(core.problems[0].find("not written"), std::string::npos) << core.problems[0];
    EXPECT_EQ(core.skinnedmesh->groups.size(), 2u);
  }
  replacefilebeforerename = nullptr;

  CCharacterCoreModel core("zz_probe");
  EXPECT_TRUE(core.load());
  ASSERT_TRUE(std::filesystem::exists(smesh));
  std::string bytes;
  ASSERT_TRUE(databuilder::readfile(smesh, &bytes));
  std::string error;
  // The file, a fresh build from the loaded mesh and the data builder's file must match byte for
  // byte, so the writer has to give the same bytes each time for the same mesh.
  std::vector<unsigned char> expected = CCharacterCoreModel::buildSkinnedMesh(core.getCoreMesh(core.meshid), &error);
  EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
  EXPECT_EQ(bytes, built);
  // The vertices of both submeshes are carried over one for one; merging or splitting them would
  // change this sum.
  EXPECT_EQ(core.skinnedmesh->vertexcount(), core.getCoreMesh(core.meshid)->getCoreSubmesh(0)->getVertexCount() +
                                                   core.getCoreMesh(core.meshid)->getCoreSubmesh(1)->getVertexCount());

  // An empty or broken file is made again.
  for (const std::string& broken : {std::string(), std::string("not a mesh at all")}) {
    writetext(smesh, broken);
    CCharacterCoreModel again("zz_probe");
    again.load();
    // Memory and disk are checked separately, since a load can give a usable mesh without a file,
    // as with the refused write above.
    EXPECT_EQ(again.skinnedmesh->trianglecount(), core.skinnedmesh->trianglecount());
    ASSERT_TRUE(databuilder::readfile(smesh, &bytes));
    EXPECT_EQ(bytes.size(), expected.size());
  }
}

TEST(CharacterLoad, MissingFilesAreReportedAndLeaveAModelThatDrawsNothing) {
  CharacterFolder folder("zz_empty");
  std::filesystem::create_directories(folder.path());
  CCharacterCoreModel core("zz_empty");
  EXPECT_FALSE(core.load());
  ASSERT_GE(core.problems.size(), 3u);
  EXPECT_NE(core.problems[0].find("skeleton"), std::string::npos) << core.problems[0];
  EXPECT_EQ(core.meshid, -1);
  // After a failed load the skinned mesh is empty rather than null, so its counts can still be
  // asked for.
  EXPECT_EQ(core.skinnedmesh->trianglecount(), 0u);
  std::unique_ptr<CCharacterModel> model(core.createmodel());
  model->update(0.1f);
  // Even without a skeleton file the model has a skeleton of one bone, and update runs on it.
  EXPECT_EQ(model->getSkeleton()->getVectorBone().size(), 1u);
}

TEST(CharacterLoad, AnAnimationThatMovesBonesTheSkeletonLacksIsLeftOut) {
  CharacterFolder folder("zz_bones");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_bones")), "");
  // The minion's run moves sixteen bones; the probe has three.
  std::filesystem::copy_file("data/characters/minion/run.caf", folder.file("walk.caf"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(folder.file("idle.caf"));
  CCharacterCoreModel core("zz_bones");
  EXPECT_FALSE(core.load());
  // A foreign animation and an absent one end the same way: the entry stays in the list with id
  // -1, and each adds one problem.
  EXPECT_EQ(core.findanimation("walk")->id, -1);
  EXPECT_EQ(core.findanimation("idle")->id, -1);
  EXPECT_EQ(core.problems.size(), 2u);
}

TEST(CharacterCache, ASecondRequestReturnsTheLoadedCharacter) {
  CharacterFolder folder("zz_cache");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_cache")), "");
  CCoreModelManager& cache = CCoreModelManager::getinstance();
  // The cache is one shared instance, emptied first so that its size counts this test's character
  // alone.
  cache.releaseall();
  CCharacterCoreModel* first = cache.getcoremodel("zz_cache");
  ASSERT_NE(first, nullptr);
  // With the folder gone, a second load from disk would fail, so the same pointer and an empty
  // problem list show that the character came from memory.
  std::filesystem::remove_all(folder.path());
  CCharacterCoreModel* second = cache.getcoremodel("zz_cache");
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->problems.empty());
  EXPECT_EQ(cache.size(), 1u);
  cache.releaseall();
  EXPECT_EQ(cache.size(), 0u);
}

TEST(CharacterLoad, CutShortOrForeignFilesAreReportedNotFollowed) {
  CharacterFolder folder("zz_broken");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_broken")), "");
  // Keeps at most the first keep bytes of a file. A failed ASSERT in here leaves the lambda alone,
  // and the test goes on.
  auto cut = [&](const std::string& file, size_t keep) {
    std::string bytes;
    ASSERT_TRUE(databuilder::readfile(folder.file(file), &bytes));
    writetext(folder.file(file), bytes.substr(0, std::min(keep, bytes.size())));
  };
  cut("zz_broken.cmf", 60);
  cut("walk.caf", 30);
  writetext(folder.file("idle.caf"), "not an animation at all");
  CCharacterCoreModel core("zz_broken");
  EXPECT_FALSE(core.load());
  EXPECT_EQ(core.meshid, -1);
  EXPECT_EQ(core.findanimation("walk")->id, -1);
  EXPECT_EQ(core.findanimation("idle")->id, -1);
  // The mesh, walk and idle add one problem each; the skeleton is still whole and adds none.
  EXPECT_EQ(core.problems.size(), 3u);
  std::unique_ptr<CCharacterModel> model(core.createmodel());
  model->update(0.1f);

  cut("zz_broken.csf", 40);
  CCharacterCoreModel noskeleton("zz_broken");
  EXPECT_FALSE(noskeleton.load());
  // The skeleton's problem must come first although the mesh and animations are still broken, so
  // the skeleton has to be tried before them.
  EXPECT_NE(noskeleton.problems[0].find("skeleton"), std::string::npos);
  std::unique_ptr<CCharacterModel> standing(noskeleton.createmodel());
  standing->update(0.1f);
}
