/*
 * Turns character descriptions into skeleton, mesh, skinned mesh, animation, animation list and
 * texture files. Each description found in the content folder is built into Cal3D objects in
 * memory, which the library saves to a temporary file whose bytes then go to the outputs. A bone's
 * position in the description serves as its id in the skeleton, in the vertex influences and in
 * the animation tracks, so that order must stay the same in all three. Most failures add a text to
 * errors and the build goes on, so one run can report several.
 */
#include "tools/characterbuilder.h"

#include <cal3d/cal3d.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coretrack.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include <unistd.h>

#include "characters/calmixer.h"
#include "characters/charactercoremodel.h"
#include "render/staticmesh.h"
#include "platform/image_codec.h"
#include "tools/datafiles.h"

namespace fs = std::filesystem;

namespace databuilder {

namespace {

// The texture is 8 by 8 cells of 8 pixels, 64 pixels a side. The mesh coordinates and the skin
// painter both count cells row by row with these values, so a change applies to both.
constexpr int palettecells = 8;
constexpr int cellpixels = 8;

CalVector cal(const D3DXVECTOR3& v) { return CalVector(v.x, v.y, v.z); }

// The library turns a vector the other way round from the right-hand rule:
// a turn by degrees about axis as the right-hand rule has it.
CalQuaternion turn(const D3DXVECTOR3& axis, float degrees) {
  D3DXVECTOR3 a;
  float length = D3DXVec3Length(&axis);
  // An axis of almost no length gives no turn, which avoids dividing by zero.
  if (length < 1e-6f) return CalQuaternion(0, 0, 0, 1);
  a = axis / length;
  // A quaternion holds half the angle, hence 360 and not 180. The minus sign reverses the
  // direction for the library: 90 degrees gives about -0.785.
  float half = -degrees * 3.14159265f / 360.0f;
  return CalQuaternion(a.x * std::sin(half), a.y * std::sin(half), a.z * std::sin(half), std::cos(half));
}

// The first bone of that name wins. The -1 for an unknown name is used further on: as a parent it
// makes a root bone, as a joint it means that nothing is blended.
int boneid(const TCharacterDescription& c, const std::string& name) {
  for (size_t i = 0; i < c.bones.size(); ++i)
    if (c.bones[i].name == name) return static_cast<int>(i);
  return -1;
}

// The centre of a palette cell, spread a little so that texture-space tangents exist.
CalCoreSubmesh::TextureCoordinate paintuv(int paint, float du, float dv) {
  // A negative paint falls back to cell 0 and one past 63 wraps round, so 70 becomes 6.
  paint = paint < 0 ? 0 : paint % (palettecells * palettecells);
  // Paint 10 is column 2 of row 1, with its centre at 2.5 / 8 = 0.3125 across and 1.5 / 8 = 0.1875
  // down.
  float cu = (paint % palettecells + 0.5f) / palettecells, cv = (paint / palettecells + 0.5f) / palettecells;
  // The spread is 0.3 of a cell to either side. Being less than half, it keeps the corners inside
  // their own colour.
  float spread = 0.3f / palettecells;
  return {cu + du * spread, cv + dv * spread};
}

// Collects one submesh. Vertices and texture coordinates are kept in step, so one index serves
// both, and add returns that index for use in face.
struct TMeshBuild {
  std::vector<CalCoreSubmesh::Vertex> vertices;
  std::vector<CalCoreSubmesh::TextureCoordinate> uvs;
  std::vector<CalCoreSubmesh::Face> faces;

