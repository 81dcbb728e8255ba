// The data builder's character step: descriptions that name what does not
// exist are refused with the reason; a rebuild writes only the files that
// changed, and the skinned mesh, made with the game's writer, follows the mesh.
#include "tools/characterbuilder.h"

#include <gtest/gtest.h>

#include "platform/win32.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/filereplace.h"
#include "render/staticmesh.h"
#include "tests/characters/characterfolder.h"
#include "tools/datafiles.h"

namespace {

std::string describe(const std::string& body) {
  const std::string path = std::string(MOSSVALE_BINARY_DIR) + "/zz_character.build.xml";
  std::ofstream(path) << "<character name=\"zz\">" << body << "</character>";
  return path;
}

}  // namespace

TEST(CharacterDescription, WhatItNamesMustExist) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"", "the character has no bones"},
      {"<bone name=\"a\"/><bone name=\"b\" parent=\"c\"/>", "bone b comes before its parent c"},
      {"<bone name=\"a\"/><bone name=\"b\"/>", "bone b is a second root"},
      {"<bone name=\"a\"/><part bone=\"x\"/>", "a part names a bone that does not exist"},
      {"<bone name=\"a\"/><pose name=\"p\"><turn bone=\"y\" axis=\"1 0 0\" deg=\"5\"/></pose>",
       "pose p turns a bone that does not exist: y"},
      {"<bone name=\"a\"/><anim name=\"r\" duration=\"1\"><key t=\"0\" pose=\"none\"/></anim>",
       "animation r names an unknown pose none"},
      {"<bone name=\"a\"/><anim name=\"r\" duration=\"1\"/>", "animation r has no keys"},
  };
  for (const Case& c : cases) {
    databuilder::TCharacterDescription character;
    std::string errors;
    EXPECT_FALSE(databuilder::readcharacter(describe(c.body), &character, &errors)) << c.body;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
  }
  std::filesystem::remove(describe(""));
}

// The files the replacement of the last build renamed into place.
std::vector<std::string>& replaced() {
  static std::vector<std::string> files;
  return files;
}

TEST(CharacterBuilder, ARebuildWritesOnlyWhatChangedAndTheSkinnedMeshFollowsTheMesh) {
  CharacterFolder folder("zz_rebuild");
  databuilder::TCharacterDescription character = CharacterFolder::probe("zz_rebuild");
  ASSERT_EQ(folder.build(character), "");
  for (const char* file : {"zz_rebuild.csf", "zz_rebuild.cmf", "zz_rebuild.smesh", "zz_rebuild.xml", "walk.caf",
                           "idle.caf", "zz_rebuild_standard.dds", "zz_rebuild_standard_n.dds", "zz_rebuild_standard_s.dds"})
    EXPECT_TRUE(std::filesystem::exists(folder.file(file))) << file;
  std::string list;
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_rebuild.xml"), &list));
  EXPECT_NE(list.find("<anim name=\"idle\" blend_in=\"0.3\" blend_out=\"0\"/>"), std::string::npos) << list;
  // The skinned mesh is the game's own, so that playing does not make it again.
  std::string smesh;
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_rebuild.smesh"), &smesh));
  CStaticMesh skinned;
  CMemoryDataProvider source(smesh.data(), static_cast<int32_t>(smesh.size()));
  ASSERT_TRUE(skinned.readdata(source)) << skinned.error;
  EXPECT_EQ(skinned.vertexformat, 0x802D2u);

  replacefilebeforerename = [](const std::string& temporary) {
    // The file each temporary one replaces: its name without this process's suffix.
    std::string name = std::filesystem::path(temporary).filename().string();
    const std::string suffix = "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.erase(name.size() - suffix.size());
    replaced().push_back(name);
    return true;
  };
  replaced().clear();
  ASSERT_EQ(folder.build(character), "");
  EXPECT_TRUE(replaced().empty()) << "nothing changed";
  character.parts[0].width = 0.5f;
  ASSERT_EQ(folder.build(character), "");
  replacefilebeforerename = nullptr;
  std::sort(replaced().begin(), replaced().end());
  EXPECT_EQ(replaced(), (std::vector<std::string>{"zz_rebuild.cmf", "zz_rebuild.smesh"})) << "the mesh changed";
  std::string remade;
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_rebuild.smesh"), &remade));
  EXPECT_NE(remade, smesh);
}
