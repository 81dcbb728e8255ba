// The render list: the technique pair of every kind of object, the list's
// order, and its drawing on the recording device (hidden objects, shared
// vertex streams, the sky's field speed, switched-off glows).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "cameras/cameramanager.h"
#include "platform/testing/recording.h"
#include "render/device.h"
#include "tests/world/scenefixture.h"
#include "world/controllableobject.h"
#include "world/techniquepairs.h"

namespace {

// Each row runs both functions on one object, so a row shows at once where a controllable draws
// differently from a static object: with glow kind 4 on a glowing object, and with no flag set at
// all.
TEST(TechniquePairs, EachCombinationOfMaterialFlagsAndGlowKindHasItsPair) {
  struct Case {
    bool alphatest, glowy, mix, flag;
    int glowkind;
    const char* gbuffer;
    const char* staticcomposite;
    const char* controllablegbuffer;
    const char* controllablecomposite;
  };
  // Rows with several flags set fix the precedence: alphatest before mix, mix before flag, flag
  // before the glow kind. The third row has mix, flag and kind 3 together and still expects the
  // mix pair, so the liquid techniques apply only when none of the three flags is set.
  const Case cases[] = {
      {true, true, false, false, 0, "GBufferAlphaTestTech", "CompositeStencilAlphaTestTech", "GBufferAlphaTestTech",
       "CompositeStencilAlphaTestTech"},
      // Alpha test wins over everything else.
      {true, false, true, true, 4, "GBufferAlphaTestTech", "CompositeAlphaTestTech", "GBufferAlphaTestTech",
       "CompositeAlphaTestTech"},
      {false, true, true, true, 3, "GBufferMixTech", "CompositeStencilMixTech", "GBufferMixTech",
       "CompositeStencilMixTech"},
      {false, true, false, true, 4, "GBufferFlagTech", "CompositeStencilFlagTech", "GBufferFlagTech",
       "CompositeStencilFlagTech"},
      // A controllable field glows as a plain glowing object.
      {false, true, false, false, 4, "GBufferFieldTech", "CompositeFieldTech", "GBufferTech", "CompositeStencilTech"},
      {false, true, false, false, 3, "GBufferLiquidTech", "CompositeLiquidTech", "GBufferLiquidTech",
       "CompositeLiquidTech"},
      {false, true, false, false, 5, "GBufferCascadeTech", "CompositeCascadeTech", "GBufferCascadeTech",
       "CompositeCascadeTech"},
      {false, true, false, false, 0, "GBufferTech", "CompositeStencilTech", "GBufferTech", "CompositeStencilTech"},
      {false, true, false, false, 2, "GBufferTech", "CompositeStencilTech", "GBufferTech", "CompositeStencilTech"},
      {false, false, true, true, 0, "GBufferMixTech", "CompositeMixTech", "GBufferMixTech", "CompositeMixTech"},
      {false, false, false, true, 0, "GBufferFlagTech", "CompositeFlagTech", "GBufferFlagTech", "CompositeFlagTech"},
      // Glow kinds count only for glowing objects; a plain controllable object
      // draws with the stencil composite, a plain static one without.
      {false, false, false, false, 4, "GBufferTech", "CompositeTech", "GBufferTech", "CompositeStencilTech"},
  };
  for (const Case& c : cases) {
    CEntidad3D o;
    o.alphatest = c.alphatest;
    o.glowy = c.glowy;
    o.mix = c.mix;
    o.flag = c.flag;
    o.glowkind = c.glowkind;
    TTechniquePair s = statictechniques(o), k = controllabletechniques(o);
    // All rows share the four expectations below, so this text is what tells a failing row from
    // the others.
    std::string where = std::string("case ") + c.staticcomposite + " kind " + std::to_string(c.glowkind);
    // STREQ compares the characters; the pairs hold C strings, whose addresses need not match
    // those of the table.
    EXPECT_STREQ(s.gbuffer, c.gbuffer) << where;
    EXPECT_STREQ(s.composite, c.staticcomposite) << where;
    EXPECT_STREQ(k.gbuffer, c.controllablegbuffer) << where;
    EXPECT_STREQ(k.composite, c.controllablecomposite) << where;
  }
}

// Puts a recording device and a recording effect under the scene fixture, so that a test can load
// a scene, build the list and read back the calls that drawing it made. The world is a singleton
// and outlives each test, so what SetUp hangs on it must be taken off again in TearDown.
class RenderList : public SceneFixture {
 protected:
  void SetUp() override {
    // The base goes first: it makes the temporary level folder into which writemesh writes below.
    SceneFixture::SetUp();
    device = testing_createrecordingdevice(&log, 64, 48);
    previous = testing_replacedevice(device);
    // The number beside each technique is its pass count. CompositeStencilTech has two, so an
    // object drawn with it gives two draw calls. A test that only looks at the list may meet
    // techniques not named here, such as CompositeAlphaTestTech.
    effect = testing_createrecordingeffect(
        device, &log, {{"GBufferTech", 1}, {"GBufferAlphaTestTech", 1}, {"CompositeTech", 1}, {"CompositeStencilTech", 2}});
    world.effect = effect;
    world.scene = &scene();
    CameraManager& cameras = CameraManager::getinstance();
    cameras.init();
    // The objects made by object() stand at the origin with radius 2, so a camera that looks at
    // the origin from 30 behind and 10 above keeps them in view.
    cameras.getcurrentcamera()->setlookat(D3DXVECTOR3(0, 10, -30), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    writemesh("box", meshfixtures::floor(1, 0));
    writemesh("other", meshfixtures::floor(2, 0));
  }
  // The world's lists hold plain pointers, so they are emptied before the door and the scene's
  // objects are destroyed. The effect is released while its device still lives, and the previous
  // device is back in place before the recording one is released.
  void TearDown() override {
    world.staticobjects.clear();
    world.controllables.clear();
    door.reset();
    world.effect = nullptr;
    world.scene = nullptr;
    CameraManager::getinstance().clear();
    SceneFixture::TearDown();
    effect->Release();
    testing_replacedevice(previous);
    device->Release();
  }
  // Hides the lookup of the same name in SceneFixture, which is why the tests spell out
  // SceneFixture::object when they want the loaded object. The diffuse name repeats the object's
  // name, so each list item's material can be traced to its object.
  static std::string object(const std::string& name, const std::string& mesh, const std::string& more = "") {
    return "<object name=\"" + name + "\" instanceof=\"" + mesh + "\" world=\"1 0 0 0 1 0 0 0 1 0 0 0\" radius=\"2\" " +
           more + "><mat diffuse=\"" + name + "\"/></object>";
  }
  void listall() {
    for (auto& [name, o] : scene().objects) world.staticobjects.push_back(o);
    world.buildrenderlist();
  }
  // The drawing calls of one pass of the render list.
  std::vector<std::string> draw(bool gbuffer) {
    // Drops the calls of loading and of any earlier pass, so the result holds this pass alone.
    log.clear();
    scene().render(gbuffer);
    std::vector<std::string> out;
    // The calls keep their recorded order and are shortened to what the tests compare. Cutting at
    // the first " 0 " leaves "SetStreamSource" without its arguments; a text without that piece
    // stays whole, because find then gives npos. Cutting 16 characters removes "effect.SetFloat ",
    // so "effect.SetFloat glow_level 0" becomes "glow_level 0".
    for (const RecordedCall& call : log.calls) {
      const std::string n = call.name();
      if (n == "effect.SetTechnique" || n == "effect.End" || n == "SetStreamSource")
        out.push_back(call.text.substr(0, call.text.find(" 0 ")));
      else if (n == "DrawIndexedPrimitive")
        out.push_back("draw");
      else if (call.text.rfind("effect.SetFloat field_speed_multiplier", 0) == 0 ||
               call.text.rfind("effect.SetFloat glow_level", 0) == 0)
        out.push_back(call.text.substr(16));
    }
    return out;
  }

  CGameWorld& world = CGameWorld::getinstance();
  CallLog log;
  LPDIRECT3DDEVICE9 device = nullptr;
  LPDIRECT3DDEVICE9 previous = nullptr;
  LPD3DXEFFECT effect = nullptr;
  // Owned here, since the world's list of controllables only points to it.
  std::unique_ptr<ControllableObject> door;
};

TEST_F(RenderList, ItemsAreSortedByGBufferTechniqueThenMeshAndCarryTheirPairs) {
  loadscene(object("d", "box") + object("c", "other", "alpha_test=\"true\"") + object("b", "other") +
            object("a", "box", "glowy=\"still\""));
  // The door is made from b, but b stays in the scene's map, so the list gets five items from four
  // scene objects.
  door = std::make_unique<ControllableObject>(*SceneFixture::object("b"));
  world.controllables.push_back(door.get());
  listall();
  const std::vector<TRenderItem>& list = scene().renderlist;
  ASSERT_EQ(list.size(), 5u);
  // Neighbours must be in order by technique name and, where the names are equal, by mesh address.
  // The negated std::less reads as "p's mesh is not after q's" and gives a defined order for
  // pointers to unrelated objects, which a plain < does not promise.
  for (size_t i = 1; i < list.size(); ++i) {
    const TRenderItem &p = list[i - 1], &q = list[i];
    EXPECT_TRUE(p.gbuffertechnique < q.gbuffertechnique ||
                (p.gbuffertechnique == q.gbuffertechnique && !std::less<const CStaticMesh*>()(q.mesh, p.mesh)))
        << i;
  }
  // "GBufferAlphaTestTech" sorts before "GBufferTech", so the one alpha-tested object leads
  // whatever the mesh addresses are.
  EXPECT_EQ(list[0].object->name, "c");
  EXPECT_EQ(list[0].compositetechnique, "CompositeAlphaTestTech");
  for (const TRenderItem& item : list) {
    EXPECT_EQ(item.mesh, item.object->getmesh()->mesh);
    EXPECT_EQ(item.material.diffuse, item.object->getmesh()->materials[0].diffuse);
    // Found by address, because b itself is in the list too. Neither has any flag set: the
    // controllable gets the stencil composite for being controllable, while a gets it for glowing.
    if (item.object == door.get()) EXPECT_EQ(item.compositetechnique, "CompositeStencilTech");
    if (item.object->name == "a") EXPECT_EQ(item.compositetechnique, "CompositeStencilTech");
    if (item.object->name == "d") EXPECT_EQ(item.compositetechnique, "CompositeTech");
  }
  // Among equal techniques and meshes the scene's order stays: a before d.
  std::vector<std::string> boxes;
  for (const TRenderItem& item : list)
    if (item.object->getmesh()->meshname == "box") boxes.push_back(item.object->name);
  EXPECT_EQ(boxes, (std::vector<std::string>{"a", "d"}));
}

TEST_F(RenderList, DrawingSkipsHiddenObjectsAndBindsEachMeshOnce) {
  loadscene(object("a", "box") + object("b", "box") + object("hidden", "other", "visible=\"false\"") +
            object("skysphere", "other") + object("lamp", "box", "glowy=\"still\" glow_active=\"false\" glow_level=\"0.6\""));
  listall();
  // The list runs by mesh; find which mesh comes first.
  bool boxfirst = scene().renderlist.front().object->getmesh()->meshname == "box";
  // These are a, b and lamp. They share one mesh, so only the first binds the stream. The lamp's
  // 0.6 does not show, because a glow that is switched off draws with level 0.
  const std::vector<std::string> boxes = {"field_speed_multiplier 1", "glow_level 0", "SetStreamSource", "draw",
                                          "field_speed_multiplier 1", "glow_level 0", "draw",
                                          "field_speed_multiplier 1", "glow_level 0", "draw"};
  const std::vector<std::string> sky = {"field_speed_multiplier 0.15", "glow_level 0", "SetStreamSource", "draw"};
  std::vector<std::string> expected = {"effect.SetTechnique GBufferTech"};
  // Meshes sort by address, so either block may come first. Both share GBufferTech, hence one
  // SetTechnique before them and one End after them. The hidden object uses the sky's mesh and
  // adds no call.
  for (const auto* part : boxfirst ? std::vector<const std::vector<std::string>*>{&boxes, &sky}
                                   : std::vector<const std::vector<std::string>*>{&sky, &boxes})
    expected.insert(expected.end(), part->begin(), part->end());
  expected.push_back("effect.End");
  EXPECT_EQ(draw(true), expected);

  // The composite switches technique where the list does, and binds the stream
  // again only for another mesh; a two-pass technique draws its object twice.
  // The glow switched on shows in the glow level, the pair stays.
  SceneFixture::object("lamp")->enableglow();
  // The list is not rebuilt after the lamp is switched on, so the new level must come from the
  // object at drawing time.
  std::vector<std::string> composite = draw(false);
  auto count = [&](const std::string& text) { return std::count(composite.begin(), composite.end(), text); };
  // One draw each for a, b and skysphere, and two for the lamp with its two passes: 3 + 2 = 5.
  EXPECT_EQ(count("draw"), 5);
  EXPECT_EQ(count("SetStreamSource"), 2);
  EXPECT_EQ(count("glow_level 0.6"), 2);
  EXPECT_EQ(count("effect.SetTechnique CompositeStencilTech"), 1);
  // CompositeTech is set once if the sky's mesh comes first (sky, a, b, then lamp) and twice if it
  // comes last (a, b, lamp, then sky). The test therefore asks only that each technique set is
  // also ended.
  EXPECT_EQ(count("effect.SetTechnique CompositeTech") + count("effect.SetTechnique CompositeStencilTech"),
            count("effect.End"));
  EXPECT_TRUE(scene().currentcompositetechnique.empty());
}

// Standing on a 40 x 40 floor whose origin is behind her, the camera still
// sees the floor ahead: the scene gives no radius, so the loader takes the
// one of the floor's mesh, and the view test holds the whole floor.
TEST_F(RenderList, AFloorWhoseOriginIsBehindTheCameraIsDrawnWhileTheCameraLooksAlongIt) {
  writemesh("ground", meshfixtures::floor(20, 0));
  loadscene("<object name=\"floor\" instanceof=\"ground\" world=\"1 0 0 0 1 0 0 0 1 0 0 0\"><mat diffuse=\"moss\"/></object>");
  ASSERT_NE(SceneFixture::object("floor"), nullptr);
  // The floor reaches 20 from its origin along x and z, so its corners lie at the square root of
  // 800, about 28.284271. The camera below stands 10 in front of the origin, well inside that
  // radius.
  EXPECT_NEAR(SceneFixture::object("floor")->radius, 28.284271f, 1e-4f);
  CameraManager::getinstance().getcurrentcamera()->setlookat(D3DXVECTOR3(0, 1.5f, 10), D3DXVECTOR3(0, 0, 20),
                                                             D3DXVECTOR3(0, 1, 0));
  listall();
  ASSERT_EQ(scene().renderlist.size(), 1u);
  EXPECT_EQ(scene().renderlist[0].object, SceneFixture::object("floor"));
  for (bool gbuffer : {true, false}) {
    const std::vector<std::string> calls = draw(gbuffer);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "draw"), calls.end()) << (gbuffer ? "G-buffer" : "composite");
  }
}

}  // namespace
