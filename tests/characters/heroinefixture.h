// The heroine of level 1 with her controller driven one update at a time: a
// fixed frame time, the test's own millisecond clock, and input written
// straight into the input manager's keyboard bank (held now, held before), so
// that presses and holds are exact. The character controller's vertical state
// says whether she stands (on the ground) or not.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "characters/aic_player.h"
#include "characters/player.h"
#include "platform/testing/audio.h"
#include "sound/soundmanager.h"
#include "tests/support/worldtest.h"
#include "world/logicmesh.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"

// Her character controller with its vertical state written by the test; the
// test's updates run no physics step, so it stays as written.
class TestCharacterController : public mossvale::btKinematicCharacterController {
 public:
  using btKinematicCharacterController::btKinematicCharacterController;
  void setvertical(float velocity, float offset) {
    m_verticalVelocity = velocity;
    m_verticalOffset = offset;
  }
};

class HeroineTest : public WorldTest {
 protected:
  static constexpr float frametime = 1.0f / 60;

  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    heroine = world.heroine;
    controller = heroine->getplayercontroller();
    input = world.input;
    // Her character controller, swapped for one whose vertical state the test sets.
    auto* ghost = static_cast<btPairCachingGhostObject*>(heroine->body);
    world.dynamicsworld->removeAction(heroine->charactercontroller.get());
    cc = new TestCharacterController(ghost, static_cast<btConvexShape*>(ghost->getCollisionShape()), 0.35f, 1);
    heroine->charactercontroller.reset(cc);
    world.dynamicsworld->addAction(cc);
    for (TActionState& action : input->keyboard) action.current = action.previous = false;
    heroine->animations.log.clear();
    testing_recordaudio(true);
  }
  void TearDown() override {
    testing_recordaudio(false);
    if (levelgrid) world.terraingrid = levelgrid;
    WorldTest::TearDown();
  }

  // The actions held for the next update; those held before become the previous state.
  void hold(std::initializer_list<int> actions = {}) { hold(std::vector<int>(actions)); }
  void hold(const std::vector<int>& actions) {
    for (TActionState& action : input->keyboard) {
      action.previous = action.current;
      action.current = false;
    }
    for (int action : actions) input->keyboard[action].current = true;
  }
  // One update of the controller alone, after the clock has moved on by ms.
  void update(std::initializer_list<int> actions = {}, uint32_t ms = 0) { update(std::vector<int>(actions), ms); }
  void update(const std::vector<int>& actions, uint32_t ms = 0) {
    hold(actions);
    advance(ms);
    controller->update(frametime);
  }
  void standing() { cc->setvertical(0, 0); }
  void airborne() { cc->setvertical(-1, -1.0f / 60); }
  // Enters a state without the entry actions of the ones before it mattering.
  void enter(const std::string& state) {
    controller->changestate(state);
    heroine->animations.log.clear();
    sounds();
  }
  float clock() const { return static_cast<float>(now()); }

  // What the audio layer was asked since the last call: "play <effect>",
  // "pause <effect>" and "stop <effect>".
  std::vector<std::string> sounds() {
    std::map<DWORD, std::string> names;
    for (auto& [name, effect] : CSoundManager::getinstance().effects) names[effect.second] = name;
    std::vector<std::string> heard;
    for (const TAudioCall& call : testing_audiocalls()) {
      if (!names.count(call.handle)) continue;
      if (call.function == "BASS_ChannelPlay") heard.push_back("play " + names[call.handle]);
      if (call.function == "BASS_ChannelPause") heard.push_back("pause " + names[call.handle]);
      if (call.function == "BASS_ChannelStop") heard.push_back("stop " + names[call.handle]);
    }
    testing_clearaudiocalls();
    return heard;
  }

  // Logic geometry of the test's own in place of the level's, with a grid
  // over (-10, -10) to (10, 10). Each triangle is given with its vertex normal.
  struct TTriangle {
    D3DXVECTOR3 a, b, c, normal;
    uint32_t kind;
  };
  void usegeometry(const std::vector<TTriangle>& triangles) {
    mesh = std::make_unique<TLogicMesh>();
    for (const TTriangle& t : triangles) {
      mesh->groups.push_back({static_cast<uint32_t>(mesh->indices.size()), 3, 0});
      for (const D3DXVECTOR3& p : {t.a, t.b, t.c}) {
        mesh->indices.push_back(static_cast<uint16_t>(mesh->vertices.size()));
        mesh->vertices.push_back({p, t.normal});
      }
    }
    ground = std::make_unique<TerrainObj>();
    ground->name = "testground";
    ground->mesh = mesh.get();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ground->setfrommatrix(identity);
    ground->buildterraintriangles();
    for (size_t i = 0; i < triangles.size(); ++i) ground->triangles[i]->kind = triangles[i].kind;
    grid = std::make_unique<TSceneGrid>(D3DXVECTOR3(-10, 0, -10), D3DXVECTOR3(10, 0, 10), TLogicObjList{ground.get()});
    if (!levelgrid) levelgrid = world.terraingrid;
    world.terraingrid = grid.get();
  }
  TLogicTriangle* triangle(size_t i) const { return ground->triangles[i]; }

  // Buried at the point on that triangle, facing yaw, with her up on its normal.
  void buryat(const D3DXVECTOR3& point, float yaw, TLogicTriangle* on) {
    heroine->cleartilt();
    heroine->syncbody(point, yaw, false, false);
    heroine->desiredyaw = yaw;
    controller->ground = on;
    if (on && on->intersectsegment(point + on->worldnormal * 0.25f, point - on->worldnormal * 0.25f))
      controller->aligntoground();
    heroine->syncbody(point, yaw, false, false);
    heroine->toburiedform();
    heroine->walking = false;
    enter("idleburied");
    controller->cleartrail();
  }

  Player* heroine = nullptr;
  aic_player* controller = nullptr;
  CInputManager* input = nullptr;
  TestCharacterController* cc = nullptr;

 private:
  std::unique_ptr<TLogicMesh> mesh;
  std::unique_ptr<TerrainObj> ground;
  std::unique_ptr<TSceneGrid> grid;
  TSceneGrid* levelgrid = nullptr;
};
