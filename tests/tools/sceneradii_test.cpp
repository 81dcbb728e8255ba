// The data builder writes every scene object's bounding radius from its mesh
// and world matrix, and leaves the rest of the scene text as it was written.
#include <gtest/gtest.h>

#include "tests/render/meshfixtures.h"
#include "tools/sceneradii.h"

namespace {

TEST(SceneRadii, AnObjectWithAMeshAndNoRadiusGetsTheRadiusOfItsMeshUnderItsWorldMatrix) {
  databuilder::COutputs outputs;
  // A 40 x 40 floor about its origin: its corners are 28.28 away.
  outputs.add("level9/meshes/ground.mesh", meshfixtures::floor(20, 0).bytes());
  const struct {
    const char* written;
    const char* built;
  } cases[] = {
      {"<object name=\"a\" instanceof=\"ground\"/>", "<object name=\"a\" instanceof=\"ground\" radius=\"28.285\"/>"},
      {"<object instanceof='ground' world=\"0 0 -1 0 1 0 1 0 0 4 5 6\">",
       "<object instanceof='ground' world=\"0 0 -1 0 1 0 1 0 0 4 5 6\" radius=\"28.285\">"},
      {"<object instanceof=\"ground\" world=\"2 0 0 0 2 0 0 0 2 9 9 9\" />",
       "<object instanceof=\"ground\" world=\"2 0 0 0 2 0 0 0 2 9 9 9\" radius=\"56.569\"/>"},
      // What the scene says itself stays, as do objects without a built mesh.
      {"<object instanceof=\"ground\" radius=\"3\"/>", "<object instanceof=\"ground\" radius=\"3\"/>"},
      {"<object instanceof=\"rock\"/>", "<object instanceof=\"rock\"/>"},
      {"<object/>", "<object/>"},
      {"<objects instanceof=\"ground\"/>", "<objects instanceof=\"ground\"/>"},
      {"<!-- <object instanceof=\"ground\"/> -->", "<!-- <object instanceof=\"ground\"/> -->"},
  };
  for (const auto& c : cases) {
    const std::string scene = std::string("<?xml version=\"1.0\"?>\n<scene length=\"4\">\n  ") + c.written +
                              "\n    <mat diffuse=\"x\"/>\n</scene>\n";
    const std::string built = std::string("<?xml version=\"1.0\"?>\n<scene length=\"4\">\n  ") + c.built +
                              "\n    <mat diffuse=\"x\"/>\n</scene>\n";
    EXPECT_EQ(databuilder::withobjectradii(scene, "level9", outputs), built) << c.written;
  }
}

}  // namespace
