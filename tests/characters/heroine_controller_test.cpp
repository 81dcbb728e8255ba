// The heroine's controller: its states, what a change of state clears and
// stops, the entry actions, the turn toward a yaw, the movement intent
// against the camera, and the tests of enemy and buried states.
#include <algorithm>
#include <cmath>

#include "cameras/cameramanager.h"
#include "characters/minion.h"
#include "render/particlemanager.h"
#include "tests/characters/heroinefixture.h"

namespace {

constexpr float pi = 3.14159265f;

using Log = std::vector<std::string>;

const char* const allstates[] = {
    "nocontrol", "attackin", "attackmid", "attackout", "processimpact", "receivehit", "receiveknockdown",
    "receivedamage", "counter", "preparecountersuccess", "countersuccesslongfront", "countersuccesslongback",
    "countersuccessshortfront", "countersuccessshortback", "upwardattackin", "upwardattackmid", "upwardattackout",
    "idle", "combatidle", "bury", "walk", "turning", "jumpv", "jumpingv", "jumpdoublev", "jumpingdoublev",
    "landingv", "landingf", "landinghard", "idleburied", "unbury", "backtrack", "nosy", "falling", "walkburied",
    "burying", "unburying", "facecounter", "dead", "buryteleport", "teleporting", "unburyteleport",
    "buryingteleport", "unburyingteleport", "evasion_in", "evasion_out", "imbalancein", "imbalancemid",
    "imbalanceout", "airpunishin", "airpunishout", "airattackin", "airattackmid", "airattackout", "luaidle",
    "luawalk"};

// A minion controller with the states the heroine's death reads and sets.
class aic_teststates : public aicontroller {
 public:
  void init() override {
    aicontroller::init();
    for (const char* state : {"idle", "wander", "rest", "disabled", "attack", "preparelighthit", "prepareshorthit",
                              "prepareheavyhit", "lighthit", "statue", "celebratevictory"})
      registerstate(state, &aic_teststates::still);
    changestate("idle");
  }
  void still() {}
};

class HeroineController : public HeroineTest {
 protected:
  TParticleSystem* effect(const char* name) { return heroine->geteffect(name); }
  // What the last change started: "action NAME" for its one-shot animation,
  // then "cycle NAME" for each looping one.
  Log started() {
    Log out;
    for (const std::string& action : startedactions()) out.push_back("action " + action);
    for (const std::string& cycle : startedcycles()) out.push_back("cycle " + cycle);
    return out;
  }
  Minion* enemy(const std::string& state, bool boss = false) {
    auto* minion = new Minion(static_cast<int32_t>(world.minions.size()) + 100);
    minion->setaicontroller(new aic_teststates());
    minion->boss = boss;
    minion->init();
    minion->changestate(state);
    world.minions.push_back(minion);
    return minion;
  }
};

TEST_F(HeroineController, RegistersItsFiftySixStatesAndStartsInIdle) {
  EXPECT_EQ(std::size(allstates), 56u);
  for (const char* state : allstates) EXPECT_TRUE(controller->hasstate(state)) << state;
  EXPECT_EQ(controller->getstate(), "idle");
  // init: the record's starting values.
  EXPECT_FLOAT_EQ(controller->walkspeed, 5.4f);
  EXPECT_FLOAT_EQ(controller->teleportspeed, 25);
  EXPECT_EQ(controller->currentanim, "idle");
  EXPECT_TRUE(controller->trail.empty());
}

// What a change clears and stops, by the form she is in and the state left:
// of a cycle and an action of each form's lists, which are still there after.
TEST_F(HeroineController, AChangeClearsTheCyclesAndActionsOfTheFormSheIsIn) {
  enum TKept { WALKINGLISTS, BURIEDLISTS, NOTHING };
  struct Case {
    const char* left;
    bool walking;
    const char* entered;
    TKept cleared;
  };
  const Case cases[] = {
      {"walk", true, "idle", WALKINGLISTS},
      {"idleburied", false, "walkburied", BURIEDLISTS},
      {"walkburied", false, "idleburied", BURIEDLISTS},
      // Still in the buried form, but leaving these counts as the walking form.
      {"unbury", false, "unburying", WALKINGLISTS},
      {"unburying", false, "idle", WALKINGLISTS},
      {"buryingteleport", false, "idle", WALKINGLISTS},
      // These keep the animations of the state before.
      {"idle", true, "bury", NOTHING},
      {"buryingteleport", true, "buryteleport", NOTHING},
      {"buryteleport", false, "teleporting", NOTHING},
      {"unburyingteleport", true, "unburyteleport", NOTHING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " -> " + c.entered);
    enter(c.left);
    heroine->walking = c.walking;
    for (const char* cycle : {"combat_idle", "unbalanced_mid", "back_track", "run"}) heroine->blendcycle(cycle);
    for (const char* action : {"hit", "landing_run", "damage"}) heroine->executeaction(action, true);
    playanimations();
    controller->changestate(c.entered);
    const std::set<std::string> actions = playingactions();
    const std::set<std::string> cycles = cyclesafterblending();
    const bool walkinglists = c.cleared == WALKINGLISTS, buriedlists = c.cleared == BURIEDLISTS;
    EXPECT_EQ(actions.count("hit") == 0, walkinglists);
    EXPECT_EQ(actions.count("landing_run") == 0, walkinglists);
    EXPECT_EQ(actions.count("damage") == 0, buriedlists);
    EXPECT_EQ(cycles.count("combat_idle") == 0, walkinglists);
    EXPECT_EQ(cycles.count("unbalanced_mid") == 0, walkinglists);
    EXPECT_EQ(cycles.count("back_track") == 0, buriedlists);
    // "run" is cleared by every change that clears, unless the new state runs.
    if (c.cleared == NOTHING) EXPECT_TRUE(cycles.count("run"));
    heroine->walking = true;
  }
}

TEST_F(HeroineController, AChangeEndsTheEvasionTrailAndTheChainOutsideTheAttacks) {
  effect("Ketrel_evasion_move")->emitting = true;
  controller->changestate("evasion_in");
  EXPECT_TRUE(effect("Ketrel_evasion_move")->emitting);
  controller->changestate("evasion_out");
  EXPECT_FALSE(effect("Ketrel_evasion_move")->emitting);

  controller->combostep = 2;
  controller->changestate("attackmid");
  EXPECT_EQ(controller->combostep, 2);
  controller->changestate("combatidle");
  EXPECT_EQ(controller->combostep, 0);
}

// The rows of the entry table: the animation by the state left, the sounds and currentanim.
TEST_F(HeroineController, EntryActionsPlayTheAnimationOfTheStateLeft) {
  struct Case {
    const char* left;
    const char* entered;
    bool walking;
    Log animations;
    Log sounds;
    const char* currentanim;  // null: unchanged
  };
  const Case cases[] = {
      {"combatidle", "idle", true, {"action combat_to_idle", "cycle idle"}, {"pause steps"}, "idle"},
      {"turning", "idle", true, {"cycle idle"}, {"pause steps"}, "idle"},
      {"walk", "idle", true, {"action run_idle", "cycle idle"}, {"pause steps"}, "idle"},
      {"turning", "walk", true, {"action idle_run"}, {"play steps"}, nullptr},
      {"idle", "walk", true, {"action idle_run"}, {"play steps"}, nullptr},
      {"combatidle", "walk", true, {"action combatidle_run"}, {"play steps"}, nullptr},
      {"landingf", "walk", true, {"action landing_run"}, {"play steps"}, nullptr},
      {"idle", "combatidle", true, {"action idle_to_combat", "cycle combat_idle"}, {"pause steps"}, "combat_idle"},
      {"falling", "landingv", true, {"action landing_vertical"}, {"play landing"}, "landing_vertical"},
      {"walk", "falling", true, {"cycle falling"}, {"pause steps"}, "falling"},
      {"idle", "burying", true, {"action bury"}, {"pause steps"}, "bury"},
      {"idleburied", "walkburied", false, {"cycle run"}, {"play walk_buried"}, "run"},
      {"walkburied", "idleburied", false, {"cycle idle"}, {"pause walk_buried"}, "idle"},
      {"idleburied", "backtrack", false, {"cycle back_track"}, {"play walk_buried"}, "idle"},
      {"idleburied", "unbury", false, {}, {"stop walk_buried", "play unbury"}, nullptr},
      {"idle", "buryingteleport", true, {"action bury"}, {"pause steps", "play teleport_bury"}, "bury"},
      {"teleporting", "unburyingteleport", true, {"action unbury"}, {"play teleport_unbury"}, "unbury"},
      {"counter", "countersuccessshortfront", true, {"action counter_short_front"},
       {"play counter_short_to_the_back"}, "counter_short_front"},
      {"counter", "countersuccessshortback", true, {"action counter_short_back"},
       {"play counter_short_to_the_back"}, "counter_short_back"},
      // Buried, a hit plays no damage animation.
      {"idleburied", "receivehit", false, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " -> " + c.entered);
    enter(c.left);
    heroine->walking = c.walking;
    controller->currentanim = "before";
    controller->changestate(c.entered);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(started(), c.animations);
    EXPECT_EQ(controller->currentanim, c.currentanim ? c.currentanim : "before");
    heroine->walking = true;
  }
}

TEST_F(HeroineController, EntryActionsSwitchHerEffects) {
  // A hit while buried still restarts both damage effects.
  enter("idleburied");
  heroine->walking = false;
  // A restart turns the emission on and starts its count again.
  auto mark = [&](const char* name) {
    effect(name)->emitting = false;
    effect(name)->activitytime = 5;
  };
  auto restarted = [&](const char* name) { return effect(name)->emitting && effect(name)->activitytime == 0; };
  mark("Ketrel_damage1");
  mark("Ketrel_damage2");
  controller->changestate("receivehit");
  EXPECT_TRUE(restarted("Ketrel_damage1"));
  EXPECT_TRUE(restarted("Ketrel_damage2"));
  heroine->walking = true;

  // Running raises the dust; stopping lays it.
  enter("idle");
  controller->changestate("walk");
  EXPECT_TRUE(effect("Ketrel_walk")->emitting);
  controller->changestate("combatidle");
  EXPECT_FALSE(effect("Ketrel_walk")->emitting);
  EXPECT_TRUE(effect("Ketrel_walk_polen")->emitting);

  // The bury effects burst out along her up vector, here off a wall.
  heroine->tilt(D3DXVECTOR3(-1, 0, 0), pi / 2);
  heroine->syncbody(D3DXVECTOR3(0, 0, 0), 0, true, true);
  mark("Ketrel_bury");
  controller->changestate("burying");
  const D3DXVECTOR3 up = heroine->up;
  EXPECT_NEAR(up.z, -1, 1e-5);
  EXPECT_EQ(effect("Ketrel_bury")->direction, up);
  EXPECT_TRUE(restarted("Ketrel_bury"));
  EXPECT_EQ(effect("Ketrel_bury2")->axis, up);
  EXPECT_EQ(effect("Ketrel_bury3")->axis, up);
  heroine->cleartilt();

  // The teleport flowers hand over to each other.
  mark("Ketrel_teleport_flower_bury");
  controller->changestate("buryingteleport");
  EXPECT_TRUE(restarted("Ketrel_teleport_flower_bury"));
  EXPECT_FALSE(effect("Ketrel_teleport_flower_unbury")->emitting);
  controller->changestate("unburyingteleport");
  EXPECT_FALSE(effect("Ketrel_teleport_flower_bury")->emitting);
  EXPECT_TRUE(effect("Ketrel_teleport_flower_unbury")->emitting);
}

TEST_F(HeroineController, UnburyingPlaysTheAnimationOfTheSurfaceSheLeaves) {
  const std::pair<float, const char*> cases[] = {
      {0, "unbury"}, {45, "unbury"}, {45.5f, "unbury_wall"}, {135, "unbury_wall"}, {135.5f, "unbury_ceiling"},
  };
  for (const auto& [tilt, animation] : cases) {
    SCOPED_TRACE(tilt);
    enter("unbury");
    controller->unburytilt = tilt;
    controller->changestate("unburying");
    EXPECT_EQ(startedactions(), std::vector<std::string>{animation});
  }
}

TEST_F(HeroineController, AStrikeShakesTheCameraOnlyWhenItHitAnOrdinaryEnemy) {
  CameraManager& cameras = CameraManager::getinstance();
  enter("attackin");
  controller->attackhit = false;  // the step hit only the boss
  controller->changestate("attackmid");
  EXPECT_FALSE(cameras.shakeon);
  EXPECT_EQ(startedactions(), std::vector<std::string>{"combo1_mid"});

  enter("attackin");
  controller->combostep = 1;
  controller->attackhit = true;
  controller->changestate("attackmid");
  EXPECT_TRUE(cameras.shakeon);
  EXPECT_FLOAT_EQ(cameras.zamplitude, 0.15f);
  EXPECT_FLOAT_EQ(cameras.shakeduration, 750);
}

TEST_F(HeroineController, DeathTurnsEveryFightingEnemyToCelebrateAndLeavesTheOthers) {
  Minion* fighting = enemy("attack");
  Minion* winding = enemy("preparelighthit");
  std::vector<Minion*> calm = {enemy("disabled"), enemy("wander"), enemy("idle"), enemy("rest"), enemy("statue")};
  CameraManager& cameras = CameraManager::getinstance();
  GameCamera* before = cameras.getcurrentcamera();
  before->setlookat(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 6), D3DXVECTOR3(0, 1, 0));

