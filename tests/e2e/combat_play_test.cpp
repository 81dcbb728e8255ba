// The exchange of blows on level 3, played through the game's own loop: her
// chain knocks down and kills a minion, which vanishes a second after dying
// and counts towards the level's first kill milestone; the minions' three
// strikes take their damages from her; a counter during a wind-up sends the
// minion flying until it lands and gets up, and a second one throws another
// minion into the flyer so that both crash; the upward attack lifts the
// minions around her; and minion blows kill her, the enemies celebrate, the
// screen goes black and she revives at the checkpoint as they wake again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "characters/aic_minion.h"
#include "characters/aic_player.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/combatparams.h"
#include "render/device.h"
#include "scripting/console.h"
#include "tests/support/playtest.h"

namespace {

class CombatPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.enterlevel(3));
    savedparams = combatparams;
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    CConsole::getinstance().onprint = [this](const TConsoleLine& line) { printed.push_back(line.text); };
    play.run(30);
    // Every minion still, out of the way, until a test brings one in.
    for (Minion* m : play.world().minions) {
      m->setposition(D3DXVECTOR3(0, 0, 38), 0, false, false);
      m->getaicontroller()->aicontroller::changestate("statue");
    }
    placeat(D3DXVECTOR3(2, 0, 2));
  }
  void TearDown() override {
    CConsole::getinstance().onprint = nullptr;
    combatparams = savedparams;
  }

  Minion* minion(int index) const { return play.world().minions.at(static_cast<size_t>(index)); }
  bool present(const Minion* m) const {
    const auto& list = play.world().minions;
    return std::find(list.begin(), list.end(), m) != list.end();
  }
  // On foot at that spot facing yaw.
  void placeat(const D3DXVECTOR3& feet, float yaw = 0) {
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), yaw, false, false);
    heroine->desiredyaw = yaw;
    play.run(10);
  }
  // A minion at that spot facing her, in that state, with the heroine noticed.
  Minion* bringin(int index, const D3DXVECTOR3& at, const std::string& state) {
    Minion* m = minion(index);
    const D3DXVECTOR3 toward = heroine->position - at;
    m->setposition(at, std::atan2(toward.x, toward.z), false, false);
    static_cast<aic_minion*>(m->getaicontroller())->noticed = true;
    m->changestate(state);
    return m;
  }
  // The states it went through while the condition did not hold.
  std::vector<std::string> trace(const Minion* m, const std::function<bool()>& until, long limit) {
    std::vector<std::string> states{m->getstate()};
    for (long i = 0; i < limit && !until(); ++i) {
      play.run(1);
      if (present(m) && states.back() != m->getstate()) states.push_back(m->getstate());
    }
    return states;
  }
  static bool went(const std::vector<std::string>& states, const char* state) {
    return std::find(states.begin(), states.end(), state) != states.end();
  }
  static std::string joined(const std::vector<std::string>& states) {
    std::string out;
    for (const std::string& s : states) out += s + " ";
    return out;
  }
  // Counter pressed while the minion winds up its short attack in front of her.
  void counterwindup(Minion* m) {
    m->changestate("prepareshorthit");
    play.script.press(ACTION_COUNTER, play.frame());
    ASSERT_TRUE(play.runwhilenot([&] { return m->getstate().rfind("recievecounter", 0) == 0; }, 30))
        << m->getstate() << " / " << heroine->getstate();
  }

  PlayTest play;
  Player* heroine = nullptr;
  std::vector<std::string> printed;
  CombatParams savedparams;
};

TEST_F(CombatPlay, HerChainKillsAMinionThatVanishesASecondLaterAndCountsTowardsTheFirstMilestone) {
  // No minion may attack her while she strikes.
  combatparams.maxattackants = 0;
  Minion* target = bringin(0, D3DXVECTOR3(2, 0, 3.5f), "combatidle");
  target->setlife(50);
  ASSERT_EQ(play.world().kills, 0);
  ASSERT_TRUE(play.engine().milestones[2].count(1));
  for (long f = play.frame(); f < play.frame() + 240; f += 6) play.script.press(ACTION_ATTACK, f);
  const std::vector<std::string> states = trace(target, [&] { return target->getstate() == "dead"; }, 300);
  ASSERT_EQ(target->getstate(), "dead") << joined(states);
  EXPECT_TRUE(went(states, "recievehit")) << joined(states);
  EXPECT_TRUE(went(states, "recievesecondhit")) << joined(states);
  EXPECT_TRUE(went(states, "deathknockdown")) << joined(states);
  const uint32_t died = play.now();
  ASSERT_TRUE(play.runwhilenot([&] { return !present(target); }, 120));
  const uint32_t vanished = play.now() - died;
  EXPECT_GE(vanished, 1000u);
  EXPECT_LE(vanished, 1050u);
  play.run(1);
  EXPECT_EQ(play.world().kills, 1);
  EXPECT_FALSE(play.engine().milestones[2].count(1)) << "enemies_killed_1 has run";
}

TEST_F(CombatPlay, TheMinionsShortLightAndHeavyStrikesTakeSixEightAndTen) {
  Minion* striker = bringin(1, D3DXVECTOR3(2, 0, 3.3f), "combatidle");
  combatparams.maxattackants = 0;
  const std::pair<const char*, float> strikes[] = {
      {"prepareshorthit", 6}, {"preparelighthit", 8}, {"prepareheavyhit", 10}};
  for (const auto& [prepare, damage] : strikes) {
    SCOPED_TRACE(prepare);
    ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "combatidle" || heroine->getstate() == "idle"; }, 120));
    heroine->setlife(100);
    striker->setposition(D3DXVECTOR3(2, 0, 3.3f), 3.14159265f, false, false);
    striker->changestate(prepare);
    ASSERT_TRUE(play.runwhilenot([&] { return heroine->getlife() < 100; }, 90)) << striker->getstate();
    EXPECT_FLOAT_EQ(heroine->getlife(), 100 - damage);
  }
}

