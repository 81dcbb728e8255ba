// The boss controller: its states and waking, the blows it shrugs off, its
// crashes and knock-down, its strike, its path, its waiting while a minion is
// countered, the minions thrown into it, its death and disappearance, the
// room centre it carries and its knock-down's clock.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cameras/cameramanager.h"
#include "cameras/followcamera.h"
#include "characters/aic_boss.h"
#include "platform/testing/audio.h"
#include "tests/characters/minionfixture.h"
#include "tests/support/heardsounds.h"

namespace {

// The first test looks up each of these names in the boss's controller, so a state that is renamed
// or dropped there has to change here too.
const char* const bossstates[] = {
    "statue", "wakeup", "disabled", "idle", "idlepassive", "wander", "faceplayer", "chaseplayer",
    "seekburiedplayer", "gotoattack", "attitude", "prepareshorthit", "preparelighthit", "prepareheavyhit",
    "shorthit", "lighthit", "heavyhit", "groundhit", "crash", "getup", "deathknockdown", "predead", "dead",
    "disappear", "celebratevictory", "clippingdecorator"};

// Adds a walkable floor, a boss spawner and a frame loop to the minion fixture. She starts at (60,
// 60), beyond the floor's edge at 40, so a test that needs her near the boss places her itself.
class BossController : public MinionTest {
 protected:
  void SetUp() override {
    MinionTest::SetUp();
    placeheroine(D3DXVECTOR3(60, 0, 60));
    // Ground to walk on, 80 across.
    addnavigation({{D3DXVECTOR3(-40, 0, -40), D3DXVECTOR3(-40, 0, 40), D3DXVECTOR3(40, 0, 40), 1},
                   {D3DXVECTOR3(-40, 0, -40), D3DXVECTOR3(40, 0, 40), D3DXVECTOR3(40, 0, -40), 1}});
  }
  // The boss as the world's spawn makes it.
  Minion* spawnboss(const D3DXVECTOR3& at, TTracker* path = nullptr, float yaw = 0) {
    // The controller and the boss flag are set before init. The body is added by index into
    // world.minions, so the boss has to be in the list first.
    auto* boss = new Minion(nextid++);
    boss->setaicontroller(path ? new aic_boss(path) : new aic_boss());
    boss->boss = true;
    boss->init();
    boss->setposition(at, yaw, false, false);
    world.minions.push_back(boss);
    world.addminionbody(static_cast<int>(world.minions.size()) - 1);
    return boss;
  }
  static aic_boss* bossof(const Minion* boss) { return static_cast<aic_boss*>(boss->getaicontroller()); }
  // Whole frames of the world, the clock moving along, until the condition holds.
  bool rununtil(const std::function<bool()>& condition, int limit = 2000) {
    // The condition is tested before each frame and once more after the loop, so one that holds
    // already costs no frame and one met by the last frame still counts. A condition that is
    // always false runs exactly limit frames. Conditions with side effects must bear the extra
    // call.
    for (int i = 0; i < limit && !condition(); ++i) {
      advance(static_cast<uint32_t>(frametime * 1000));
      world.update(frametime);
    }
    return condition();
  }
  // The one census that boss and minions share. Tests read it to see what was reported and also
  // write records into it to stage a minion's state.
  CCombatCensus& census = CCombatCensus::getinstance();
};

}  // namespace

