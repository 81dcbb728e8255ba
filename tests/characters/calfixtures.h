// Small animation-library data built in memory for the characters' tests: a
// two-bone skeleton (root "root" at the origin, "child" one unit up) and
// one-track animations of the root.
#pragma once

#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>

#include <string>
#include <vector>

namespace calfixtures {

struct Key {
  float time;
  CalVector translation;
};

// A core animation of the given duration whose one track moves bone through the keys.
inline CalCoreAnimation* track(int bone, float duration, const std::vector<Key>& keys) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(duration);
  auto* t = new CalCoreTrack();
  t->create();
  t->setCoreBoneId(bone);
  for (const Key& k : keys) {
    auto* frame = new CalCoreKeyframe();
    frame->create();
    frame->setTime(k.time);
    frame->setTranslation(k.translation);
    frame->setRotation(CalQuaternion(0, 0, 0, 1));
    t->addCoreKeyframe(frame);
  }
  animation->addCoreTrack(t);
  return animation;
}

inline CalCoreSkeleton* rootandchild() {
  auto* skeleton = new CalCoreSkeleton();
  auto* root = new CalCoreBone("root");
  root->setParentId(-1);
  root->setTranslation(CalVector(0, 0, 0));
  root->setRotation(CalQuaternion(0, 0, 0, 1));
  int rootid = skeleton->addCoreBone(root);
  root->setCoreSkeleton(skeleton);
  auto* child = new CalCoreBone("child");
  child->setParentId(rootid);
  child->setTranslation(CalVector(0, 1, 0));
  child->setRotation(CalQuaternion(0, 0, 0, 1));
  int childid = skeleton->addCoreBone(child);
  child->setCoreSkeleton(skeleton);
  root->addChildId(childid);
  skeleton->mapCoreBoneName(rootid, "root");
  skeleton->mapCoreBoneName(childid, "child");
  skeleton->calculateState();
  return skeleton;
}

}  // namespace calfixtures

namespace calfixtures {

// A submesh of n vertices along x, each with the given influences, faces
// (0, 1, 2), (1, 2, 3), ... and texture coordinates unless untextured.
inline CalCoreSubmesh* strip(int n, const std::vector<CalCoreSubmesh::Influence>& influences, bool textured = true) {
  auto* submesh = new CalCoreSubmesh();
  int faces = n >= 3 ? n - 2 : 0;
  submesh->reserve(n, textured ? 1 : 0, faces, 0);
  for (int i = 0; i < n; ++i) {
    CalCoreSubmesh::Vertex v;
    v.position = CalVector(static_cast<float>(i), static_cast<float>(i % 2), 0);
    v.normal = CalVector(0, 0, 1);
    v.vectorInfluence = influences;
    v.collapseId = -1;
    v.faceCollapseCount = 0;
    submesh->setVertex(i, v);
    if (textured) submesh->setTextureCoordinate(i, 0, {static_cast<float>(i) / n, static_cast<float>(i % 2)});
  }
  for (int f = 0; f < faces; ++f) {
    CalCoreSubmesh::Face face;
    face.vertexId[0] = f;
    face.vertexId[1] = f + 1;
    face.vertexId[2] = f + 2;
    submesh->setFace(f, face);
  }
  return submesh;
}

}  // namespace calfixtures