TEST_F(CombatPlay, ACounterDuringAWindUpSendsTheMinionFlyingUntilItLandsAndGetsUp) {
  combatparams.maxattackants = 0;
  Minion* countered = bringin(0, D3DXVECTOR3(2, 0, 3.3f), "combatidle");
  counterwindup(countered);
  EXPECT_TRUE(went(printed, "<OK> Counter's cam enabled"));
  const std::vector<std::string> states =
      trace(countered, [&] { return countered->getstate() == "getup"; }, 11 * 60);
  ASSERT_EQ(countered->getstate(), "getup") << joined(states);
  EXPECT_TRUE(std::any_of(states.begin(), states.end(), iscounterflystate)) << joined(states);
  EXPECT_TRUE(went(states, "counterfallforwards") || went(states, "counterfallbackwards")) << joined(states);
  EXPECT_TRUE(countered->bodyinphysics());
  ASSERT_TRUE(play.runwhilenot([&] { return countered->getstate() != "getup"; }, 120));
  EXPECT_NE(countered->getstate(), "dead");
}

TEST_F(CombatPlay, ASecondCounterThrowsAMinionIntoTheFlyerAndBothCrash) {
  combatparams.maxattackants = 0;
  Minion* flyer = bringin(0, D3DXVECTOR3(2, 0, 3.3f), "combatidle");
  counterwindup(flyer);
  ASSERT_TRUE(play.runwhilenot([&] { return iscounterflystate(flyer->getstate()); }, 120)) << flyer->getstate();
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "combatidle"; }, 120)) << heroine->getstate();
  Minion* thrown = bringin(1, D3DXVECTOR3(2.5f, 0, 3.3f), "combatidle");
  counterwindup(thrown);
  const std::vector<std::string> states =
      trace(thrown, [&] { return thrown->getstate().rfind("countercrash", 0) == 0; }, 240);
  EXPECT_TRUE(went(states, "counterthrowforwards") || went(states, "counterthrowbackwards")) << joined(states);
  ASSERT_EQ(thrown->getstate().rfind("countercrash", 0), 0u) << joined(states);
  EXPECT_EQ(flyer->getstate().rfind("countercrash", 0), 0u) << flyer->getstate();
  ASSERT_TRUE(play.runwhilenot([&] { return thrown->getstate() == "dead" && flyer->getstate() == "dead"; }, 180));
}

TEST_F(CombatPlay, TheUpwardAttackLiftsTheMinionsWithinFiveOfHer) {
  std::vector<Minion*> near = {bringin(0, D3DXVECTOR3(5, 0, 2), "idle"), bringin(1, D3DXVECTOR3(2, 0, 6), "idle")};
  // Looking away from her, so that it does not come nearer when she is up.
  Minion* far = bringin(2, D3DXVECTOR3(2, 0, 12), "idle");
  far->setposition(far->position, 0, false, false);
  for (Minion* m : {near[0], near[1], far}) static_cast<aic_minion*>(m->getaicontroller())->noticed = false;
  play.script.press(ACTION_BURY, play.frame());
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "idleburied"; }, 120)) << heroine->getstate();
  play.script.press(ACTION_ATTACK, play.frame());
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "upwardattackmid"; }, 120)) << heroine->getstate();
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "upwardattackout"; }, 120)) << heroine->getstate();
  for (Minion* m : near) {
    EXPECT_EQ(m->lasthit, "upward");
    EXPECT_FLOAT_EQ(m->getlife(), 70);
  }
  EXPECT_FLOAT_EQ(far->getlife(), 100);
  EXPECT_EQ(heroine->getspecial(), 0);
}

TEST_F(CombatPlay, MinionBlowsKillHerTheEnemiesCelebrateAndSheRevivesAtTheCheckpointAsTheyWake) {
  combatparams.maxattackants = 0;
  Minion* killer = bringin(1, D3DXVECTOR3(2, 0, 3.3f), "combatidle");
  heroine->setlife(6);
  killer->changestate("prepareshorthit");
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "dead"; }, 90)) << heroine->getstate();
  const uint32_t died = play.now();
  EXPECT_EQ(CameraManager::getinstance().getcurrentid(), CAMERA_DEAD);
  EXPECT_EQ(killer->getstate(), "celebratevictory");
  ASSERT_TRUE(play.runwhilenot([&] { return screenluminositytarget == -1; }, 200));
  EXPECT_GE(play.now() - died, 2000u);
  EXPECT_LE(play.now() - died, 2050u);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() != "dead"; }, 120));
  EXPECT_GE(play.now() - died, 3000u);
  EXPECT_EQ(heroine->getstate(), "idle");
  EXPECT_FLOAT_EQ(heroine->getlife(), play.world().savegame.getlife());
  const D3DXVECTOR3 offset = heroine->position - play.world().savegame.getposition();
  EXPECT_LT(D3DXVec3Length(&offset), 1.0f);
  EXPECT_EQ(screenluminositytarget, 0);
  EXPECT_EQ(killer->getstate(), "wakeup");
}

}  // namespace