  int add(const D3DXVECTOR3& p, const D3DXVECTOR3& n, const CalCoreSubmesh::TextureCoordinate& uv,
          const std::vector<CalCoreSubmesh::Influence>& influences) {
    CalCoreSubmesh::Vertex v;
    v.position = cal(p);
    v.normal = cal(n);
    v.vectorInfluence = influences;
    // No vertex collapses into another, in keeping with the level-of-detail count of 0 set on the
    // submesh.
    v.collapseId = -1;
    v.faceCollapseCount = 0;
    vertices.push_back(v);
    uvs.push_back(uv);
    return static_cast<int>(vertices.size()) - 1;
  }
  void face(int a, int b, int c) {
    CalCoreSubmesh::Face f;
    f.vertexId[0] = a;
    f.vertexId[1] = b;
    f.vertexId[2] = c;
    faces.push_back(f);
  }
};

// Vertices at the joint follow both bones equally, so the part bends there instead of breaking
// away. The weights add up to 1 in both cases.
std::vector<CalCoreSubmesh::Influence> influences(int bone, int joint, bool atjoint) {
  if (joint < 0 || !atjoint) return {{bone, 1.0f}};
  return {{bone, 0.5f}, {joint, 0.5f}};
}

// Six faces, four vertices each, wound counter-clockwise seen from outside.
void addbox(TMeshBuild& m, const TPartDescription& p, int bone, int joint) {
  D3DXVECTOR3 d = p.to - p.from;
  float length = D3DXVec3Length(&d);
  D3DXVECTOR3 w = length > 1e-6f ? d / length : D3DXVECTOR3(0, 0, 1);
  // The reference must not run nearly parallel to the part, or the cross product below would
  // shrink to nothing. Parts close to the z axis therefore use the y axis instead.
  D3DXVECTOR3 ref = std::fabs(w.z) > 0.9f ? D3DXVECTOR3(0, -1, 0) : D3DXVECTOR3(0, 0, 1);
  D3DXVECTOR3 u, v;
  // Builds a right-handed frame around the part's direction w. For w along x this gives u along y
  // and v along z, so width is measured along y and depth along z.
  D3DXVec3Cross(&u, &ref, &w);
  D3DXVec3Normalize(&u, &u);
  D3DXVec3Cross(&v, &w, &u);
  D3DXVECTOR3 centre = (p.from + p.to) * 0.5f;
  const float hu = p.width / 2, hv = p.depth / 2, hw = length / 2;
  struct Face {
    D3DXVECTOR3 n, e1, e2;
    float reach;
  };
  // In each row e1 cross e2 points along n, and that makes the corners run counter-clockwise from
  // outside. Swapping the two edges would turn the face inside out.
  const Face faces[] = {{u, v * hv, w * hw, hu},  {-u, w * hw, v * hv, hu}, {v, w * hw, u * hu, hv},
                        {-v, u * hu, w * hw, hv}, {w, u * hu, v * hv, hw},  {-w, v * hv, u * hu, hw}};
  for (const Face& f : faces) {
    D3DXVECTOR3 c = centre + f.n * f.reach;
    const D3DXVECTOR3 corners[4] = {c - f.e1 - f.e2, c + f.e1 - f.e2, c + f.e1 + f.e2, c - f.e1 + f.e2};
    const float du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
    int first = -1;
    for (int i = 0; i < 4; ++i) {
      D3DXVECTOR3 rel = corners[i] - p.from;
      // Measured along the part from its start: corners at the start lie at 0 and are shared with
      // the joint, those at the far end lie at the full length and follow the bone alone.
      bool atjoint = D3DXVec3Dot(&rel, &w) < hw;
      int index = m.add(corners[i], f.n, paintuv(p.paint, du[i], dv[i]), influences(bone, joint, atjoint));
      if (i == 0) first = index;
    }
    m.face(first, first + 1, first + 2);
    m.face(first, first + 2, first + 3);
  }
}

// A sphere of rings x segments quads, smooth normals, wound counter-clockwise from outside.
void addball(TMeshBuild& m, const TPartDescription& p, int bone) {
  const int rings = 6, segments = 8;
  const float pi = 3.14159265f;
  // The submesh may already hold other parts, so the ball's faces count from here.
  int first = static_cast<int>(m.vertices.size());
  // Both loops include their last value. The column at s = 8 lies on the one at s = 0 but has its
  // own texture coordinate, 1 instead of -1. That makes 7 x 9 = 63 vertices for 96 triangles.
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      float polar = pi * r / rings, azimuth = 2 * pi * s / segments;
      D3DXVECTOR3 n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar));
      m.add(p.from + n * p.radius, n, paintuv(p.paint, 2.0f * s / segments - 1, 2.0f * r / rings - 1),
            {{bone, 1.0f}});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Here b is the vertex in the same column of the next ring; a row holds segments + 1
      // vertices, not segments.
      int a = first + r * (segments + 1) + s, b = a + segments + 1;
      m.face(a, b, a + 1);
      m.face(a + 1, b, b + 1);
    }
}

