// The data builder's particles checks: a file as the game's save writes it,
// with every model the heroine and the scenes name and their sprites, passes;
// each other fault is reported at its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "characters/playereffects.h"
#include "render/particlemanager.h"
#include "tests/tools/faultlines.h"
#include "tools/particlescheck.h"

namespace fs = std::filesystem;

namespace {

// Lays out a small content folder with particles.xml at its top and one scene in level1. check
// tests the particles file by itself, and checkscene tests a scene against a particles file that
// is known to be good.
class ParticlesCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("mossvale_particlescheck_" + std::to_string(getpid()));
    fs::create_directories(root / "level1");
    scene = (root / "level1" / "scene.xml").string();
    particles = (root / "particles.xml").string();
  }
  void TearDown() override { fs::remove_all(root); }

  // The file as the game writes it: the heroine's models (sprite "dust") and
  // "smoke" (sprite "vapor"), after the change.
  std::string written(void (*change)(TParticleManager&) = nullptr) {
    // The text comes from the game's own writer, so it has the form that the check compares with.
    // change runs last and can therefore undo any model or sprite set before it.
    TParticleManager manager;
    for (const TPlayerEffectRow& row : playereffectrows) manager.getmodel(row.model, row.behaviour)->texturename = "dust";
    manager.getmodel("smoke", "common")->texturename = "vapor";
    if (change) change(manager);
    return manager.filetext();
  }
  static int lineof(const std::string& text, const std::string& what) {
    const size_t at = text.find(what);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  }
  bool check(const std::string& text, std::string* errors) {
    std::ofstream(particles, std::ios::binary) << text;
    return databuilder::checkparticles(root.string(), textures, errors);
  }
  bool checkscene(const std::string& system, std::string* errors) {
    std::ofstream(particles, std::ios::binary) << written();
    std::ofstream(scene, std::ios::binary) << "<scene>\n<group>\n" + system + "\n</group>\n</scene>";
    return databuilder::checkscenemodels(scene, particles, errors);
  }

  fs::path root;
  std::string scene, particles;
  // A sprite "dust" is looked up as "particles2d\\dust". "tiles" is a known texture outside that
  // folder, which is what the sprite case below needs.
  std::set<std::string> textures = {"tiles", "particles2d\\dust", "particles2d\\vapor"};
};

}  // namespace

TEST_F(ParticlesCheck, AFileAsTheGameWritesItWithEveryModelAndSpritePasses) {
  std::string errors;
  EXPECT_TRUE(check(written(), &errors)) << errors;
  EXPECT_TRUE(checkscene("<particle_system name=\"a\" type=\"smoke\" texture=\"vapor\"/>", &errors)) << errors;
  EXPECT_EQ(errors, "");
}

TEST_F(ParticlesCheck, EachFaultOfTheFileIsReportedAtItsLine) {
  struct Case {
    const char* fault;
    std::string text;
    std::string place;
    const char* says;
  };
  const std::string good = written();
  const std::string nosprite = written([](TParticleManager& m) { m.getmodel("smoke", "common")->texturename = "tiles"; });
  std::string fewframes = good;
  // Both edits search from here on, because the heroine's models carry the same attributes and a
  // search from the start could change one of those instead.
  const size_t smoke = fewframes.find("type=\"smoke\"");
  fewframes.replace(fewframes.find("nframes_vertical=\"1\"", smoke), 20, "nframes_vertical=\"0\"");
  std::string edited = good;
  // 1.0 is the same number as 1, but the check compares text, and the save writes 1.
  edited.replace(edited.find("start_size=\"1\"", smoke), 14, "start_size=\"1.0\"");
  // A missing model has no line of its own, so this fault is expected at the file's name alone.
  const std::string nomodel = written([](TParticleManager& m) { m.models.erase("air_cut"); });
  const Case cases[] = {
      {"a sprite that is not a particle sprite", nosprite, particles + ":" + std::to_string(lineof(nosprite, "\"smoke\"")),
       "names the sprite \"tiles\""},
      {"a sheet of no frames", fewframes, particles + ":" + std::to_string(lineof(fewframes, "\"smoke\"")),
       "fewer than one frame"},
      {"a number the save writes otherwise", edited, particles + ":" + std::to_string(lineof(edited, "\"smoke\"")),
       "differs from what the game's save writes back"},
      {"a model of the heroine's effects missing", nomodel, particles, "\"Ketrel_foot_r\" names the model \"air_cut\""},
      {"a particle before any model", "<particles>\r\n\t\t<particle />\r\n</particles>", particles + ":2",
       "before any \"ps_model\""},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(check(c.text, &errors)) << c.fault;
    EXPECT_TRUE(faultat(errors, c.place + ": ", c.says)) << c.fault << "\n" << errors;
  }
}

TEST_F(ParticlesCheck, ASceneNamingAnUnknownModelOrAnotherSpriteFailsAtItsLine) {
  std::string errors;
  EXPECT_FALSE(checkscene("<particle_system name=\"a\" type=\"smok\" texture=\"vapor\"/>", &errors));
  EXPECT_TRUE(faultat(errors, scene + ":3: ", "the particle model \"smok\" is not in")) << errors;
  errors.clear();
  // dust is a real sprite, but the model smoke has vapor, and a scene must name the sprite of its
  // model.
  EXPECT_FALSE(checkscene("<particle_system name=\"a\" type=\"smoke\" texture=\"dust\"/>", &errors));
  EXPECT_TRUE(faultat(errors, scene + ":3: ", "a save would change the file")) << errors;
}
