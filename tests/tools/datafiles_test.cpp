// The data builder's runs: a step runs again only when what it is made from
// or what it made has changed; a failed step writes nothing; a file is never
// left half written; the files the game writes itself survive a rebuild until
// their content changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/filereplace.h"
#include "tools/buildmanifest.h"
#include "tools/databuild.h"
#include "tools/datafiles.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh content folder and data folder below one temporary root. A test edits
// files with write(), builds with run() and looks at the report and at what read() finds. The
// options and the run counts last through all builds of a test, so a changed builder identity
// counts from the next run on.
class DataBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("mossvale_databuild_" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(root);
    options.content = (root / "content").string();
    options.data = (root / "data").string();
    options.builderidentity = "builder 1";
    write("content/a.txt", "a");
    write("content/b.txt", "b");
    write("content/config/savegame.xml", "fresh save");
  }
  void TearDown() override {
    // The hook is process-wide; left set, it would act on the writes of later tests.
    replacefilebeforerename = nullptr;
    fs::remove_all(root);
  }

  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  std::string read(const std::string& relative) {
    std::string text;
    // The marker makes a missing file differ from an empty one in a failed comparison.
    return databuilder::readfile((root / relative).string(), &text) ? text : "<missing>";
  }

  // Two steps, each copying its own content file in upper case; a third that
  // brings the save game along as the game's own file.
  std::vector<databuilder::TBuildStep> steps() {
    std::vector<databuilder::TBuildStep> list;
    for (const char* name : {"a", "b"}) {
      const std::string input = options.content + "/" + name + ".txt";
      // The input and name are captured by value because the function runs after this loop has
      // ended.
      list.push_back({name, {input}, [this, input, name](databuilder::COutputs* out, std::string* errors) {
                        // Counted before the input is read, so tries that fail count too.
                        ++runs[name];
                        std::string text;
                        if (!databuilder::readfile(input, &text)) return false;
                        if (text == "broken") {
                          // One output is added before the failure, so that a test can see that it
                          // is dropped.
                          out->add(std::string(name) + "/first.txt", "made before the fault");
                          *errors += input + ":1: broken\n";
                          return false;
                        }
                        for (char& c : text) c = static_cast<char>(std::toupper(c));
                        out->add(std::string(name) + "/copy.txt", text);
                        // The text is in upper case by now, so the content "extra" is what brings
                        // the second file.
                        if (text == "EXTRA") out->add(std::string(name) + "/extra.txt", "extra");
                        return true;
                      }});
    }
    const std::string config = options.content + "/config";
    list.push_back({"config", {config}, [config](databuilder::COutputs* out, std::string* errors) {
                      return databuilder::copyfolder(config, "config", out, errors);
                    }});
    return list;
  }
  // The result of runsteps is left out, as the report names the steps made, skipped and failed.
  databuilder::TBuildReport run() {
    databuilder::TBuildReport report;
    databuilder::runsteps(steps(), options, &report);
    return report;
  }

  fs::path root;
  databuilder::TBuildOptions options;
  std::map<std::string, int> runs;
};

using Names = std::vector<std::string>;

TEST_F(DataBuild, OnlyTheStepsWhoseInputsOrFilesChangedRunAgain) {
  EXPECT_EQ(run().made, (Names{"a", "b", "config"}));
  EXPECT_EQ(read("data/a/copy.txt"), "A");
  databuilder::TBuildReport again = run();
  EXPECT_TRUE(again.made.empty());
  EXPECT_EQ(again.skipped.size(), 3u);

  write("content/b.txt", "bee");
  EXPECT_EQ(run().made, Names{"b"});
  EXPECT_EQ(read("data/b/copy.txt"), "BEE");

  // A made file that is gone or was changed brings its step back.
  fs::remove(root / "data/a/copy.txt");
  EXPECT_EQ(run().made, Names{"a"});
  // The content is unchanged here, so only a look at the made file itself can show that the step
  // is needed.
  write("data/b/copy.txt", "tampered");
  EXPECT_EQ(run().made, Names{"b"});
  EXPECT_EQ(read("data/b/copy.txt"), "BEE");

  // A new builder makes everything again; so does a record it cannot read.
  options.builderidentity = "builder 2";
  EXPECT_EQ(run().made.size(), 3u);
  // The record of the last build is overwritten, so nothing can be taken as up to date.
  write("data/.manifest", "nonsense");
  EXPECT_EQ(run().made.size(), 3u);
  // Step a ran at the first build, after its copy was removed, for the new builder and after the
  // unreadable record. The runs that brought back only b did not call it.
  EXPECT_EQ(runs["a"], 4);
}

TEST_F(DataBuild, AStepThatFailsWritesNoneOfItsFilesAndIsTriedAgain) {
  // A good build first, so that there is a file which the failure must leave alone.
  run();
  write("content/a.txt", "broken");
  databuilder::TBuildReport report = run();
  EXPECT_EQ(report.failed, Names{"a"});
  EXPECT_NE(report.errors.find("a.txt:1: broken"), std::string::npos) << report.errors;
  EXPECT_FALSE(fs::exists(root / "data/a/first.txt")) << "nothing of the failed step is written";
  EXPECT_EQ(read("data/a/copy.txt"), "A") << "the last good file stays";
  // The input has not changed since the failed try, so a step recorded as made would be skipped
  // here.
  EXPECT_EQ(run().failed, Names{"a"}) << "a failed step is not taken as made";
  write("content/a.txt", "again");
  EXPECT_EQ(run().made, Names{"a"});
  EXPECT_EQ(read("data/a/copy.txt"), "AGAIN");
}