// The bytes that the library's saver writes, saved into a temporary file of
// the builder's own (the library saves only to files); empty when it failed.
template <class Save>
std::string savedbytes(const std::string& name, Save save) {
  // The process id keeps two builders that run at the same time from using the same file.
  const fs::path temporary = fs::temp_directory_path() / ("mossvale_character_" + std::to_string(getpid()) + "_" + name);
  std::string bytes;
  if (save(temporary.string())) readfile(temporary.string(), &bytes);
  // After a failed save there may be no file to remove; with an error code the removal does not
  // throw.
  std::error_code ignored;
  fs::remove(temporary, ignored);
  return bytes;
}

// Adds the file the saver makes under the data-relative path.
template <class Save>
bool savefile(const std::string& path, Save save, COutputs* outputs, std::string* errors) {
  // Only the file name goes into the temporary path, so the folders of the data path need not
  // exist.
  std::string bytes = savedbytes(fs::path(path).filename().string(), save);
  if (bytes.empty()) {
    *errors += path + " not saved: " + CalError::getLastErrorDescription() + "\n";
    return false;
  }
  outputs->add(path, std::move(bytes));
  return true;
}

}  // namespace

CalCoreSkeleton* makeskeleton(const TCharacterDescription& c) {
  auto* skeleton = new CalCoreSkeleton();
  for (const TBoneDescription& b : c.bones) {
    auto* bone = new CalCoreBone(b.name);
    bone->setCoreSkeleton(skeleton);
    // A parent must stand before its children in the description, since it is fetched from the
    // skeleton a few lines below while later bones are not there yet.
    int parent = boneid(c, b.parent);
    bone->setParentId(parent);
    bone->setTranslation(cal(b.at));
    bone->setRotation(CalQuaternion(0, 0, 0, 1));
    int id = skeleton->addCoreBone(bone);
    skeleton->mapCoreBoneName(id, b.name);
    if (parent >= 0) skeleton->getCoreBone(parent)->addChildId(id);
  }
  // Has to come after the last bone and before the loop below, which reads the absolute poses
  // computed here.
  skeleton->calculateState();
  // Bone space: the inverse of each bone's rest pose.
  for (CalCoreBone* bone : skeleton->getVectorCoreBone()) {
    CalQuaternion inverse = bone->getRotationAbsolute();
    inverse.invert();
    CalVector t = bone->getTranslationAbsolute();
    // The rest rotations are all identity, so the inverse comes down to the negated position: a
    // bone at (0, 0, 5) gets (0, 0, -5).
    t *= inverse;
    bone->setRotationBoneSpace(inverse);
    bone->setTranslationBoneSpace(CalVector(-t.x, -t.y, -t.z));
  }
  return skeleton;
}

