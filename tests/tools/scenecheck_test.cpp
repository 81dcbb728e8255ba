// The data builder's check of a scene file: what the scene loader would read
// otherwise than meant, names that refer to nothing, mechanisms without the
// objects their controllers need, and a level without floor at the origin
// are each rejected at their line; the six levels of the data set pass and
// together use every controller type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/faultlines.h"
#include "tools/mechanismnames.h"
#include "tools/meshbuilder.h"
#include "tools/scenecheck.h"
#include "tools/texturebuilder.h"

namespace fs = std::filesystem;

namespace {

// Line 1 opens the scene, lines 2 to 5 are its floor, the text under test
// starts on line 6.
const char* const head =
    "<scene center=\"0 0 0\" length=\"40\" width=\"40\">\n"
    "  <object name=\"floor\" instanceof=\"floor\" world=\"1 0 0 0 1 0 0 0 1 0 0 0\" bounding=\"true\">\n"
    "    <mat diffuse=\"moss\"/>\n"
    "    <boundings owner=\"floor\" type=\"box\" min=\"-20 -1 -20\" max=\"20 0 20\" pivot_dif=\"0 -0.5 0\"/>\n"
    "  </object>\n";

// Each test writes a scene file, has it checked against a small hand-made set of known names, and
// then looks at the errors or the summary. The process id in the file name keeps test runs side by
// side from overwriting each other's scene.
class SceneCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("mossvale_scenecheck_" + std::to_string(getpid()) + ".xml");
    // The tests depend on which names are present and which are not: "lamp" is a mesh, so a light
    // of that name passes while "lamp2" fails, and moss has a normal map but no specular map, so
    // specmap="moss" is rejected.
    facts.meshes = {"floor", "crate", "lamp"};
    facts.logicmeshes = {"ground"};
    facts.textures = {"moss", "normalmaps\\moss", "particles2d\\spark"};
  }
  void TearDown() override { fs::remove(path); }

  bool check(const std::string& body, std::string* errors, bool withfloor = true) {
    // The stream is a temporary that closes at the end of this statement. The scene is therefore
    // fully on disk before checkscene opens it.
    std::ofstream(path) << (withfloor ? head : "<scene center=\"0 0 0\" length=\"40\" width=\"40\">\n") << body
                        << "</scene>\n";
    return databuilder::checkscene(path.string(), facts, &summary, errors);
  }
  // The prefix a message carries for a line of the scene file, as in "path:6: ".
  std::string at(int line) const { return path.string() + ":" + std::to_string(line) + ": "; }

  // An object of that name with a controller of the type (or none).
  static std::string object(const std::string& name, const std::string& controller = "",
                            const std::string& attributes = "") {
    // The whole object stays on one line, which the expected line numbers rely on. The attributes
    // follow a closing quote directly, so they must begin with a space.
    std::string text = "  <object name=\"" + name + "\" instanceof=\"crate\"" + attributes + ">";
    if (!controller.empty()) text += "<controller type=\"" + controller + "\"/>";
    return text + "</object>\n";
  }

  fs::path path;
  databuilder::TSceneFacts facts;
  databuilder::TSceneSummary summary;
};

