// Level 6's boss fought with the heroine's own blows through the game's loop:
// her attack chain only makes the awake boss immune; three minions that she
// counters during their wind-ups are thrown into it, each crash costing it 35
// life, until it lies knocked down; then her upward attack from under the
// ground ends it through "predead" and "dead", its minions die, the camera is
// free again and the way out ends the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "cameras/followcamera.h"
#include "characters/aic_boss.h"
#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "platform/testing/audio.h"
#include "scripting/scriptmanager.h"
#include "tests/support/heardsounds.h"
#include "tests/support/playtest.h"
#include "world/controllableobject.h"

namespace {

constexpr float pi = 3.14159265f;
// The hall's floor runs from z 30 to 60; she stages her counters this far
// along the hall
// from the boss and this far to its side, so that the flight does not run
// along the lines of the hall's navigation grid.
constexpr float hallmiddle = 45, herdistance = 7, aside = 1.5f;

class BossFightPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.enterlevel(6));
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    play.run(20);
    boss = play.world().minions.front();
    ASSERT_TRUE(boss->boss);
  }
  void TearDown() override { testing_recordaudio(false); }

  // Frames of the game until the condition holds; her life is kept full, so
  // that the boss and its minions wear her down but never kill her.
  bool rununtil(const std::function<bool()>& condition, long limit) {
    for (long i = 0; i < limit && !condition(); ++i) {
      play.run(1);
      heroine->setlife(100);
      if (present(boss) && std::find(bossstates.begin(), bossstates.end(), boss->getstate()) == bossstates.end())
        bossstates.push_back(boss->getstate());
    }
    return condition();
  }
  bool present(const Minion* m) const {
    const auto& list = play.world().minions;
    return std::find(list.begin(), list.end(), m) != list.end();
  }
  bool onherfeet() const { return isstatein(heroine->getstate(), {"idle", "combatidle"}); }
  // On foot at that spot facing yaw.
  void placeat(const D3DXVECTOR3& feet, float yaw) {
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), yaw, false, false);
    heroine->desiredyaw = yaw;
  }
  float bearingtoboss() const {
    const D3DXVECTOR3 toward = boss->position - heroine->position;
    return std::atan2(toward.x, toward.z);
  }
  // A minion released by the dispensers and fighting.
  Minion* fightingminion() const {
    for (Minion* m : play.world().minions)
      if (m != boss && !isstatein(m->getstate(), {"statue", "wakeup", "dead", "disappear"}) &&
          m->getstate().find("counter") == std::string::npos)
        return m;
    return nullptr;
  }
  // A fighting minion brought in front of her, with the boss behind her along
  // the hall, winds up while she presses counter; the minion once countered,
  // null when five tries miss (another enemy's blow may knock her out of it).
  Minion* counterone() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      Minion* m = nullptr;
      if (!rununtil([&] { return onherfeet() && !isstatein(boss->getstate(), {"crash", "getup"}) && (m = fightingminion()); },
                    60 * 30))
        return nullptr;
      const float away = boss->position.z < hallmiddle ? 1.0f : -1.0f;
      placeat(boss->position + D3DXVECTOR3(aside, 0, away * herdistance), away > 0 ? 0 : pi);
      play.run(1);
      if (!rununtil([&] { return onherfeet(); }, 60) || !present(m)) continue;
      m->setposition(heroine->position + D3DXVECTOR3(0, 0, away * 1.3f), 0, false, false);
      static_cast<aic_minion*>(m->getaicontroller())->noticed = true;
      m->changestate("prepareshorthit");
      bossstates.clear();
      play.script.press(ACTION_COUNTER, play.frame());
      if (rununtil([&] { return !present(m) || m->getstate().rfind("recievecounter", 0) == 0; }, 30) && present(m))
        return m;
    }
    return nullptr;
  }
  bool went(const char* state) const {
    return std::find(bossstates.begin(), bossstates.end(), state) != bossstates.end();
  }

  PlayTest play;
  Player* heroine = nullptr;
  Minion* boss = nullptr;
  // The boss's states since the last clear, each once.
  std::vector<std::string> bossstates;
};

}  // namespace