CalCoreMesh* makemesh(const TCharacterDescription& c, CalCoreSkeleton*) {
  // The map sorts by submesh number, and the numbers are then closed up: parts numbered 0 and 2
  // end up in submeshes 0 and 1.
  std::map<int, TMeshBuild> submeshes;
  for (const TPartDescription& p : c.parts) {
    TMeshBuild& m = submeshes[p.submesh];
    // Any shape other than "ball" is built as a box, and a joint has an effect on boxes alone.
    if (p.shape == "ball")
      addball(m, p, boneid(c, p.bone));
    else
      addbox(m, p, boneid(c, p.bone), boneid(c, p.joint));
  }
  auto* mesh = new CalCoreMesh();
  for (auto& [index, m] : submeshes) {
    auto* submesh = new CalCoreSubmesh();
    // One set of texture coordinates and no springs. The sizes must be reserved before vertices
    // and faces are set by index.
    submesh->reserve(static_cast<int>(m.vertices.size()), 1, static_cast<int>(m.faces.size()), 0);
    submesh->setCoreMaterialThreadId(0);
    submesh->setLodCount(0);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      submesh->setVertex(static_cast<int>(i), m.vertices[i]);
      submesh->setTextureCoordinate(static_cast<int>(i), 0, m.uvs[i]);
    }
    for (size_t i = 0; i < m.faces.size(); ++i) submesh->setFace(static_cast<int>(i), m.faces[i]);
    mesh->addCoreSubmesh(submesh);
  }
  return mesh;
}

CalCoreAnimation* makeanimation(const TCharacterDescription& c, const TAnimationDescription& a,
                                CalCoreSkeleton* skeleton) {
  auto* animation = new CalCoreAnimation();
  animation->setDuration(a.duration);
  animation->setName(a.name);
  std::vector<TKey> keys = a.keys;
  // A cycle ends where it starts.
  if (a.loop && keys.back().time < a.duration) {
    // The closing key takes the pose and move of the first one. With keys at 0 and 0.5 and a
    // duration of 1, a third is added at 1. A looped animation therefore needs at least one key.
    TKey last = keys.front();
    last.time = a.duration;
    keys.push_back(last);
  }
  // Bones that no pose turns get a track too, which holds them at rest.
  for (size_t b = 0; b < c.bones.size(); ++b) {
    auto* track = new CalCoreTrack();
    track->create();
    track->setCoreBoneId(static_cast<int>(b));
    for (const TKey& k : keys) {
      // A pose may turn the same bone more than once. The turns are multiplied in the order they
      // are listed, and another order would give another pose.
      CalQuaternion rotation(0, 0, 0, 1);
      for (const TTurn& t : posefor(c, k.pose))
        if (t.bone == c.bones[b].name) rotation *= turn(t.axis, t.degrees);
      D3DXVECTOR3 at = c.bones[b].at;
      // The key's move goes to the first bone alone. Its children follow through the hierarchy, so
      // adding it to them would move them twice.
      if (b == 0) at += k.move;
      auto* frame = new CalCoreKeyframe();
      frame->create();
      // Times outside the animation are clamped to 0 or to its duration.
      frame->setTime(k.time < 0 ? 0 : k.time > a.duration ? a.duration : k.time);
      frame->setTranslation(cal(at));
      frame->setRotation(rotation);
      track->addCoreKeyframe(frame);
    }
    animation->addCoreTrack(track);
  }
  (void)skeleton;
  return animation;
}

std::string animationlist(const TCharacterDescription& c) {
  std::string text = "<?xml version=\"1.0\"?>\n<anims>\n  <fps value=\"30\"/>\n";
  char line[256];
  for (const TAnimationDescription& a : c.animations) {
    std::snprintf(line, sizeof(line), "  <anim name=\"%s\" blend_in=\"%g\" blend_out=\"%g\"/>\n", a.name.c_str(),
                  a.blendin, a.blendout);
    text += line;
  }
  return text + "</anims>\n";
}