TEST_F(BossController, SleepsDisabledWithItsTwentySixStatesUntilWokenAndThenChases) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 5));
  for (const char* state : bossstates) EXPECT_TRUE(boss->getaicontroller()->hasstate(state)) << state;
  for (const char* lacking : {"combatidle", "gotowait", "orbitleft", "recievehit", "processimpact"})
    EXPECT_FALSE(boss->getaicontroller()->hasstate(lacking)) << lacking;
  EXPECT_EQ(boss->getstate(), "disabled");
  EXPECT_EQ(boss->currentmodel->getskin(), "boss_angry");
  EXPECT_TRUE(boss->glowon);
  EXPECT_EQ(census.getrecords().at(boss->getid()).state, "disabled");
  // A sleeping boss has a record but is not the active boss; -1 means none until the change to
  // wakeup below.
  EXPECT_EQ(census.activebossid(), -1);
  EXPECT_FLOAT_EQ(boss->getlife(), 100);
  EXPECT_FLOAT_EQ(boss->shortdamage, 15);
  EXPECT_FLOAT_EQ(boss->heavydamage, 25);

  placeheroine(D3DXVECTOR3(0, 0, 15));
  boss->changestate("wakeup");
  EXPECT_EQ(census.activebossid(), boss->getid());
  // Nothing else changes the state here: the boss leaves wakeup during its own updates and goes
  // straight to the chase, with her ten units ahead of it.
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "wakeup"; }));
  EXPECT_EQ(boss->getstate(), "chaseplayer");
}

TEST_F(BossController, ItsStatesPlayTheSharedAnimationsAndItsStrikesTheMissSound) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  struct Case {
    const char* state;
    // The loop or one-shot it runs afterwards; "" for none started.
    const char* loop;
    const char* oneshot;
    bool miss;
  };
  const Case cases[] = {
      {"idle", "dance", "", false},           {"chaseplayer", "run", "", false},
      {"seekburiedplayer", "run", "", false}, {"crash", "", "hit_air", false},
      {"getup", "", "get_up", false},         {"deathknockdown", "", "death_knockdown", false},
      {"shorthit", "", nullptr, true},        {"groundhit", "", nullptr, true},
      {"celebratevictory", "", nullptr, true}, {"wakeup", "", "wakeup", false},
  };
  testing_recordaudio(true);
  for (const Case& c : cases) {
    // Going through these two states gives each case the same start. The sounds they make are then
    // drained, so what is heard afterwards belongs to the change being tested.
    boss->changestate("disabled");
    boss->changestate("idlepassive");
    heardsounds();
    boss->changestate(c.state);
    const std::vector<std::string> heard = heardsounds();
    // The miss sound has to be the first one heard, so a state that plays another sound before it
    // does not match.
    const bool miss = !heard.empty() && heard.front() == "play boss_hit_miss";
    EXPECT_EQ(miss, c.miss) << c.state;
    const std::vector<std::string> loops = cycles(boss);
    if (*c.loop) {
      EXPECT_NE(std::find(loops.begin(), loops.end(), c.loop), loops.end()) << c.state;
    }
    // Null marks the strikes, whose one-shot is not compared; the miss sound alone tells them
    // apart in this table.
    if (c.oneshot && *c.oneshot) {
      const std::vector<std::string> running = actions(boss);
      EXPECT_NE(std::find(running.begin(), running.end(), c.oneshot), running.end()) << c.state;
    }
  }
  testing_recordaudio(false);
}

TEST_F(BossController, HerBlowsOnlyPlayTheImmuneSoundExceptTheUpwardOneWhileItIsKnockedDown) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 5));
  boss->changestate("deathknockdown");
  testing_recordaudio(true);
  struct Case {
    const char* attack;
    const char* state;
    const char* after;
  };
  const Case cases[] = {
      {"combo-0", "deathknockdown", "deathknockdown"}, {"combo-2", "deathknockdown", "deathknockdown"},
      {"air", "deathknockdown", "deathknockdown"},     {"air_floating", "deathknockdown", "deathknockdown"},
      {"upward", "chaseplayer", "chaseplayer"},        {"combo-1", "chaseplayer", "chaseplayer"},
      {"upward", "deathknockdown", "predead"},
  };
  for (const Case& c : cases) {
    // The state is set again for each blow, so a case does not depend on where the one before it
    // left the boss.
    boss->changestate(c.state);
    heardsounds();
    TAttackInfo hit;
    hit.attacker = heroine;
    hit.attack = c.attack;
    hit.damage = 30;
    boss->receivehit(hit);
    // Life stays at 100 although each blow carries 30. Even the upward blow that finishes the boss
    // works through the change to predead and not through damage.
    EXPECT_FLOAT_EQ(boss->getlife(), 100) << c.attack;
    EXPECT_EQ(boss->getstate(), c.after) << c.attack << " in " << c.state;
    const std::vector<std::string> heard = heardsounds();
    const bool immune = std::find(heard.begin(), heard.end(), "play hit_inmune_boss") != heard.end();
    EXPECT_EQ(immune, std::string(c.after) != "predead") << c.attack << " in " << c.state;
  }
  testing_recordaudio(false);
}