TEST_F(BossFightPlay, HerChainOnlyMakesItImmuneThreeCounteredMinionsBringItDownAndHerUpwardAttackEndsIt) {
  // Into the hall: the boss wakes and the dispensers let their minions go.
  placeat(D3DXVECTOR3(0, 12, 34), 0);
  ASSERT_TRUE(rununtil([&] { return boss->getstate() == "chaseplayer"; }, 200)) << boss->getstate();

  // Her chain, pressed as the boss comes for her, only brings out its immunity.
  testing_recordaudio(true);
  heardsounds();
  std::vector<std::string> heard;
  ASSERT_TRUE(rununtil(
      [&] {
        const std::vector<std::string> now = heardsounds();
        heard.insert(heard.end(), now.begin(), now.end());
        if (std::count(heard.begin(), heard.end(), "play hit_inmune_boss") > 0) return true;
        if (onherfeet() && boss->isnear(heroine->position, 3.5f) && play.frame() % 6 == 0) {
          heroine->desiredyaw = bearingtoboss();
          play.script.press(ACTION_ATTACK, play.frame() + 1);
        }
        return false;
      },
      60 * 30))
      << heroine->getstate() << " / " << boss->getstate();
  testing_recordaudio(false);
  EXPECT_FLOAT_EQ(boss->getlife(), 100);

  // Three minions countered during their wind-up are thrown into the boss,
  // and each crash costs it 35 life.
  for (const float life : {65.0f, 30.0f, 0.0f}) {
    SCOPED_TRACE(life);
    Minion* countered = counterone();
    ASSERT_NE(countered, nullptr) << heroine->getstate() << " / " << boss->getstate();
    std::vector<std::string> thrower;
    ASSERT_TRUE(rununtil(
        [&] {
          if (!present(countered)) return true;
          if (thrower.empty() || thrower.back() != countered->getstate()) thrower.push_back(countered->getstate());
          return boss->getstate() == "crash" || boss->getstate() == "deathknockdown";
        },
        60 * 5))
        << countered->getstate() << " / " << heroine->getstate() << " / " << boss->getstate();
    ASSERT_TRUE(present(countered));
    EXPECT_TRUE(std::any_of(thrower.begin(), thrower.end(),
                            [](const std::string& s) { return s.rfind("recievecounter", 0) == 0; }));
    EXPECT_TRUE(std::any_of(thrower.begin(), thrower.end(),
                            [](const std::string& s) { return s.rfind("counterthrow", 0) == 0; }));
    EXPECT_EQ(countered->getstate().rfind("countercrash", 0), 0u) << countered->getstate();
    EXPECT_FLOAT_EQ(boss->getlife(), life);
  }
  ASSERT_TRUE(rununtil([&] { return boss->getstate() == "deathknockdown"; }, 5)) << boss->getstate();

  // From under the ground, close by where it lies, her upward attack ends it.
  const float side = boss->position.z < hallmiddle ? 1.0f : -1.0f;
  placeat(boss->position + D3DXVECTOR3(0, 0, side * 2), side > 0 ? pi : 0);
  play.run(1);
  ASSERT_TRUE(rununtil([&] { return onherfeet(); }, 60)) << heroine->getstate();
  bossstates.clear();
  play.script.press(ACTION_BURY, play.frame());
  ASSERT_TRUE(rununtil([&] { return heroine->getstate() == "idleburied"; }, 120)) << heroine->getstate();
  play.script.press(ACTION_ATTACK, play.frame());
  const int32_t kills = play.world().kills;
  ASSERT_TRUE(rununtil([&] { return !present(boss); }, 600)) << heroine->getstate() << " / " << boss->getstate();
  EXPECT_TRUE(went("predead"));
  EXPECT_TRUE(went("dead"));
  EXPECT_EQ(play.world().kills, kills + 1);
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera(),
            static_cast<GameCamera*>(CameraManager::getinstance().getfreecamera()));
  for (Minion* minion : play.world().minions)
    EXPECT_TRUE(isstatein(minion->getstate(), {"dead", "statue"})) << minion->getid() << " " << minion->getstate();
  for (const char* dispenser : {"dispen00", "dispen01"})
    EXPECT_EQ(CScriptManager::getinstance().getcontroller(dispenser)->getstate(), "jombo");

  // The way out leads into the ending show.
  placeat(D3DXVECTOR3(0, 12, 58), 0);
  ASSERT_TRUE(play.rununtil("ending", 600));
}