  controller->changestate("dead");
  EXPECT_EQ(fighting->getstate(), "celebratevictory");
  EXPECT_EQ(winding->getstate(), "celebratevictory");
  for (Minion* m : calm) EXPECT_NE(m->getstate(), "celebratevictory") << m->getstate();
  // The dead camera takes over the view where it was.
  EXPECT_EQ(cameras.getcurrentid(), CAMERA_DEAD);
  EXPECT_EQ(cameras.getcurrentcamera()->eye, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(cameras.getcurrentcamera()->target, D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(startedactions(), std::vector<std::string>{"death"});
  EXPECT_EQ(controller->currentanim, "death");
}

TEST_F(HeroineController, TurnsTowardAYawByOneStepTheShortWayRound) {
  struct Case {
    float yaw, target, rate, desired;
  };
  const float step = 40.0f / 60;  // turnrate x dt
  const Case cases[] = {
      {0.5f, 0.5f, 40, 0.5f},                    // on the target: stays on it
      {0, 0.3f, 40, 0.3f},                       // closer than a step: reaches it
      {0, 1.0f, 40, step},                       // up by one step
      {0, -1.0f, 40, -step},                     // down by one step
      {0, -0.3f, 40, -0.3f},                     //
      {3.0f, -3.0f, 40, 3.0f + step - 2 * pi},   // up through pi, wrapped
      {-3.0f, 3.0f, 40, -3.0f - step + 2 * pi},  // down through -pi, wrapped
      {0, 1.0f, 4, 4.0f / 60},                   // a tenth of the rate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yaw) + " -> " + std::to_string(c.target));
    enter("nocontrol");
    heroine->setpose(heroine->position, c.yaw, false, false);
    update();  // stores the frame time
    controller->turntowards(c.target, c.rate);
    EXPECT_NEAR(heroine->desiredyaw, c.desired, 1e-5);
  }
}

TEST_F(HeroineController, MovesAlongTheCameraTakenWhenTheMovementInputChanges) {
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  auto look = [&](const D3DXVECTOR3& along) {
    camera->setlookat(D3DXVECTOR3(0, 2, 0) - along * 5, D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 1, 0));
  };
  enter("turning");
  look(D3DXVECTOR3(1, 0, 0));  // the camera looks along +x
  hold({ACTION_FORWARD});
  controller->readmoveintent();
  EXPECT_NEAR(controller->targetyaw, pi / 2, 1e-5);

  // The camera swings round while the same key is held: she keeps her way.
  look(D3DXVECTOR3(0, 0, -1));
  hold({ACTION_FORWARD});
  controller->readmoveintent();
  EXPECT_NEAR(controller->targetyaw, pi / 2, 1e-5);

  // A second key goes down: the new camera counts. Forward and left of a
  // camera looking along -z: between -z and the camera's left (-x).
  hold({ACTION_FORWARD, ACTION_LEFT});
  controller->readmoveintent();
  EXPECT_NEAR(controller->targetyaw, -3 * pi / 4, 1e-5);

  // No movement: her own yaw.
  heroine->setpose(heroine->position, 0.25f, false, false);
  hold();
  controller->readmoveintent();
  EXPECT_FLOAT_EQ(controller->targetyaw, 0.25f);
  EXPECT_EQ(controller->burieddisplacement, D3DXVECTOR3(0, 0, 0));
}

TEST_F(HeroineController, EntersWalkWithTheCurrentCamerasLeft) {
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  camera->setlookat(D3DXVECTOR3(0, 2, 5), D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 1, 0));
  controller->cameraleft = D3DXVECTOR3(9, 9, 9);
  controller->changestate("walk");
  EXPECT_EQ(controller->cameraleft, camera->left);
}

