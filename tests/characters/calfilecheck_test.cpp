// The checks that stand between the animation library's reader and a file:
// whole files of its saver pass; every cut-short file, a foreign version, a
// name without its end and indices out of range are refused.
#include "characters/calfilecheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/characters/characterfolder.h"
#include "tools/datafiles.h"

namespace {

struct Kind {
  const char* file;
  std::function<bool(const std::string&, std::string*)> check;
};

void setword(std::string& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

}  // namespace

TEST(CalFileCheck, WholeFilesPassAndEveryCutShortOneIsRefused) {
  CharacterFolder folder("zz_check");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_check")), "");
  const Kind kinds[] = {
      {"zz_check.csf", [](const std::string& b, std::string* w) { return checkskeletonfile(b, w); }},
      {"walk.caf", [](const std::string& b, std::string* w) { return checkanimationfile(b, 3, w); }},
      {"zz_check.cmf", [](const std::string& b, std::string* w) { return checkmeshfile(b, 3, w); }},
  };
  for (const Kind& k : kinds) {
    std::string bytes, why;
    ASSERT_TRUE(databuilder::readfile(folder.file(k.file), &bytes));
    EXPECT_TRUE(k.check(bytes, &why)) << k.file << ": " << why;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      why.clear();
      EXPECT_FALSE(k.check(bytes.substr(0, cut), &why)) << k.file << " cut at " << cut;
      EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(k.check(bytes + "x", &why)) << k.file;
    std::string other = bytes;
    setword(other, 4, 1000);
    EXPECT_FALSE(k.check(other, &why));
    EXPECT_EQ(why, "version 1000 is not 1100");
  }
}

TEST(CalFileCheck, BadNamesCountsAndIndicesAreRefused) {
  CharacterFolder folder("zz_check2");
  ASSERT_EQ(folder.build(CharacterFolder::probe("zz_check2")), "");
  std::string skeleton, animation, mesh, why;
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_check2.csf"), &skeleton));
  ASSERT_TRUE(databuilder::readfile(folder.file("walk.caf"), &animation));
  ASSERT_TRUE(databuilder::readfile(folder.file("zz_check2.cmf"), &mesh));

  // The first bone's name "zz_check2" and its terminator follow the header.
  std::string unended = skeleton;
  unended[12 + 4 + 9] = 'x';
  EXPECT_FALSE(checkskeletonfile(unended, &why));
  EXPECT_EQ(why, "a name without its end");
  std::string many = skeleton;
  setword(many, 8, 1 << 30);
  EXPECT_FALSE(checkskeletonfile(many, &why));
  EXPECT_EQ(why, "more bone than the file holds");
  // The first bone's parent, after its name, pose and bone-space pose.
  std::string orphan = skeleton;
  setword(orphan, 12 + 4 + 10 + 56, 7);
  EXPECT_FALSE(checkskeletonfile(orphan, &why));
  EXPECT_EQ(why, "parent 7 out of range");
  // The first bone lists itself as its first child: the library's walk down
  // the child lists would never end.
  std::string loop = skeleton;
  int32_t children = 0;
  std::memcpy(&children, &skeleton[12 + 4 + 10 + 56 + 4], 4);
  ASSERT_GE(children, 1);
  setword(loop, 12 + 4 + 10 + 56 + 8, 0);
  EXPECT_FALSE(checkskeletonfile(loop, &why));
  EXPECT_EQ(why, "the bones do not form a tree");

  // Tracks move bones of the skeleton the animation is for.
  EXPECT_FALSE(checkanimationfile(animation, 2, &why));
  EXPECT_EQ(why, "bone 2 out of range");
  // Influences follow bones of the skeleton, too.
  EXPECT_TRUE(checkmeshfile(mesh, 3, &why));
  EXPECT_FALSE(checkmeshfile(mesh, 1, &why));
  EXPECT_EQ(why, "bone 1 out of range");
  EXPECT_FALSE(checkmeshfile(std::string("CSF\0\x4c\x04\0\0", 8), 3, &why));
  EXPECT_EQ(why, "not a file of this kind");
}
