// The animation library's files loaded from memory: the same skeleton,
// animation and mesh as its stream reader makes of them, and every file cut
// short refused without a read past its end.
#include "characters/calmemoryloader.h"

#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/characters/characterfolder.h"
#include "tools/datafiles.h"

namespace {

// What the three kinds hold, in words that compare: bones with their places,
// tracks with their keyframes, submeshes with their vertices and faces.
std::vector<float> skeletonwords(CalCoreSkeleton* skeleton) {
  // Each bone gives nine words, in the order of the skeleton's vector: three for the translation,
  // four for the rotation, then the parent id and the number of children. Three bones make 27
  // words. Names and the children's own ids are not among them, so a difference there does not
  // show in a comparison.
  std::vector<float> words;
  for (CalCoreBone* bone : skeleton->getVectorCoreBone()) {
    const CalVector& t = bone->getTranslation();
    const CalQuaternion& r = bone->getRotation();
    words.insert(words.end(), {t.x, t.y, t.z, r.x, r.y, r.z, r.w, static_cast<float>(bone->getParentId()),
                               static_cast<float>(bone->getListChildId().size())});
  }
  return words;
}

// Duration and track count lead, then each track gives its bone id and eight words for each
// keyframe: time, translation and rotation. A track of two keyframes makes 1 + 2 * 8 = 17 words.
// The number of keyframes is not written, but a missing one shortens the list and so breaks
// equality.
std::vector<float> animationwords(CalCoreAnimation* animation) {
  std::vector<float> words = {animation->getDuration(), static_cast<float>(animation->getTrackCount())};
  for (CalCoreTrack* track : animation->getListCoreTrack()) {
    words.push_back(static_cast<float>(track->getCoreBoneId()));
    for (int k = 0; k < track->getCoreKeyframeCount(); ++k) {
      CalCoreKeyframe* key = track->getCoreKeyframe(k);
      const CalVector& t = key->getTranslation();
      const CalQuaternion& r = key->getRotation();
      words.insert(words.end(), {key->getTime(), t.x, t.y, t.z, r.x, r.y, r.z, r.w});
    }
  }
  return words;
}

// A vertex gives six words for its place and normal and two more for each influence, so one
// influence makes eight. The faces of a submesh follow its vertices, three words each. Texture
// coordinates are not compared.
std::vector<float> meshwords(CalCoreMesh* mesh) {
  std::vector<float> words;
  for (CalCoreSubmesh* submesh : mesh->getVectorCoreSubmesh()) {
    for (const CalCoreSubmesh::Vertex& v : submesh->getVectorVertex()) {
      words.insert(words.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z});
      for (const CalCoreSubmesh::Influence& i : v.vectorInfluence)
        words.insert(words.end(), {static_cast<float>(i.boneId), i.weight});
    }
    for (const CalCoreSubmesh::Face& f : submesh->getVectorFace())
      words.insert(words.end(), {static_cast<float>(f.vertexId[0]), static_cast<float>(f.vertexId[1]),
                                 static_cast<float>(f.vertexId[2])});
  }
  return words;
}

}  // namespace

TEST(CalMemoryLoader, FilesLoadAsTheStreamReaderLoadsThemAndCutShortOnesAreRefused) {
  CharacterFolder folder("zz_memory");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_memory")), "");
  // The mode is static in the library's loader and applies to later loads, so it is set once
  // before both readers run.
  CalLoader::setLoadingMode(LOADER_ROTATE_X_AXIS);
  std::string skeletonbytes, animationbytes, meshbytes;
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_memory.csf"), &skeletonbytes));
  ASSERT_TRUE(databuilder::readfile(folder.file("walk.caf"), &animationbytes));
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_memory.cmf"), &meshbytes));

  std::istringstream skeletonstream(skeletonbytes), animationstream(animationbytes), meshstream(meshbytes);
  CalCoreSkeletonPtr streamskeleton = CalLoader::loadCoreSkeleton(skeletonstream);
  CalCoreSkeletonPtr skeleton = loadcalskeleton(skeletonbytes);
  ASSERT_TRUE(streamskeleton && skeleton);
  // Two empty skeletons would compare equal, so the bone count is checked as well.
  EXPECT_EQ(skeleton->getVectorCoreBone().size(), 3u);
  EXPECT_EQ(skeletonwords(skeleton.get()), skeletonwords(streamskeleton.get()));
  EXPECT_EQ(skeleton->getCoreBoneId("Bip01 Head"), streamskeleton->getCoreBoneId("Bip01 Head"));

  CalCoreAnimationPtr streamanimation = CalLoader::loadCoreAnimation(animationstream, streamskeleton.get());
  CalCoreAnimationPtr animation = loadcalanimation(animationbytes, skeleton.get());
  ASSERT_TRUE(streamanimation && animation);
  EXPECT_GT(animation->getTrackCount(), 0);
  EXPECT_EQ(animationwords(animation.get()), animationwords(streamanimation.get()));

  CalCoreMeshPtr streammesh = CalLoader::loadCoreMesh(meshstream);
  CalCoreMeshPtr mesh = loadcalmesh(meshbytes);
  ASSERT_TRUE(streammesh && mesh);
  EXPECT_EQ(mesh->getCoreSubmeshCount(), 2);
  EXPECT_EQ(meshwords(mesh.get()), meshwords(streammesh.get()));

  // The library reads cut-short files without the checks in front of it here:
  // each read stops at the end of the bytes and the load fails.
  for (size_t cut = 0; cut < skeletonbytes.size(); cut += 7)
    EXPECT_FALSE(loadcalskeleton(skeletonbytes.substr(0, cut))) << "skeleton cut at " << cut;
  // The whole skeleton from above is passed in, so a failure comes from the cut bytes. Steps of
  // seven keep the loop short and still reach each offset within a four-byte word: cuts at 0, 7,
  // 14 and 21 leave 0, 3, 2 and 1 bytes over.
  for (size_t cut = 0; cut < animationbytes.size(); cut += 7)
    EXPECT_FALSE(loadcalanimation(animationbytes.substr(0, cut), skeleton.get())) << "animation cut at " << cut;
  for (size_t cut = 0; cut < meshbytes.size(); cut += 7)
    EXPECT_FALSE(loadcalmesh(meshbytes.substr(0, cut))) << "mesh cut at " << cut;
}