TEST_F(HeroineController, EnemyStateTestsWithTheBossPassingTheHitTests) {
  struct Case {
    const char* state;
    bool boss, hit, airhit, upwardhit, prepares;
  };
  const Case cases[] = {
      {"attack", false, true, true, true, false},
      {"lighthit", false, false, true, true, false},
      {"prepareheavyhit", false, false, false, true, false},
      {"statue", false, false, false, false, false},
      {"preparelighthit", false, true, true, true, true},
      {"prepareshorthit", false, true, true, true, true},
      {"statue", true, true, true, true, false},
      {"celebratevictory", true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + (c.boss ? " (boss)" : ""));
    Minion* m = enemy(c.state, c.boss);
    EXPECT_EQ(aic_player::canhitenemy(m), c.hit);
    EXPECT_EQ(aic_player::canairhitenemy(m), c.airhit);
    EXPECT_EQ(aic_player::canupwardhitenemy(m), c.upwardhit);
    EXPECT_EQ(aic_player::enemyprepareshit(m), c.prepares);
  }
}

TEST_F(HeroineController, BuriedStatesAreThoseUnderTheGroundAndNotTheWayOut) {
  const std::pair<const char*, bool> buried[] = {
      {"bury", true},      {"burying", true},         {"idleburied", true},      {"walkburied", true},
      {"backtrack", true}, {"buryteleport", true},    {"teleporting", true},     {"buryingteleport", true},
      {"unbury", false},   {"unburying", false},      {"unburyingteleport", false}, {"idle", false},
  };
  for (const auto& [state, expected] : buried) {
    enter(state);
    EXPECT_EQ(controller->isburiedstate(), expected) << state;
  }
  enter("unbury");
  EXPECT_TRUE(heroine->isburied());
  for (const char* state : {"buryteleport", "unburyteleport", "buryingteleport", "unburyingteleport", "teleporting"}) {
    enter(state);
    EXPECT_TRUE(controller->isteleportstate()) << state;
  }
  enter("bury");
  EXPECT_FALSE(controller->isteleportstate());
}

}  // namespace
