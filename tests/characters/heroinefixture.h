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
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "app/inputmanager.h"
#include "characters/aic_player.h"
#include "characters/calmixer.h"
#include "characters/charactermodel.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"
#include "platform/testing/audio.h"
#include "sound/soundmanager.h"
#include "tests/support/worldtest.h"
#include "world/logicmesh.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"

class HeroineTest : public WorldTest {
 protected:
  static constexpr float frametime = 1.0f / 60;

  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    heroine = world.heroine;
    controller = heroine->getplayercontroller();
    input = world.input;
    cc = heroine->getcharactercontroller();
    for (TActionState& action : input->keyboard) action.current = action.previous = false;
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
  // Her character controller's vertical state, from one step of it with her
  // body on the floor or high above it; the test's updates run no physics
  // step, so it stays as it is until the next one. Her body goes back where it was.
  void standing() {
    // Steps until she has come down on it (a jump still rising takes a few).
    for (int i = 0; i < 120 && (i == 0 || !cc->onGround()); ++i) stepbody(heroine->position + D3DXVECTOR3(0, 0.85f, 0));
  }
  void airborne() { stepbody(heroine->position + D3DXVECTOR3(0, 20, 0)); }
  void stepbody(const D3DXVECTOR3& at) {
    btTransform pose = heroine->body->getWorldTransform();
    const btVector3 before = pose.getOrigin();
    pose.setOrigin(btVector3(at.x, at.y, at.z));
    heroine->body->setWorldTransform(pose);
    // Its sweeps look through the pairs its ghost body overlaps, which the
    // physics world finds.
    world.dynamicsworld->updateAabbs();
    world.dynamicsworld->computeOverlappingPairs();
    // A step runs only with an interval of motion ahead: no motion, for one step.
    cc->setVelocityForTimeInterval(btVector3(0, 0, 0), frametime);
    cc->updateAction(world.dynamicsworld, frametime);
    pose.setOrigin(before);
    heroine->body->setWorldTransform(pose);
  }

  // Her animations: the mixer of the model she shows, and names by id.
  mossvale::CalMixer* mixer() const { return heroine->currentmodel->getmixer(); }
  std::string animationname(CalAnimation* animation) const {
    for (const auto& [name, info] : heroine->currentcoremodel->animations)
      if (info->id >= 0 && heroine->currentmodel->getCoreModel()->getCoreAnimation(info->id) ==
                               animation->getCoreAnimation())
        return name;
    return "?";
  }
  // Runs her animations on by seconds: blends end, one-shot animations end
  // (or hold their last frame), faded ones go.
  void playanimations(float seconds = 5) { mixer()->updateAnimation(seconds); }
  // The one-shot animations started since the mixer last ran, newest first.
  std::vector<std::string> startedactions() {
    std::vector<std::string> names;
    for (mossvale::CalAnimationAction* action : mixer()->getAnimationActionList())
      if (action->getState() == CalAnimation::STATE_IN && action->getTime() == 0)
        names.push_back(animationname(action));
    return names;
  }
  // The looping animations started since the mixer last ran: they have not
  // begun to blend in.
  std::set<std::string> startedcycles() {
    std::set<std::string> names;
    for (CalAnimationCycle* cycle : mixer()->getAnimationCycle())
      if (cycle->getWeight() == 0) names.insert(animationname(cycle));
    return names;
  }
  // The one-shot animations playing and not fading out.
  std::set<std::string> playingactions() {
    std::set<std::string> names;
    for (mossvale::CalAnimationAction* action : mixer()->getAnimationActionList())
      if (action->getState() != CalAnimation::STATE_OUT) names.insert(animationname(action));
    return names;
  }
  // The looping animations still there after they have had time to blend.
  std::set<std::string> cyclesafterblending() {
    playanimations();
    std::set<std::string> names;
    for (CalAnimationCycle* cycle : mixer()->getAnimationCycle()) names.insert(animationname(cycle));
    return names;
  }
  // Enters a state without the entry actions of the ones before it mattering.
  void enter(const std::string& state) {
    controller->changestate(state);
    playanimations();
    sounds();
  }
  uint32_t clock() const { return now(); }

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
    if (heroine->walking) heroine->toburiedform();
    heroine->walking = false;
    enter("idleburied");
    controller->cleartrail();
  }

  Player* heroine = nullptr;
  aic_player* controller = nullptr;
  CInputManager* input = nullptr;
  mossvale::btKinematicCharacterController* cc = nullptr;

 private:
  std::unique_ptr<TLogicMesh> mesh;
  std::unique_ptr<TerrainObj> ground;
  std::unique_ptr<TSceneGrid> grid;
  TSceneGrid* levelgrid = nullptr;
};
