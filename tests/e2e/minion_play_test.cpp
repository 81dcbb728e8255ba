// Minions of level 3 played through the game's own loop with the combat file
// loaded: one that has not seen her notices her walking up, turns to her,
// chases her and goes to attack; with one attacker allowed a second one waits
// and circles her; and one that noticed her searches for her when she buries
// herself and strikes the ground, which brings her up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "cameras/cameramanager.h"
#include "characters/aic_minion.h"
#include "characters/aic_player.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "core/combatparams.h"
#include "tests/support/playtest.h"

namespace {

class MinionPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.enterlevel(3));
    heroine = play.world().heroine;
    ASSERT_NE(heroine, nullptr);
    play.run(30);
  }
  // Frames until the condition holds, at most limit; false when it never did.
  Minion* minion(int32_t id) const {
    for (Minion* m : play.world().minions)
      if (m->getid() == id) return m;
    return nullptr;
  }
  static bool instate(const Minion* m, std::initializer_list<const char*> states) {
    for (const char* state : states)
      if (m->getstate() == state) return true;
    return false;
  }
  // On foot at that spot, facing yaw: her body there, her feet follow it.
  void placeat(const D3DXVECTOR3& feet, float yaw = 0) {
    heroine->syncbody(feet + D3DXVECTOR3(0, 0.85f, 0), yaw, false, false);
    play.run(10);
  }
  // Along the camera's view on the floor.
  D3DXVECTOR3 cameraforward() const {
    GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
    D3DXVECTOR3 forward(camera->front.x, 0, camera->front.z);
    D3DXVec3Normalize(&forward, &forward);
    return forward;
  }
  // The states the minion went through while the condition did not hold.
  std::vector<std::string> trace(const Minion* m, const std::function<bool()>& until, long limit) {
    std::vector<std::string> states{m->getstate()};
    for (long i = 0; i < limit && !until(); ++i) {
      play.run(1);
      if (states.back() != m->getstate()) states.push_back(m->getstate());
    }
    return states;
  }

  PlayTest play;
  Player* heroine = nullptr;
};

bool attacking(const Minion* m) {
  return m->getstate() == "gotoattack" || m->getstate().rfind("prepare", 0) == 0;
}

std::string joined(const std::vector<std::string>& states) {
  std::string out;
  for (const std::string& s : states) out += s + " ";
  return out;
}

TEST_F(MinionPlay, AMinionThatHasNotSeenHerNoticesHerWalkingUpAndChasesHerToAttack) {
  ASSERT_EQ(combatparams.maxattackants, 1);
  Minion* first = minion(1);  // "l3_minion2" at (6, 0, -5), facing +z
  ASSERT_NE(first, nullptr);
  // 11.5 in front of it, beyond its sight; she walks up to it, toward the camera.
  placeat(D3DXVECTOR3(6, 0, 6.5f));
  ASSERT_EQ(first->getstate(), "idle") << "it has not seen her yet";
  long f = play.frame();
  play.script.hold(ACTION_BACK, f, f + 40);
  const std::vector<std::string> states = trace(first, [&] { return attacking(first); }, 600);
  EXPECT_NE(std::find(states.begin(), states.end(), "chaseplayer"), states.end()) << joined(states);
  ASSERT_TRUE(attacking(first)) << joined(states);
  // Turned toward her as it came: she is in front of it.
  EXPECT_TRUE(first->isinviewcone(heroine->position, 3.14159265f / 2, 20)) << "it has turned to her";

}

TEST_F(MinionPlay, WithOneAttackerAllowedTheOthersWaitAndCircleHer) {
  ASSERT_EQ(combatparams.maxattackants, 1);
  placeat(D3DXVECTOR3(0, 0, -1));
  // Three come at her from 7.5 away, each facing her.
  const D3DXVECTOR3 her = heroine->position;
  const D3DXVECTOR3 starts[3] = {D3DXVECTOR3(0, 0, 6.5f), D3DXVECTOR3(-7.5f, 0, -1), D3DXVECTOR3(7.5f, 0, -1)};
  std::vector<Minion*> three;
  std::vector<std::vector<std::string>> states(3);
  for (int i = 0; i < 3; ++i) {
    three.push_back(minion(i));
    ASSERT_NE(three[i], nullptr);
    const D3DXVECTOR3 d = her - starts[i];
    three[i]->setposition(starts[i], std::atan2(d.x, d.z), false, false);
  }
  auto circled = [&] {
    for (const std::vector<std::string>& s : states) {
      auto wait = std::find(s.begin(), s.end(), "gotowait");
      if (wait != s.end() && (std::find(wait, s.end(), "orbitleft") != s.end() ||
                              std::find(wait, s.end(), "orbitright") != s.end()))
        return true;
    }
    return false;
  };
  bool attacked = false;
  for (long frame = 0; frame < 900 && !circled(); ++frame) {
    play.run(1);
    for (int i = 0; i < 3; ++i) {
      if (states[i].empty() || states[i].back() != three[i]->getstate()) states[i].push_back(three[i]->getstate());
      attacked = attacked || attacking(three[i]);
    }
  }
  EXPECT_TRUE(attacked);
  EXPECT_TRUE(circled()) << joined(states[0]) << "| " << joined(states[1]) << "| " << joined(states[2]);
}

TEST_F(MinionPlay, AMinionThatNoticedHerSearchesWhileSheIsBuriedAndStrikesTheGround) {
  Minion* hunter = minion(1);  // "l3_minion2" at (6, 0, -5), facing +z
  ASSERT_NE(hunter, nullptr);
  placeat(D3DXVECTOR3(6, 0, 0));
  ASSERT_TRUE(play.runwhilenot([&] { return static_cast<aic_minion*>(hunter->getaicontroller())->noticed; }, 60));
  long f = play.frame();
  play.script.hold(ACTION_BURY, f, f + 2);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getplayercontroller()->isburiedstate(); }, 120)) << heroine->getstate();
  const std::vector<std::string> states = trace(hunter, [&] { return hunter->getstate() == "groundhit"; }, 900);
  EXPECT_NE(std::find(states.begin(), states.end(), "seekburiedplayer"), states.end()) << joined(states);
  ASSERT_EQ(hunter->getstate(), "groundhit") << joined(states);
  ASSERT_TRUE(play.runwhilenot([&] { return heroine->getstate() == "unbury"; }, 120)) << heroine->getstate();
}

}  // namespace
