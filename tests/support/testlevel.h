// A level number of a test's own, for fixtures that write a level folder below
// the shared data folder: CTest runs tests in parallel processes, and two tests
// writing one folder would remove each other's files.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline int levelfortest() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(info->test_suite_name()) + "." + info->name();
  return 100 + static_cast<int>(std::hash<std::string>{}(name) % 9000);
}