bool buildcharacter(const TCharacterDescription& c, const std::string& charactersfolder, COutputs* outputs,
                    std::string* errors) {
  bool ok = true;
  const std::string folder = charactersfolder + "/" + c.name + "/";
  CalCoreSkeletonPtr skeleton = makeskeleton(c);
  // The save stands to the left of &&, so it runs even when an earlier step has failed, and that
  // failure is still kept.
  ok = savefile(folder + c.name + ".csf",
                [&](const std::string& p) { return CalSaver::saveCoreSkeleton(p, skeleton.get()); }, outputs, errors) &&
       ok;
  CalCoreMeshPtr mesh = makemesh(c, skeleton.get());
  ok = savefile(folder + c.name + ".cmf", [&](const std::string& p) { return CalSaver::saveCoreMesh(p, mesh.get()); },
                outputs, errors) &&
       ok;
  // The skinned mesh the game would make from the core mesh when it is
  // missing, made here with its own writer so that playing changes no file.
  std::string why;
  std::vector<unsigned char> skinned = CCharacterCoreModel::buildSkinnedMesh(mesh.get(), &why);
  CStaticMesh back;
  const std::string skinnedbytes(skinned.begin(), skinned.end());
  CMemoryDataProvider source(skinnedbytes.data(), static_cast<int32_t>(skinnedbytes.size()));
  // The mesh is read back with the game's own reader before it is added, so one that cannot be
  // loaded is reported here and not while playing.
  if (skinned.empty() || !back.readdata(source)) {
    *errors += folder + c.name + ".smesh not made: " + (skinned.empty() ? why : back.error) + "\n";
    ok = false;
  } else {
    outputs->add(folder + c.name + ".smesh", skinnedbytes);
  }
  for (const TAnimationDescription& a : c.animations) {
    CalCoreAnimationPtr animation = makeanimation(c, a, skeleton.get());
    ok = savefile(folder + a.name + ".caf",
                  [&](const std::string& p) { return CalSaver::saveCoreAnimation(p, animation.get()); }, outputs,
                  errors) &&
         ok;
    // Must stay behind the save, because the saver still reads the tracks.
    mossvale::freetracks(animation.get());
  }
  outputs->add(folder + c.name + ".xml", animationlist(c));

  for (const TSkinDescription& s : c.skins) {
    ImageData image;
    ImageLevel level;
    level.width = level.height = palettecells * cellpixels;
    level.bytes.resize(static_cast<size_t>(level.width) * level.height * 4);
    for (int y = 0; y < level.height; ++y)
      for (int x = 0; x < level.width; ++x) {
        // Pixel (17, 9) lies in column 2 of row 1, which is cell 10, the one that paintuv gives to
        // paint 10.
        size_t cell = static_cast<size_t>((y / cellpixels) * palettecells + x / cellpixels);
        // A skin without colours becomes mid grey. A list that is too short repeats its last
        // colour: with three colours, cell 10 takes the third.
        D3DXVECTOR3 colour = s.colors.empty() ? D3DXVECTOR3(128, 128, 128)
                                              : s.colors[cell < s.colors.size() ? cell : s.colors.size() - 1];
        uint8_t* p = &level.bytes[(static_cast<size_t>(y) * level.width + x) * 4];
        // Clamped first, because converting a float outside the range of the byte is undefined.
        auto byte = [](float v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        // The colour's components are stored in reverse, z first and x third, followed by full
        // opacity.
        p[0] = byte(colour.z);
        p[1] = byte(colour.y);
        p[2] = byte(colour.x);
        p[3] = 255;
      }
    image.levels.push_back(level);
    // The smaller levels are derived from the painted one, so it has to be in the image by now.
    buildmiplevels(&image);
    outputs->add(folder + c.name + s.suffix + ".dds", encodedds(image));
  }
  return ok;
}

bool buildcharacters(const std::string& contentfolder, const std::string& charactersfolder, COutputs* outputs,
                     std::string* errors) {
  // A missing content folder means there are no characters to build, which is not a failure.
  if (!fs::exists(contentfolder)) return true;
  bool ok = true;
  for (const auto& entry : fs::directory_iterator(contentfolder)) {
    if (!entry.is_regular_file() || !builderinput(entry.path().filename().string())) continue;
    TCharacterDescription character;
    // A description that cannot be read fails the build as a whole, but the remaining ones are
    // still built.
    if (!readcharacter(entry.path().string(), &character, errors)) {
      ok = false;
      continue;
    }
    ok = buildcharacter(character, charactersfolder, outputs, errors) && ok;
  }
  return ok;
}

}  // namespace databuilder