TEST_F(DataBuild, FilesAStepNoLongerMakesAreRemoved) {
  write("content/a.txt", "extra");
  run();
  EXPECT_EQ(read("data/a/extra.txt"), "extra");
  // The step still succeeds but makes only copy.txt, so extra.txt is left over from the build
  // before.
  write("content/a.txt", "plain");
  run();
  EXPECT_FALSE(fs::exists(root / "data/a/extra.txt"));
  EXPECT_EQ(read("data/a/copy.txt"), "PLAIN");
}

TEST_F(DataBuild, TheGamesOwnFilesSurviveARebuildUntilTheirContentChanges) {
  run();
  EXPECT_EQ(read("data/config/savegame.xml"), "fresh save");
  write("data/config/savegame.xml", "player's save");
  // The new identity makes the config step run although its content is the same. Without it the
  // step could be skipped, and the save would survive without being put to the test.
  options.builderidentity = "builder 2";
  run();
  EXPECT_EQ(read("data/config/savegame.xml"), "player's save");
  fs::remove(root / "data/config/savegame.xml");
  run();
  EXPECT_EQ(read("data/config/savegame.xml"), "fresh save") << "a missing one is made";
  // The player's save is put back, so that the last build has something to replace: new content
  // wins over it.
  write("data/config/savegame.xml", "player's save");
  write("content/config/savegame.xml", "new default save");
  run();
  EXPECT_EQ(read("data/config/savegame.xml"), "new default save");
}

// Both steps succeed on their own; the clash is charged to the later one in the list, and the
// message names both.
TEST_F(DataBuild, TwoStepsThatMakeOneFileAreAFault) {
  std::vector<databuilder::TBuildStep> list;
  for (const char* name : {"one", "two"})
    list.push_back({name, {}, [](databuilder::COutputs* out, std::string*) {
                      out->add("shared.txt", "x");
                      return true;
                    }});
  databuilder::TBuildReport report;
  EXPECT_FALSE(databuilder::runsteps(list, options, &report));
  EXPECT_EQ(report.failed, Names{"two"});
  EXPECT_NE(report.errors.find("shared.txt: made by both the steps one and two"), std::string::npos) << report.errors;
}

TEST(DataFiles, AFileIsReplacedWholeOrNotAtAll) {
  // The folder "deep" does not exist yet, so the first write also has to create the folders above
  // the file. The cleanup goes up two levels to remove the folder with the process id.
  const fs::path file = fs::temp_directory_path() / ("mossvale_writefile_" + std::to_string(getpid())) / "deep/file.bin";
  fs::remove_all(file.parent_path().parent_path());
  ASSERT_TRUE(databuilder::writefile(file.string(), "first"));
  // A write that fails before its rename leaves the old file and no temporary one.
  replacefilebeforerename = [](const std::string&) { return false; };
  // The hook's false stands for a failure after the temporary file was written and before it takes
  // the old file's place.
  EXPECT_FALSE(databuilder::writefile(file.string(), "second, cut short"));
  replacefilebeforerename = nullptr;
  std::string text;
  ASSERT_TRUE(databuilder::readfile(file.string(), &text));
  EXPECT_EQ(text, "first");
  // The folder held one file before the failed write, so any other name is a leftover.
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(entry.path().filename(), "file.bin") << "left behind: " << entry.path();
  // The same bytes again do not touch the file.
  replacefilebeforerename = [](const std::string&) {
    // The hook runs only when a file is about to be replaced, so being called at all is the
    // failure. It returns true to let such a write go on, leaving this as the one fault reported.
    ADD_FAILURE() << "unchanged bytes are written again";
    return true;
  };
  EXPECT_TRUE(databuilder::writefile(file.string(), "first"));
  replacefilebeforerename = nullptr;
  fs::remove_all(file.parent_path().parent_path());
}

// Copies a small level folder into outputs held in memory and checks which files are taken and
// which carry the mark of the game's own.
TEST(DataFiles, AFolderCopyLeavesOutDescriptionsAndMarksTheGamesFiles) {
  const fs::path root = fs::temp_directory_path() / ("mossvale_copy_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "level1/scripts");
  std::ofstream(root / "level1/meshes.build.xml") << "<meshes/>";
  std::ofstream(root / "level1/scene.xml") << "<scene/>";
  std::ofstream(root / "level1/lights.xml") << "<lights/>";
  std::ofstream(root / "level1/scripts/level1.lua") << "-- script";
  databuilder::COutputs out;
  std::string errors;
  // The empty target folder gives names without a prefix, such as "level1/scene.xml".
  ASSERT_TRUE(databuilder::copyfolder(root.string(), "", &out, &errors)) << errors;
  // Four files were written above; the one ending in .build.xml is left out.
  EXPECT_EQ(out.files.size(), 3u);
  EXPECT_FALSE(out.has("level1/meshes.build.xml"));
  EXPECT_FALSE(out.files["level1/scene.xml"].gamewritten);
  // The mark depends on the file: scene.xml in the same folder does not get it.
  EXPECT_TRUE(out.files["level1/lights.xml"].gamewritten);
  EXPECT_EQ(out.files["level1/scripts/level1.lua"].bytes, "-- script");
  // A source folder that does not exist is a failure, not an empty copy.
  EXPECT_FALSE(databuilder::copyfolder((root / "missing").string(), "x", &out, &errors));
  fs::remove_all(root);
}

}  // namespace
