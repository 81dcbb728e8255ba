/*
 * Saves checkpoints through CSaveGame into a folder made for the running test, then checks the
 * file's text, what two readers get back from it, and what is left when a write fails. The level
 * is not an argument of save but comes from the shared GSEngine, so a test sets it there first
 * where it matters. The fixture puts that level back and clears the replacefilebeforerename hook,
 * since both outlive a test.
 */
#include <gtest/gtest.h>

#include "tests/support/temporaryfiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/filereplace.h"
#include "core/gameparamsreader.h"
#include "app/gsengine.h"
#include "app/savegame.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing save shows up as a failed
// comparison.
std::string readall(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads back the checkpoint that the writer puts into the file.
class CheckpointReader : public CXMLParser {
 public:
  void startelement(const std::string& name, const CXMLAttributes& a) override {
    if (name == "savegame") level = a.getint("level", -1);
    if (name == "rebirth") {
      position = a.getvector3("position");
      yaw = a.getfloat("yaw", -1);
    }
    if (name == "player") {
      life = a.getfloat("life", -1);
      special = a.getfloat("special", -1);
    }
  }
  // The round trip saves no -1, so a field still at -1 means that its element or attribute was not
  // found.
  int level = -1;
  D3DXVECTOR3 position{-1, -1, -1};
  float yaw = -1, life = -1, special = -1;
};

class SaveGameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path("savegame_test") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that broke off may have left files here, and an old save could make a check pass
    // wrongly.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "savegame.xml";
    savedlevel = GSEngine::getinstance().level;
  }
  void TearDown() override {
    // TearDown runs after a failed ASSERT too, so a hook that refuses the rename cannot reach the
    // next test.
    replacefilebeforerename = nullptr;
    GSEngine::getinstance().level = savedlevel;
    fs::remove_all(dir);
  }
  // The file as the game names it, with backslashes.
  std::string gamepath() const {
    // generic_string gives forward slashes; for RoundTrip the result is
    // .\savegame_test\RoundTrip\savegame.xml.
    std::string s = file.generic_string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return ".\\" + s;
  }

  fs::path dir, file;
  int savedlevel = 0;
};

}  // namespace

TEST_F(SaveGameFile, KnownCheckpointWritesTheExactText) {
  GSEngine::getinstance().level = 3;
  CSaveGame save(gamepath());
  save.save(D3DXVECTOR3(1.5f, 0, -2), 0, 100, 50, 7);
  EXPECT_EQ(readall(file),
            "<savegame level=\"3\">\n"
            "\t<rebirth position=\"1.5 0 -2\" yaw=\"0\" />\n"
            "\t<player life=\"100\" special=\"50\" />\n"
            "</savegame>\n");
  EXPECT_FALSE(holdstemporaryfile(dir));
  // The camera is kept in memory only.
  EXPECT_EQ(save.getcamera(), 7);
  EXPECT_EQ(save.getlevel(), 3);
}

TEST_F(SaveGameFile, NumbersUseSixSignificantDigits) {
  struct Case {
    D3DXVECTOR3 position;
    float yaw, life, special;
    const char* rebirth;
    const char* player;
  };
  // The second case goes past six digits: 123.456789 is rounded to 123.457, and 1e7 would need
  // eight digits, so it becomes 1e+07. Trailing zeros are dropped, so 1.5707964 gives 1.5708 and
  // not 1.57080.
  const Case cases[] = {
      // The level start: yaw pi/2.
      {{0, 0, 0}, 1.5707964f, 100, 100, "position=\"0 0 0\" yaw=\"1.5708\"", "life=\"100\" special=\"100\""},
      {{123.456789f, -0.001f, 1e7f}, -3.14159265f, 0.5f, 33.3333333f,
       "position=\"123.457 -0.001 1e+07\" yaw=\"-3.14159\"", "life=\"0.5\" special=\"33.3333\""},
  };
  GSEngine::getinstance().level = 1;
  for (const Case& c : cases) {
    CSaveGame save(gamepath());
    save.save(c.position, c.yaw, c.life, c.special, 0);
    std::string text = readall(file);
    EXPECT_NE(text.find(std::string("<rebirth ") + c.rebirth + " />"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("<player ") + c.player + " />"), std::string::npos) << text;
  }
}

TEST_F(SaveGameFile, RoundTrip) {
  GSEngine::getinstance().level = 5;
  CSaveGame save(gamepath());
  // These values are exact in binary and have at most four digits, so the six-digit text loses
  // nothing. A value such as 123.456789 would come back as 123.457.
  save.save(D3DXVECTOR3(-12.25f, 3.5f, 40), 2.5f, 75, 20, 1);

  CheckpointReader back;
  ASSERT_TRUE(back.parsefile(gamepath())) << back.error;
  EXPECT_EQ(back.level, 5);
  EXPECT_FLOAT_EQ(back.position.x, -12.25f);
  EXPECT_FLOAT_EQ(back.position.y, 3.5f);
  EXPECT_FLOAT_EQ(back.position.z, 40);
  EXPECT_FLOAT_EQ(back.yaw, 2.5f);
  EXPECT_FLOAT_EQ(back.life, 75);
  EXPECT_FLOAT_EQ(back.special, 20);

  // The start-up reader takes the level back from the same file.
  GameParamsReader reader(".\\" + dir.generic_string() + "\\");
  reader.verbose = false;
  EXPECT_EQ(reader.load().first.savelevel, 5);
}

TEST_F(SaveGameFile, FailureBeforeTheRenameKeepsTheOldSave) {
  const std::string old = "<savegame level=\"2\">\n</savegame>\n";
  // The unnamed stream closes at the end of this statement, so the old text is in the file before
  // save runs.
  std::ofstream(file) << old;
  replacefilebeforerename = [](const std::string&) {
    // The new save is complete at this point; the rename never happens.
    return false;
  };
  GSEngine::getinstance().level = 4;
  CSaveGame save(gamepath());
  ::testing::internal::CaptureStderr();
  save.save(D3DXVECTOR3(1, 2, 3), 0, 100, 100, 0);
  std::string report = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(readall(file), old);
  EXPECT_FALSE(holdstemporaryfile(dir));
  EXPECT_NE(report.find("The save game could not be written to " + gamepath()), std::string::npos)
      << report;
  // The record still holds the checkpoint for the return to it.
  EXPECT_EQ(save.getposition().y, 2);
  EXPECT_EQ(save.getlevel(), 4);
}

TEST_F(SaveGameFile, UnwritableFolderIsReported) {
  // The parent folder is missing, not just the file; the last check makes sure that save did not
  // create it.
  CSaveGame save(".\\" + (dir / "missing" / "savegame.xml").generic_string());
  ::testing::internal::CaptureStderr();
  save.save(D3DXVECTOR3(), 0, 1, 1, 0);
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("The save game could not be written"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SaveGameFile, ReplacingOverwritesAnExistingSave) {
  // Longer than the new text, so writing over the old bytes without cutting the file would leave a
  // tail and fail the comparison.
  std::ofstream(file) << "old content that is longer than the new one........................\n";
  ASSERT_TRUE(replacefile(gamepath(), "new\n"));
  EXPECT_EQ(readall(file), "new\n");
}
