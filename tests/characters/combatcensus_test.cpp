// The combat census: its records and the queries over them, and the queries
// that read the world's minions live (engaged, orbit slots, the awake boss).
#include "tests/characters/minionfixture.h"

namespace {

constexpr float pi = 3.14159265f;

// A controller that takes any of the states the census queries name.
class aic_anystate : public aicontroller {
 public:
  // All the states share a handler that does nothing, so a minion stays in the state a test gives
  // it. A state that a test sets on a live minion has to be in this list; "gotoattack" and
  // "shorthit" are not, because the tests write them straight into the census records.
  void init() override {
    aicontroller::init();
    for (const char* state : {"idle", "wander", "rest", "statue", "gotowait", "chaseplayer", "counterflylongfront",
                              "disabled", "dead", "idlepassive", "attitude"})
      registerstate(state, &aic_anystate::still);
    changestate("idle");
  }
  void still() {}
};

class CombatCensusTest : public MinionTest {
 protected:
  CCombatCensus& census = CCombatCensus::getinstance();
  // The requested state is set last, so that the "idle" chosen by the controller's init does not
  // replace it. The minion joins the end of the world's list, and that place, not its id, decides
  // its orbit slot.
  Minion* agent(int32_t id, const std::string& state, const D3DXVECTOR3& at, bool boss = false) {
    auto* minion = new Minion(id);
    minion->setaicontroller(new aic_anystate());
    minion->boss = boss;
    minion->init();
    minion->setposition(at, 0, false, false);
    minion->changestate(state);
    world.minions.push_back(minion);
    return minion;
  }
};

TEST_F(CombatCensusTest, CountsAttackersAndFightersByTheirLatestRecords) {
  EXPECT_EQ(census.firstinstate("gotoattack"), -1);
  EXPECT_EQ(census.countattackers(), 0);
  EXPECT_FALSE(census.anyincombat());

  census.update(5, D3DXVECTOR3(0, 0, 0), 0, "shorthit");
  EXPECT_EQ(census.countattackers(), 1);
  EXPECT_FALSE(census.anyincombat()) << "a strike alone is not the fight";
  census.update(7, D3DXVECTOR3(1, 0, 0), 0, "gotoattack");
  census.update(2, D3DXVECTOR3(2, 0, 0), 0, "gotoattack");
  EXPECT_EQ(census.countattackers(), 3);
  EXPECT_TRUE(census.anyincombat());
  // The lowest id wins, not the earliest record: 7 was written before 2.
  EXPECT_EQ(census.firstinstate("gotoattack"), 2);
  EXPECT_EQ(census.countinstate("gotoattack"), 2);

  // Only the latest state of each counts; one that disappeared counts nowhere.
  census.update(7, D3DXVECTOR3(4, 0, 1), 0.5f, "disappear");
  census.update(2, D3DXVECTOR3(2, 0, 0), 0, "dead");
  // Only minion 5 is left, still in "shorthit", which counts as an attacker but not as combat.
  EXPECT_EQ(census.countattackers(), 1);
  EXPECT_FALSE(census.anyincombat());
  // Disappearing does not erase the record; it keeps the last position and yaw given.
  EXPECT_EQ(census.getrecords().at(7).position, D3DXVECTOR3(4, 0, 1));
  EXPECT_FLOAT_EQ(census.getrecords().at(7).yaw, 0.5f);
  census.update(3, D3DXVECTOR3(0, 0, 0), 0, "counterflylongfront");
  census.update(1, D3DXVECTOR3(0, 0, 0), 0, "counterflylongfront");
  EXPECT_EQ(census.firstinstate("counterflylongfront"), 1);
  census.clear();
  EXPECT_TRUE(census.getrecords().empty());
}

TEST_F(CombatCensusTest, CountsTheEngagedByTheirLiveStates) {
  for (const char* calm : {"statue", "counterflylongfront", "gotowait", "idle", "wander", "rest"})
    agent(static_cast<int32_t>(world.minions.size()), calm, D3DXVECTOR3(0, 0, 5));
  EXPECT_EQ(census.countengaged(), 0);
  Minion* waking = agent(50, "idle", D3DXVECTOR3(0, 0, 5));
  census.update(50, waking->position, 0, "idle");
  // The qualified call runs the base class's changestate directly, which changes the live state
  // and leaves the census record behind. The count must therefore come from the controller.
  waking->getaicontroller()->aicontroller::changestate("chaseplayer");
  EXPECT_EQ(census.countengaged(), 1) << "its record still says idle";
}

TEST_F(CombatCensusTest, GivesEachMinionAQuarterTurnSlotLessItsAngleFromHerXAxis) {
  placeheroine(D3DXVECTOR3(1, 0, 1));
  agent(10, "idle", D3DXVECTOR3(-4, 0, 1));  // index 0, on her -x side
  agent(11, "idle", D3DXVECTOR3(1, 0, 6));   // index 1, straight along +z
  agent(12, "idle", D3DXVECTOR3(6, 0, 1));   // index 2, on her +x side
  // The slot is index * pi / 2, less the angle from her x axis to the minion. Index 0 at angle pi
  // gives -pi, index 1 at pi / 2 gives 0, and index 2 at angle 0 gives pi. The result is not
  // wrapped, so -pi and pi stay distinct.
  EXPECT_NEAR(census.orbitangle(10), -pi, 1e-5);
  EXPECT_NEAR(census.orbitangle(11), 0, 1e-5);
  EXPECT_NEAR(census.orbitangle(12), pi, 1e-5);
  agent(13, "idle", D3DXVECTOR3(1, 0, 1));  // on her spot: no angle
  // With no offset the angle counts as 0, which leaves the bare slot of index 3.
  EXPECT_NEAR(census.orbitangle(13), 3 * pi / 2, 1e-5);
}

TEST_F(CombatCensusTest, KnowsTheFirstBossAwakeOrNone) {
  agent(1, "attitude", D3DXVECTOR3(0, 0, 5));
  // An awake minion without the boss flag does not count, and -1 stands for no boss.
  EXPECT_EQ(census.activebossid(), -1);
  Minion* boss = agent(2, "idlepassive", D3DXVECTOR3(0, 0, 5), true);
  EXPECT_EQ(census.activebossid(), 2);
  for (const char* asleep : {"disabled", "idle", "wander", "dead"}) {
    boss->getaicontroller()->aicontroller::changestate(asleep);
    EXPECT_EQ(census.activebossid(), -1) << asleep;
  }
  boss->getaicontroller()->aicontroller::changestate("disabled");
  // This boss is awake, but it comes after the disabled one in the world's list, so the search
  // does not go on to it.
  agent(3, "attitude", D3DXVECTOR3(0, 0, 5), true);
  EXPECT_EQ(census.activebossid(), -1) << "only the first boss is looked at";
}

}  // namespace