TEST_F(SceneCheck, WhatTheLoaderWouldReadOtherwiseThanMeantIsRejectedAtItsLine) {
  // The line is counted in the whole file, not in the body, and the fault is just a part of the
  // expected message.
  struct Case {
    std::string body;
    int line;
    const char* fault;
  };
  const Case cases[] = {
      {"  <objet name=\"x\"/>\n", 6, "the scene loader does not read <objet>"},
      {"  <object name=\"x\" instaceof=\"crate\"/>\n", 6, "<object> has no attribute \"instaceof\""},
      {"  <object name=\"x\" instanceof=\"barrel\"/>\n", 6, "is an instance of \"barrel\", which this level's meshes do not hold"},
      {"  <object name=\"x\" instanceof=\"crate\" world=\"1 0 0\"/>\n", 6, "is not twelve numbers"},
      {"  <object name=\"x\" instanceof=\"crate\" bounding=\"ture\"/>\n", 6, "is neither true nor false"},
      {"  <object name=\"x\" instanceof=\"crate\" bounding=\"true\" response=\"deadly\"/>\n", 6, "none of the contact responses"},
      {"  <object name=\"x\" instanceof=\"crate\" response=\"death\"/>\n", 6, "has a response but no body"},
      {"  <object name=\"x\" instanceof=\"crate\" glowy=\"sparkle\"/>\n", 6, "none of the glow kinds"},
      {"  <object name=\"floor\" instanceof=\"crate\"/>\n", 6, "the object \"floor\" is placed twice (first on line 2)"},
      {"  <mat diffuse=\"moss\"/>\n", 6, "<mat> outside an object"},
      {"  <object name=\"x\" instanceof=\"crate\">\n    <mat diffuse=\"mose\"/>\n  </object>\n", 7,
       "the texture \"mose\" is not one of the data set's textures"},
      {"  <object name=\"x\" instanceof=\"crate\">\n    <mat diffuse=\"moss\" specmap=\"moss\"/>\n  </object>\n", 7,
       "the texture \"specularmaps\\moss\""},
      {"  <object name=\"x\" instanceof=\"crate\"/>\n  <boundings owner=\"x\" min=\"0 0 0\" max=\"1 1 1\"/>\n", 7,
       "no placed object of that name with a body"},
      {"  <object name=\"x\" instanceof=\"crate\" bounding=\"true\">\n"
       "    <boundings owner=\"x\" min=\"0 0 0\" max=\"1 0 1\"/>\n  </object>\n", 7, "a collision box without volume"},
      {"  <controller type=\"gear\"/>\n", 6, "<controller> outside an object"},
      {object("x", "Gear"), 6, "the controller type \"Gear\" is not one of the controller factory's"},
      {object("x", "blade"), 6, "needs its path: the tracker \"none\" is not in the scene"},
      {"  <logicobject name=\"cliff\"/>\n", 6, "<logicobject> \"cliff\" has no collision mesh of that name"},
      {"  <triggerbox name=\"box\" mines=\"0 0 0\" maxes=\"1 0 1\"/>\n", 6, "has no inside"},
      {"  <tracker name=\"path\">\n    <knot x=\"1\"/>\n  </tracker>\n", 6, "the tracker \"path\" needs at least two knots"},
      {"  <knot x=\"1\"/>\n", 6, "a knot before any tracker"},
      {"  <particle_system name=\"p\" type=\"dust\" texture=\"smoke\"/>\n", 6, "the texture \"particles2d\\smoke\""},
      {"  <spawn name=\"s\" tracker=\"round\"/>\n", 6, "follows the tracker \"round\", which the scene does not define"},
      {"  <spawn name=\"boss\" boss=\"true\"/>\n", 6, "a level with the boss needs the dispenser \"dispen00\""},
      {"  <light name=\"lamp2\"/>\n", 6, "the light \"lamp2\" has no volume mesh of its name"},
      {object("x", "vapor"), 6, "a vapour jet without its particle_system"},
      {"  <object name=\"x\" instanceof=\"crate\"><controller type=\"gear\" light=\"sun\"/></object>\n", 6,
       "names the light \"sun\", which the scene does not define"},
  };
  // The errors start empty for each row, so a message from an earlier row cannot satisfy a later
  // one. A row that fails does not stop the rest.
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(check(c.body, &errors)) << c.body;
    EXPECT_TRUE(faultat(errors, at(c.line), c.fault)) << c.body << "\n" << errors;
  }
}

TEST_F(SceneCheck, AMechanismFindsEveryObjectItsControllerNeeds) {
  // A door1 and all its parts pass; each part taken away or spoiled is named.
  const char* gears[] = {"door-horgear1", "door-horgear2", "door-vergear1", "door-vergear2", "door-cylinder1", "door-cylinder2"};
  // The six gears are kept as one string so that the scenes below can leave out or replace a
  // single part.
  std::string parts;
  for (const char* g : gears) parts += object(g, "gear");
  std::string errors;
  // The complete door has to pass first. Otherwise the failures below could come from something
  // other than the part that was changed.
  EXPECT_TRUE(check(object("door", "door1") + parts + object("door-gate"), &errors)) << errors;

  errors.clear();
  EXPECT_FALSE(check(object("door", "door1") + parts, &errors));
  // A missing object has no line of its own, so the fault is reported at the door that needs it,
  // the first object of the body.
  EXPECT_TRUE(faultat(errors, at(6), "the door1 \"door\" needs the object \"door-gate\"")) << errors;
  errors.clear();
  // Here the gate exists, but a controller of its own spoils it: being present under the right
  // name is not enough.
  EXPECT_FALSE(check(object("door", "door1") + parts + object("door-gate", "gear"), &errors));
  EXPECT_NE(errors.find("\"door-gate\" to stay in the scene's map"), std::string::npos) << errors;
  errors.clear();
  // The name is right and the controller type is wrong. The other five gears are absent too, so
  // only the message for this one is searched for.
  EXPECT_FALSE(check(object("door", "door1") + object("door-horgear1", "lamp") + object("door-gate"), &errors));
  EXPECT_NE(errors.find("needs the object \"door-horgear1\" with a controller of type gear"), std::string::npos) << errors;

  // Names of the object's own and fixed names.
  errors.clear();
  // One object yields three independent faults: its own name, a missing lever and a missing logic
  // object. This holds the check to reporting all of them instead of stopping at the first.
  EXPECT_FALSE(check(object("platform1", "platformA"), &errors));
  EXPECT_NE(errors.find("must be on the object named \"platformA\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("needs the object \"Switch03\" with a controller of type lever"), std::string::npos) << errors;
  EXPECT_NE(errors.find("needs the logic object \"terrain_platformA_2\""), std::string::npos) << errors;
  errors.clear();
  // The needed names are built from the object's own: "pad" goes with "Switchpad", and that one
  // with "Switchpad-lever" and "Switchpad-handle". Only the handle is left out.
  EXPECT_FALSE(check(object("pad", "platform_lever") + object("Switchpad", "lever") + object("Switchpad-lever"), &errors));
  EXPECT_NE(errors.find("needs the object \"Switchpad-handle\""), std::string::npos) << errors;

  // A dispenser's statue waits at its top spawn point, the bottom one starts empty.
  errors.clear();
  // Both gears and both spawn points are there and the bottom one has its noinit, so what remains
  // wrong is the missing dispen mark on the top one.
  EXPECT_FALSE(check(object("dispen", "dispenser") + object("dispen-gear00", "gear") + object("dispen-gear01", "gear") +
                         "  <spawn name=\"dispen-spawntop\"/>\n  <spawn name=\"dispen-spawnbottom\" noinit=\"true\"/>\n",
                     &errors));
  EXPECT_NE(errors.find("the spawn point must be marked dispen"), std::string::npos) << errors;
}