TEST_F(BossController, ThreeCrashesKnockItDownAndAfterGettingUpOneIsEnough) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 5));
  placeheroine(D3DXVECTOR3(0, 0, 12));
  heroine->setspecial(0);
  boss->changestate("chaseplayer");
  // Each crash takes 35: 100, 65, 30, and then 0, because life stops at zero instead of reaching
  // -5.
  for (float life : {65.0f, 30.0f, 0.0f}) {
    boss->changestate("crash");
    EXPECT_FLOAT_EQ(boss->getlife(), life);
    // The last crash is not waited for here, since its way out differs: with no life left it leads
    // to the knock-down, which is checked below with a limit of five frames.
    if (life > 0) ASSERT_TRUE(rununtil([&] { return boss->getstate() != "crash"; }));
  }
  // Her special started at 0 and each of the three crashes gave her 25.
  EXPECT_FLOAT_EQ(heroine->getspecial(), 75);
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "crash"; }, 5));
  EXPECT_EQ(boss->getstate(), "deathknockdown");
  EXPECT_EQ(boss->currentmodel->getskin(), "boss_weak");

  // Left alone it gets up after 6 s with life 25 and its angry face.
  const uint32_t downat = now();
  // The limit of 1000 frames only bounds the wait; the clock reading taken at the knock-down shows
  // that the boss did not rise early.
  ASSERT_TRUE(rununtil([&] { return boss->getstate() == "getup"; }, 1000));
  EXPECT_GE(now() - downat, 6000u);
  EXPECT_EQ(boss->currentmodel->getskin(), "boss_angry");
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "getup"; }));
  EXPECT_FLOAT_EQ(boss->getlife(), aic_boss::getuplife);
  boss->changestate("crash");
  // Getting up restored 25, less than the 35 one crash takes, so a single crash empties it again.
  EXPECT_FLOAT_EQ(boss->getlife(), 0);
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "crash"; }, 5));
  EXPECT_EQ(boss->getstate(), "deathknockdown");
}

TEST_F(BossController, ItStrikesHerWhileSheEvadesButNeverWhileSheAttacksAndOnlyInFront) {
  struct Case {
    const char* herstate;
    const char* kind;
    D3DXVECTOR3 at;
    bool hit;
  };
  const float r = combatparams.shortattack;
  const Case cases[] = {
      {"idle", "short", D3DXVECTOR3(0, 0, r), true},
      {"evasion_in", "short", D3DXVECTOR3(0, 0, r), true},
      {"evasion_out", "light", D3DXVECTOR3(0, 0, combatparams.lightattack), true},
      // In front is a half-space, not a cone: far to the side still counts.
      {"idle", "short", D3DXVECTOR3(r, 0, 0.2f), true},
      {"attackin", "short", D3DXVECTOR3(0, 0, r), false},
      {"attackmid", "short", D3DXVECTOR3(0, 0, r), false},
      {"idle", "short", D3DXVECTOR3(0, 0, -r), false},
      {"idle", "short", D3DXVECTOR3(0, 0, r + 0.5f), false},
  };
  // The boss stands at the origin with yaw 0 and faces +z, so the sign of her z decides whether
  // she is in front. The side case at z = 0.2 lies a little farther off than r and still counts,
  // while r + 0.5 straight ahead is out of reach.
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  boss->changestate("chaseplayer");
  for (const Case& c : cases) {
    placeheroine(c.at);
    heroine->setlife(100);
    heroine->changestate(c.herstate);
    // If she did not really enter the state, the result of the strike would say nothing about it.
    ASSERT_EQ(heroine->getstate(), c.herstate);
    bossof(boss)->attackkind = c.kind;
    // The strike state is named after the kind, "short" giving "shorthit", and is entered directly
    // without its wind-up. The blow lands during the change itself, so no frame is run before her
    // life is read.
    boss->changestate(std::string(c.kind) + "hit");
    EXPECT_EQ(heroine->getlife() < 100, c.hit) << c.herstate << " " << c.kind << " at " << c.at.x << "," << c.at.z;
    // Both the short and the light strike take 15 from her 100.
    if (c.hit) EXPECT_FLOAT_EQ(heroine->getlife(), 85) << c.herstate;
    // Leaving the strike makes the next case enter it anew.
    boss->changestate("chaseplayer");
  }
}

