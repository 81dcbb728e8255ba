// The real program on a copy of the data set with one file damaged at a time:
// it reaches the menu or the level (or, where nothing can be drawn, ends with
// a clear message), names the damaged file on one line, and changes no file of
// the data folder: the save game is rewritten only as the level's entry saves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/datacopy.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { CutInHalf, Garbage, Empty, Replace, Append };
enum class Outcome { Level, MenuOrLevel, Ends };

struct Case {
  const char* name;
  const char* file;  // below data/
  Damage damage;
  int level;  // the save game's level, which "continue" enters
  Outcome outcome;
  const char* from = "";  // Replace: the text replaced; Append: the text added
  const char* to = "";
};

const Case cases[] = {
    {"SceneCutInHalf", "level2/scene.xml", Damage::CutInHalf, 2, Outcome::Level},
    {"GarbageMesh", "level1/meshes/bigcrate.mesh", Damage::Garbage, 1, Outcome::Level},
    {"GarbageLogicMesh", "level1/logicmeshes/l1_ground_far.lmesh", Damage::Garbage, 1, Outcome::Level},
    {"HeroineSkeletonCut", "characters/Ketrel/Ketrel.csf", Damage::CutInHalf, 1, Outcome::Level},
    {"HeroineMeshCut", "characters/Ketrel/Ketrel.cmf", Damage::CutInHalf, 1, Outcome::Level},
    {"HeroineAnimationCut", "characters/Ketrel/combat_idle.caf", Damage::CutInHalf, 1, Outcome::Level},
    {"ScriptSyntaxError", "level1/scripts/commands.lua", Damage::Append, 1, Outcome::Level,
     "\nfunction broken( return end\n"},
    {"ScriptStartFunctionFails", "level1/scripts/level1.lua", Damage::Replace, 1, Outcome::Level, "  fade(0)\n",
     "  nosuchfunction()\n"},
    {"LightsBadNumber", "level1/lights.xml", Damage::Replace, 1, Outcome::Level, "min_radius=\"",
     "min_radius=\"seven"},
    {"GarbageSaveGame", "config/savegame.xml", Damage::Garbage, 1, Outcome::MenuOrLevel},
    {"GarbageWindowFile", "config/window.txt", Damage::Garbage, 1, Outcome::Level},
    {"EmptyTexture", "textures/stone.dds", Damage::Empty, 1, Outcome::Level},
    {"EffectFileCut", "effects.fxo", Damage::CutInHalf, 1, Outcome::Ends},
};

std::string readfile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writefile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that no reader takes for its own, the same every run.
std::string garbage() {
  std::string bytes;
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(x >> 24));
  }
  return bytes;
}

// Every file of the folder by its path below it, with its content.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = readfile(entry.path());
  return files;
}

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Skips the start show, clicks "continue" in the main menu and reports the
// screen before and after, then closes the window.
ProgramRun play(const fs::path& folder, int display) {
  writefile(folder / "run.play",
            "+1500 key 13 down\n+200 key 13 up\n+1500 screen\n+10 mouse 497 582\n+300 button left down\n"
            "+200 button left up\n+6000 screen\n+500 close\n");
  std::string command = "cd '" + folder.string() +
                        "' && MOSSVALE_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy MOSSVALE_AUTOPLAY=run.play "
                        "xvfb-run --auto-servernum --server-num=" + std::to_string(display) +
                        " --server-args='-screen 0 1280x1024x24' timeout 120 '" MOSSVALE_BINARY_DIR "/mossvale' 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

size_t linesnaming(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(name) != std::string::npos;
  return count;
}

// The case's name in the test's own output, in place of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DamagedData : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedData, TheProgramSurvivesNamesTheFileOnceAndChangesNoFile) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const Case& c = GetParam();
  const fs::path folder = fs::absolute("damageddata_" + std::string(c.name) + "_" + std::to_string(getpid()));
  fs::remove_all(folder);
  ASSERT_TRUE(copydataset(fs::path(MOSSVALE_BINARY_DIR) / "data", folder / "data"));
  const fs::path data = folder / "data";
  writefile(data / "config/savegame.xml",
            "<savegame level=\"" + std::to_string(c.level) +
                "\">\n\t<rebirth position=\"0 0 0\" yaw=\"1.5708\" />\n\t<player life=\"100\" special=\"100\" />\n"
                "</savegame>\n");
  const fs::path damaged = data / c.file;
  ASSERT_TRUE(fs::exists(damaged)) << c.file;
  std::string bytes = readfile(damaged);
  switch (c.damage) {
    case Damage::CutInHalf: bytes = bytes.substr(0, bytes.size() / 2); break;
    case Damage::Garbage: bytes = garbage(); break;
    case Damage::Empty: bytes.clear(); break;
    case Damage::Replace: {
      const size_t at = bytes.find(c.from);
      ASSERT_NE(at, std::string::npos) << c.from;
      bytes.replace(at, std::string(c.from).size(), c.to);
      break;
    }
    case Damage::Append: bytes += c.from; break;
  }
  writefile(damaged, bytes);
  const auto before = snapshot(data);

  const ProgramRun run = play(folder, 100 + static_cast<int>(getpid() % 800));
  const std::string name = fs::path(c.file).filename().string();
  switch (c.outcome) {
    case Outcome::Level:
      EXPECT_NE(run.output.find("screen engine level " + std::to_string(c.level)), std::string::npos) << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
      break;
    case Outcome::MenuOrLevel:
      EXPECT_NE(run.output.find("screen main_menu"), std::string::npos) << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
      break;
    case Outcome::Ends:
      EXPECT_NE(run.status, 0) << run.output;
      EXPECT_EQ(run.output.find("screen engine"), std::string::npos) << run.output;
      break;
  }
  EXPECT_EQ(linesnaming(run.output, name), 1u) << run.output;
  EXPECT_EQ(run.output.find("ERROR: AddressSanitizer"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("runtime error:"), std::string::npos) << run.output;
  const auto after = snapshot(data);
  for (const auto& [path, content] : before) {
    auto now = after.find(path);
    ASSERT_NE(now, after.end()) << path << " is gone";
    // Entering a level saves its start: the same record as the test's save
    // game, or in place of a damaged one a whole new record.
    if (path == "config/savegame.xml" && c.damage == Damage::Garbage && path == c.file) {
      EXPECT_EQ(now->second.rfind("<savegame level=\"", 0), 0u) << now->second;
      continue;
    }
    EXPECT_TRUE(now->second == content) << path << " changed";
  }
  for (const auto& entry : after) EXPECT_TRUE(before.count(entry.first)) << entry.first << " is new";
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(OneFileEach, DamagedData, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
