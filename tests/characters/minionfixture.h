// Minions in an empty level of the test's own, with its heroine: minions made
// as the world's spawn makes them (controller, init, placement, body added),
// navigation objects built from triangles of the test's own, the combat
// file's tuning and animation map, and the census emptied after each test.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/aic_minion.h"
#include "characters/calmixer.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "core/combatparams.h"
#include "core/gameparamsreader.h"
#include "scripting/console.h"
#include "tests/support/worldtest.h"
#include "tests/world/logicfixtures.h"
#include "world/tracker.h"

class MinionTest : public WorldTest {
 protected:
  static constexpr float frametime = 1.0f / 60;

  void SetUp() override {
    WorldTest::SetUp();
    savedparams = combatparams;
    combatparams = GameParamsReader(".\\data\\config\\").load().second;
    loadbare();
    heroine = world.heroine;
    CCombatCensus::getinstance().clear();
    // An open console keeps the report lines.
    CConsole::getinstance().lines.clear();
    CConsole::getinstance().open = true;
  }
  void TearDown() override {
    CConsole::getinstance().open = false;
    CConsole::getinstance().lines.clear();
    world.navigationobjects.clear();
    WorldTest::TearDown();
    CCombatCensus::getinstance().clear();
    combatparams = savedparams;
  }

  // A minion as the world's spawn makes it, its body in the physics world.
  Minion* spawn(const D3DXVECTOR3& at, float yaw = 0, TTracker* path = nullptr, bool boss = false) {
    auto* minion = new Minion(nextid++);
    minion->setaicontroller(path ? new aic_minion(path) : new aic_minion());
    minion->boss = boss;
    minion->init();
    minion->setposition(at, yaw, false, false);
    world.minions.push_back(minion);
    world.addminionbody(static_cast<int>(world.minions.size()) - 1);
    return minion;
  }
  static aic_minion* controllerof(const Minion* minion) {
    return static_cast<aic_minion*>(minion->getaicontroller());
  }
  void placeheroine(const D3DXVECTOR3& at, float yaw = 0) { heroine->syncbody(at, yaw, false, false); }

  // A navigation object of triangles (corners in world space), each with its
  // navigation kind value (1 ground, 2 wall, 3 ledge, 4 closed zone).
  struct TTriangleSpec {
    D3DXVECTOR3 a, b, c;
    uint32_t kind;
  };
  TLogicObj* addnavigation(const std::vector<TTriangleSpec>& triangles) {
    CLogicMeshWriter writer;
    for (const TTriangleSpec& t : triangles) logicfixtures::addtriangle(writer, t.a, t.b, t.c, t.kind);
    meshes.push_back(logicfixtures::readmesh(writer.bytes()));
    auto object = std::make_unique<TLogicObj>();
    object->name = "nav" + std::to_string(objects.size());
    object->mesh = meshes.back().get();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    object->setfrommatrix(identity);
    object->buildnavigationtriangles();
    world.navigationobjects.push_back(object.get());
    objects.push_back(std::move(object));
    return objects.back().get();
  }
  // Two squares side by side, 8 across: ground for x in [-8, 0] and a closed
  // zone for x in [0, 8], both for z in [-4, 4]; each square's diagonal runs
  // from its far corner so that the border x = 0 is one whole edge of each side.
  void groundandzone() {
    addnavigation({{D3DXVECTOR3(-8, 0, -4), D3DXVECTOR3(-8, 0, 4), D3DXVECTOR3(0, 0, 4), 1},
                   {D3DXVECTOR3(-8, 0, -4), D3DXVECTOR3(0, 0, 4), D3DXVECTOR3(0, 0, -4), 1},
                   {D3DXVECTOR3(0, 0, -4), D3DXVECTOR3(0, 0, 4), D3DXVECTOR3(8, 0, 4), 4},
                   {D3DXVECTOR3(0, 0, -4), D3DXVECTOR3(8, 0, 4), D3DXVECTOR3(8, 0, -4), 4}});
  }

  // Every console line written since the test began.
  std::vector<std::string> consolelines() const {
    std::vector<std::string> out;
    for (const TConsoleLine& line : CConsole::getinstance().lines) out.push_back(line.text);
    return out;
  }

  // The names of the animations the minion's mixer runs.
  static std::string animationname(const Minion* minion, CalAnimation* animation) {
    for (const auto& [name, info] : minion->currentcoremodel->animations)
      if (info->id >= 0 &&
          minion->currentmodel->getCoreModel()->getCoreAnimation(info->id) == animation->getCoreAnimation())
        return name;
    return "?";
  }
  static std::vector<std::string> actions(const Minion* minion) {
    std::vector<std::string> names;
    for (mossvale::CalAnimationAction* action : minion->currentmodel->getmixer()->getAnimationActionList())
      if (action->getState() != CalAnimation::STATE_OUT) names.push_back(animationname(minion, action));
    return names;
  }
  static std::vector<std::string> cycles(const Minion* minion) {
    std::vector<std::string> names;
    for (CalAnimationCycle* cycle : minion->currentmodel->getmixer()->getAnimationCycle())
      names.push_back(animationname(minion, cycle));
    return names;
  }

  Player* heroine = nullptr;
  int32_t nextid = 0;
  CombatParams savedparams;

 private:
  std::vector<std::unique_ptr<TLogicMesh>> meshes;
  std::vector<std::unique_ptr<TLogicObj>> objects;
};