TEST_F(BossController, ItsPathEndsInIdleAtTheKnotBeforeTheLastAndAShortPathAtOnce) {
  struct Case {
    int knots;
    int stopsat;
  };
  // Four knots lie at z = 0, 4, 8 and 12, and the walk ends at index 2, z = 8. A single knot has
  // none before it, so the boss stays at z = 0.
  for (const Case& c : {Case{4, 2}, Case{1, 0}}) {
    auto* way = new TTracker("way");
    for (int i = 0; i < c.knots; ++i) way->addknot(D3DXVECTOR3(0, 0, 4.0f * i));
    Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0), way);
    boss->changestate("wander");
    ASSERT_TRUE(rununtil([&] { return boss->getstate() != "wander"; })) << c.knots;
    EXPECT_EQ(boss->getstate(), "idle") << c.knots;
    EXPECT_NEAR(boss->position.z, 4.0f * c.stopsat, 0.8f) << c.knots;
    // The boss is taken out and deleted before the next one is spawned, so each case walks alone.
    world.removeminion(boss, false);
    world.deletequeuedminions();
  }
  // Without a path it idles instead of wandering.
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  boss->changestate("wander");
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "wander"; }, 3));
  EXPECT_EQ(boss->getstate(), "idle");
}

TEST_F(BossController, ItWaitsPassiveWhileAMinionIsCounteredOrThrownAndFightsOnOnceNoneIs) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  Minion* minion = spawn(D3DXVECTOR3(6, 0, 0));
  placeheroine(D3DXVECTOR3(0, 0, 8));
  boss->changestate("chaseplayer");
  minion->changestate("recievecounterlongfront");
  ASSERT_TRUE(rununtil([&] { return boss->getstate() == "idlepassive"; }, 3));
  // Writes the census record by hand and leaves the minion's controller as it is, which shows that
  // the boss goes by what the census says.
  census.update(minion->getid(), minion->position, 0, "counterthrowforwards");
  // The condition never holds, so this runs ten full frames, long enough to catch a boss that
  // resumes too early.
  rununtil([] { return false; }, 10);
  EXPECT_EQ(boss->getstate(), "idlepassive");
  // Sent flying instead of thrown: the boss does not wait for ever.
  census.update(minion->getid(), minion->position, 0, "counterflylongfront");
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "idlepassive"; }, 3));
  EXPECT_EQ(boss->getstate(), "chaseplayer");
}

TEST_F(BossController, ATauntEndsInEngagingHerRatherThanAStateItLacks) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  // In its view, beyond its contact radius.
  placeheroine(D3DXVECTOR3(0, 0, 8));
  // The boss lacks waiting states that minions have, such as combatidle, gotowait and orbitleft,
  // so the taunt has to be followed by one of its own.
  boss->changestate("attitude");
  ASSERT_TRUE(rununtil([&] { return boss->getstate() != "attitude"; }));
  // Turning to her or chasing her, as engaging decides.
  EXPECT_TRUE(boss->getstate() == "faceplayer" || boss->getstate() == "chaseplayer") << boss->getstate();
}

