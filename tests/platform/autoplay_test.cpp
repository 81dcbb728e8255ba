// Play scripts: a malformed line is reported with its place. (Scripts that
// load are run by the end-to-end tests; loading one here would play it into
// every later test of the process.)
#include "platform/testing/autoplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

TEST(Autoplay, AMalformedLineIsReportedWithItsPlace) {
  const std::string path = "/tmp/mossvale_autoplay_" + std::to_string(getpid()) + ".play";
  const char* const bad[] = {"+ screenshot x.tga", "+1.5 close", "+-3 close", "10x close", "+200", "close"};
  for (const char* line : bad) {
    std::ofstream(path) << "# a comment\n" << line << "\n";
    std::string error;
    EXPECT_FALSE(autoplay_load(path, &error)) << line;
    EXPECT_NE(error.find(path + ":2: expected"), std::string::npos) << line << ": " << error;
  }
  std::remove(path.c_str());
}