TEST_F(SceneCheck, TheHeroineNeedsFloorAtTheOriginAndTheScriptsTheSceneFunctions) {
  std::string errors;
  EXPECT_FALSE(check(object("crate"), &errors, false));
  EXPECT_TRUE(faultat(errors, at(3), "no solid collision box has its top at the origin")) << errors;
  // A floor that kills is no floor.
  errors.clear();
  // This box spans the origin with its top at height 0, just as the floor in the head does, so its
  // response is what disqualifies it.
  EXPECT_FALSE(check("  <object name=\"lava\" instanceof=\"floor\" bounding=\"true\" response=\"death\">\n"
                     "    <boundings owner=\"lava\" min=\"-5 -1 -5\" max=\"5 0 5\" pivot_dif=\"0 -0.5 0\"/>\n"
                     "  </object>\n",
                     &errors, false));
  EXPECT_NE(errors.find("no solid collision box"), std::string::npos) << errors;

  errors.clear();
  // The summary is read below, so the test stops here if the scene is refused.
  ASSERT_TRUE(check("  <triggerbox name=\"gate\" mines=\"0 0 0\" maxes=\"1 1 1\"/>\n" + object("kick", "lever") +
                        object("kick-lever") + object("kick-handle") + "  <light name=\"lamp\" center=\"0 5 0\"/>\n",
                    &errors))
      << errors;
  // Joining name and line lets one comparison cover the names, lines, order and number of the
  // functions.
  std::vector<std::string> functions;
  for (const auto& f : summary.functions) functions.push_back(f.name + "@" + std::to_string(f.line));
  EXPECT_EQ(functions, (std::vector<std::string>{"OnEnterVolgate@6", "OnExitVolgate@6", "kick@7"}));
  ASSERT_EQ(summary.lights.size(), 1u);
  EXPECT_EQ(summary.lights[0].name, "lamp");
  EXPECT_EQ(summary.lights[0].center, D3DXVECTOR3(0, 5, 0));
}

TEST(DataSetScenes, TheSixLevelsPassAndTogetherUseEveryControllerType) {
  const std::string content = std::string(MOSSVALE_SOURCE_DIR) + "/content";
  std::vector<databuilder::TTextureDescription> textures;
  std::string errors;
  // The textures are read once, as all levels share them.
  ASSERT_TRUE(databuilder::readtextures(content + "/textures.build.xml", &textures, &errors)) << errors;
  std::set<std::string> used;
  for (int level = 1; level <= 6; ++level) {
    const std::string folder = content + "/level" + std::to_string(level);
    // Outputs and meshes are new for each level, so a scene cannot pass by naming a mesh that only
    // another level has.
    databuilder::COutputs out;
    databuilder::TLevelMeshes meshes;
    // The shared meshes and then the level's own are gathered into the same lists, so a scene may
    // use both.
    ASSERT_TRUE(databuilder::buildlevelmeshes(content + "/meshes.build.xml", "level", &out, &meshes, &errors)) << errors;
    ASSERT_TRUE(databuilder::buildlevelmeshes(folder + "/meshes.build.xml", "level", &out, &meshes, &errors)) << errors;
    databuilder::TSceneSummary summary;
    EXPECT_TRUE(databuilder::checkscene(folder + "/scene.xml", {meshes.render, meshes.logic, databuilder::texturenames(textures)},
                                        &summary, &errors))
        << errors;
    // One level need not use every type; the set gathers them over all six for the check after the
    // loop.
    used.insert(summary.controllertypes.begin(), summary.controllertypes.end());
  }
  // A type added to controllertypes() fails here until at least one level's scene uses it.
  for (const std::string& type : databuilder::controllertypes()) EXPECT_TRUE(used.count(type)) << type;
}

}  // namespace