TEST_F(BossController, ItsDeathRewardsHerAndItsDisappearanceKillsEveryMinionOnceAndCountsOneKill) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  Minion* first = spawn(D3DXVECTOR3(6, 0, 0));
  Minion* second = spawn(D3DXVECTOR3(-6, 0, 0));
  placeheroine(D3DXVECTOR3(0, 0, 3));
  heroine->setspecial(0);
  // The upward blow finishes the boss only from this state, as the test of her blows shows; the
  // knock-down is entered directly here, without any crashes.
  boss->changestate("deathknockdown");
  TAttackInfo upward;
  upward.attacker = heroine;
  upward.attack = "upward";
  boss->receivehit(upward);
  ASSERT_EQ(boss->getstate(), "predead");
  // The change to predead has already switched the camera, before any frame has run.
  EXPECT_EQ(CameraManager::getinstance().getcurrentcamera(),
            static_cast<GameCamera*>(CameraManager::getinstance().getfreecamera()));
  const int32_t kills = world.kills;
  bool seen = false;
  ASSERT_TRUE(rununtil([&] {
    // The list is checked before the boss is touched: once it has left world.minions the pointer
    // may no longer be valid. The boss was spawned first, so it is at the front while it lives,
    // and the two minions keep the list from being empty.
    if (world.minions.front() == boss && boss->getstate() == "disappear") {
      seen = true;
      EXPECT_FALSE(boss->visible);
      EXPECT_FALSE(boss->bodyinphysics());
      // The minions are still unharmed while the boss is disappearing; they die when it goes.
      EXPECT_EQ(first->getstate(), "idle");
    }
    return world.minions.front() != boss;
  }));
  // Without this, a boss that skipped the disappear state would pass with none of the checks
  // inside the condition ever run.
  EXPECT_TRUE(seen);
  // The boss has gone from the list; the others are dead, each changed once.
  ASSERT_EQ(world.minions.size(), 2u);
  EXPECT_EQ(first->getstate(), "dead");
  EXPECT_EQ(second->getstate(), "dead");
  // The last state left is idle, so the minion went straight to dead. A second change to dead
  // would have put "dead" at the back instead.
  EXPECT_EQ(first->getaicontroller()->getpreviousstates().back(), "idle");
  // Three characters are gone, but the count rises by one.
  EXPECT_EQ(world.kills, kills + 1);
  EXPECT_FLOAT_EQ(heroine->getspecial(), 100);
  // A level without the dispensers reports each failed look-up.
  int lookups = 0;
  for (const std::string& line : consolelines())
    if (line.find("dispen00") != std::string::npos || line.find("dispen01") != std::string::npos) ++lookups;
  EXPECT_EQ(lookups, 2);
}

TEST_F(BossController, WhileAwakeTheRoomCentreFollowsItAndAgentsCloseByPushItAway) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  world.roomcenter = D3DXVECTOR3(50, 0, 50);
  // Three frames with the boss still disabled leave the centre where the test put it.
  rununtil([] { return false; }, 3);
  EXPECT_EQ(world.roomcenter, D3DXVECTOR3(50, 0, 50));
  spawn(D3DXVECTOR3(2.5f, 0, 0));
  boss->changestate("celebratevictory");
  // A single frame, so the velocity holds one step of the push: a distance for the frame, not a
  // speed.
  rununtil([] { return false; }, 1);
  // The centre is where its body stands: standing, the push does not count.
  EXPECT_NEAR(world.roomcenter.x, boss->position.x, 0.05f);
  EXPECT_NEAR(world.roomcenter.z, boss->position.z, 0.05f);
  // The minion 2.5 away (within 2.61) pushes it toward -x at 1.5 units a second.
  EXPECT_NEAR(boss->velocity.x, -1.5f * frametime, 1e-4f);
}

