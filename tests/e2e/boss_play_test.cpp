// Level 6's boss fight played through the game's own loop: walking into the
// hall wakes the boss, the dispensers release their minions onto the floor,
// the boss chases her and strikes her, her blows only make it immune, three
// minions crashing into it bring it down, her upward blow ends it, its
// minions die, its kill counts, the camera is free again and the way out
// leads into the ending show. The heroine's blows and the crashes of thrown
// minions are handed to the boss as her fighting and the counters do.
#include <gtest/gtest.h>

#include <functional>

#include "cameras/cameramanager.h"
#include "cameras/followcamera.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "platform/testing/audio.h"
#include "scripting/scriptmanager.h"
#include "tests/support/heardsounds.h"
#include "tests/support/playtest.h"
#include "world/controllableobject.h"
#include "world/spawnpoint.h"

namespace {

class BossPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.enterlevel(6));
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    play.run(20);
    boss = play.world().minions.front();
    ASSERT_TRUE(boss->boss);
  }
  void placeat(const D3DXVECTOR3& feet) { heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), 0, false, false); }
  Minion* statueof(const std::string& spawn) const {
    for (TSpawnPoint* point : play.world().spawnpoints)
      if (point->name == spawn && !point->minions.empty()) return point->minions.back();
    return nullptr;
  }
  void blow(const char* attack) {
    TAttackInfo hit;
    hit.attacker = heroine;
    hit.attack = attack;
    hit.damage = 10;
    boss->receivehit(hit);
  }

  PlayTest play;
  Player* heroine = nullptr;
  Minion* boss = nullptr;
};

}  // namespace

TEST_F(BossPlay, TheHallsFightFromTheBossWakingToTheEndingShow) {
  EXPECT_EQ(boss->getstate(), "disabled");
  Minion* statue = statueof("dispen00-spawntop");
  ASSERT_NE(statue, nullptr);
  ASSERT_EQ(statue->getstate(), "statue");

  // Into the hall: the boss wakes and the dispensers let their statues go.
  placeat(D3DXVECTOR3(0, 12, 34));
  ASSERT_TRUE(play.runwhilenot([&] { return boss->getstate() != "disabled"; }, 30));
  EXPECT_GE(CCombatCensus::getinstance().activebossid(), 0);
  ASSERT_TRUE(play.runwhilenot([&] { return statue->getstate() != "statue"; }, 300));
  EXPECT_NEAR(statue->position.y, 12, 0.05f);

  // It comes for her and strikes her; she stands her ground.
  bool struck = false;
  std::string strike;
  ASSERT_TRUE(play.runwhilenot(
      [&] {
        // Her life may also fall to the released minions' blows.
        if (heroine->getlife() < 100 && isstatein(boss->getstate(), {"shorthit", "lighthit", "heavyhit"})) {
          struck = true;
          strike = boss->getstate();
        }
        heroine->setlife(100);
        return struck;
      },
      60 * 40));
  EXPECT_TRUE(strike == "shorthit" || strike == "lighthit" || strike == "heavyhit") << strike;
  const D3DXVECTOR3 apart = boss->position - heroine->position;
  EXPECT_LT(D3DXVec3Length(&apart), 5.0f);

  // Her combo only makes it immune.
  testing_recordaudio(true);
  heardsounds();
  blow("combo-0");
  blow("combo-2");
  const std::vector<std::string> heard = heardsounds();
  testing_recordaudio(false);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "play hit_inmune_boss"), 2);
  EXPECT_FLOAT_EQ(boss->getlife(), 100);

  // Three countered minions thrown into it bring it down.
  heroine->setspecial(0);
  for (int crash = 0; crash < 3; ++crash) {
    ASSERT_TRUE(play.runwhilenot([&] { return boss->getstate() != "crash"; }, 600));
    boss->changestate("crash");
  }
  ASSERT_TRUE(play.runwhilenot([&] { return boss->getstate() == "deathknockdown"; }, 5));
  EXPECT_FLOAT_EQ(boss->getlife(), 0);

  // Her upward blow ends it: its minions die with it and its kill counts once.
  const int32_t kills = play.world().kills;
  const size_t others = play.world().minions.size() - 1;
  blow("upward");
  EXPECT_EQ(boss->getstate(), "predead");
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera(),
            static_cast<GameCamera*>(CameraManager::getinstance().getfreecamera()));
  std::vector<Minion*> left;
  ASSERT_TRUE(play.runwhilenot(
      [&] {
        const auto& minions = play.world().minions;
        return std::find(minions.begin(), minions.end(), boss) == minions.end();
      },
      600));
  EXPECT_EQ(play.world().kills, kills + 1);
  EXPECT_EQ(play.world().minions.size(), others);
  for (Minion* minion : play.world().minions) EXPECT_EQ(minion->getstate(), "dead") << minion->getid();
  EXPECT_GE(heroine->getspecial(), 100);
  for (const char* dispenser : {"dispen00", "dispen01"})
    EXPECT_EQ(CScriptManager::getinstance().getcontroller(dispenser)->getstate(), "jombo");

  // The way out leads into the ending show.
  placeat(D3DXVECTOR3(0, 12, 58));
  ASSERT_TRUE(play.rununtil("ending", 600));
}
