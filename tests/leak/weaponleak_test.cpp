// The weapons file read twice and cleared frees every weapon, its body and
// its shapes, the replaced ones among them.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "characters/weaponmanager.h"

TEST(WeaponLeak, TwoReadsOfTheSameWeaponsThenClearLeaveNothingBehind) {
  char pattern[] = "/tmp/mossvale_weaponleak_XXXXXX";
  const int fd = mkstemp(pattern);
  close(fd);
  std::ofstream(pattern) << "<weapons><weapon name=\"axe\" min=\"0 0 0\" max=\"1 1 1\"><mat diffuse=\"metal\"/>"
                            "</weapon><weapon name=\"axe\"/></weapons>";
  CWeaponManager& weapons = CWeaponManager::getinstance();
  ASSERT_TRUE(weapons.parsefile(pattern));
  ASSERT_TRUE(weapons.parsefile(pattern));
  EXPECT_EQ(weapons.weapons.size(), 1u);
  weapons.clear();
  weapons.reports.clear();
  weapons.reports.shrink_to_fit();
  std::filesystem::remove(pattern);
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