TEST_F(BossController, AMinionCounteredWhileItIsAwakeIsThrownIntoItAndBothCrash) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 8));
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  // She, the minion and the boss stand in one line along z, at -3, 0 and 8, so a throw straight
  // away from her heads for the boss.
  placeheroine(D3DXVECTOR3(0, 0, -3));
  heroine->setspecial(0);
  boss->changestate("chaseplayer");
  minion->changestate("recievecounterlongfront");
  std::vector<std::string> thrower;
  ASSERT_TRUE(rununtil([&] {
    // Notes a state only when it differs from the last one noted, which leaves the sequence of
    // states the minion went through.
    if (thrower.empty() || thrower.back() != minion->getstate()) thrower.push_back(minion->getstate());
    return boss->getstate() == "crash";
  }));
  EXPECT_NE(std::find(thrower.begin(), thrower.end(), "counterthrowforwards"), thrower.end());
  EXPECT_EQ(minion->getstate(), "countercrashforwards");
  // The collision costs the boss what any crash does, 35, leaving 65.
  EXPECT_FLOAT_EQ(boss->getlife(), 100 - aic_boss::crashdamage);
  // The counter's 8, the thrown minion's crash and the boss's crash 25 each.
  EXPECT_FLOAT_EQ(heroine->getspecial(), 58);
}

TEST_F(BossController, AMinionThrownAtItWhileItLiesDownOrDiesCrashesAloneAndLeavesItsEndAlone) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 8));
  for (const char* ending : {"deathknockdown", "predead"}) {
    SCOPED_TRACE(ending);
    // The qualified call runs the base class's change alone and skips what the boss's own override
    // does on entering a state.
    boss->getaicontroller()->aicontroller::changestate(ending);
    boss->setlife(0);
    // Within one frame's travel of the boss, on its way since before the boss went down.
    Minion* thrown = spawn(boss->position + D3DXVECTOR3(0, 0, -0.2f));
    // The minion has not gone through a counter that would pick its target, so the target is set
    // by hand, before the throw begins.
    controllerof(thrown)->throwtargetid = boss->getid();
    thrown->changestate("counterthrowforwards");
    // Updates this one controller and not the world, so the boss has no frame of its own in which
    // to change state.
    thrown->getaicontroller()->update(frametime);
    EXPECT_EQ(thrown->getstate(), "countercrashforwards");
    EXPECT_EQ(boss->getstate(), ending);
    EXPECT_FLOAT_EQ(boss->getlife(), 0);
  }
}

TEST_F(BossController, ItGetsUpOnTheKnockDownsLastMillisecondHoursIntoTheRunAndAcrossTheClocksWrap) {
  Minion* boss = spawnboss(D3DXVECTOR3(0, 0, 0));
  aicontroller* controller = boss->getaicontroller();
  // Six hours and one millisecond into the run (a reading a float cannot
  // hold), and 200 ms before the clock wraps after 49.7 days.
  for (int64_t reading : {int64_t{21600001}, (int64_t{1} << 32) - 200}) {
    SCOPED_TRACE(reading);
    // The tick count is in units of 100 ns, so a millisecond is 10000 of them.
    ticks = reading * 10000;
    boss->changestate("deathknockdown");
    // Thirty seconds of animation play the knock-down to its end, so only the clock still holds
    // the boss down.
    boss->currentmodel->getmixer()->updateAnimation(30);
    // One millisecond short of the 6000. At the first reading a float, which steps by 2 above
    // 16777216, could not tell the two moments apart. At the second the 32-bit clock has wrapped
    // to 5799, and only an unsigned difference still gives 5999.
    ticks = (reading + 5999) * 10000;
    controller->update(frametime);
    EXPECT_EQ(boss->getstate(), "deathknockdown");
    ticks = (reading + 6000) * 10000;
    controller->update(frametime);
    EXPECT_EQ(boss->getstate(), "getup");
  }
}
