/*
 * Loads small scene files through the scene manager and checks what each element becomes. Every
 * test writes its files into the fixture's level folder and calls loadscene. It then looks at the
 * places the loader fills: the scene's own maps, the script manager's lists, the world's grids and
 * spawn points, the particle and light managers. Files that a scene draws on, such as meshes and
 * lights, must be written before the load. Faulty input is read from scene().reports, and several
 * tests pin the exact number of reports. The managers are singletons, emptied by the fixture
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "tests/support/raydown.h"
#include "tests/world/scenefixture.h"
#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/logicobj.h"
#include "world/tracker.h"
#include "tests/support/vectorexpect.h"

namespace {

constexpr float eps = 1e-5f;

// An object with a body; inner holds the elements that apply to it.
std::string boundobject(const std::string& name, const std::string& response, const std::string& inner = "") {
  return "<object name=\"" + name + "\" instanceof=\"box\" bounding=\"true\" response=\"" + response + "\">" +
         inner + "</object>";
}

TEST_F(SceneFixture, ObjectsTakeTheirPlaceLookAndMesh) {
  writemesh("crate", meshfixtures::floor(1, 0));
  // The first object sets every attribute, with several spellings of true ("yes", "1", "True").
  // The second has only a name and so shows the defaults.
  loadscene(
      "<object name=\"a\" instanceof=\"crate\" visible=\"false\" world=\"0 0 -1 0 1 0 1 0 0 4 5 6\""
      " center=\"1 2 3\" level=\"2\" glowy=\"prox\" glow_active=\"false\" glow_level=\"0.3\" flag=\"yes\""
      " mix=\"1\" alpha_test=\"True\" teleport_id=\"7\" radius=\"2.5\"/>"
      "<object name=\"plain\"/>"
      "<object name=\"raising_poison\" world=\"1 0 0 0 1 0 0 0 1 0 -3.5 0\"/>");
  TGameObj* a = object("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getmesh()->meshname, "crate");
  ASSERT_NE(a->getmesh()->mesh, nullptr);
  EXPECT_EQ(a->getmesh()->mesh->vertexcount(), 4u);
  EXPECT_FALSE(a->visible);
  // The world attribute holds the three rows of the rotation and then the position, so the last
  // three of its twelve numbers are 4, 5, 6.
  EXPECT_VEC_NEAR(a->position, 4, 5, 6);
  // The front is the rotation's third row. (1, 0, 0) is a quarter turn from +z towards +x, hence
  // the yaw of half pi below.
  EXPECT_VEC_NEAR(a->front, 1, 0, 0);
  EXPECT_NEAR(a->yaw, 3.14159265f / 2, eps);
  EXPECT_VEC_NEAR(a->center, 1, 2, 3);
  EXPECT_EQ(a->level, 2);
  EXPECT_TRUE(a->glowy);
  EXPECT_EQ(a->glowkind, 2);
  EXPECT_FALSE(a->glowon);
  // The level from the file is kept although the glow is off; only glowon records that.
  EXPECT_FLOAT_EQ(a->glowlevel, 0.3f);
  EXPECT_FLOAT_EQ(a->baseglowlevel, 0.3f);
  EXPECT_TRUE(a->flag && a->mix && a->alphatest);
  EXPECT_EQ(a->teleportid, 7);
  EXPECT_FLOAT_EQ(a->radius, 2.5f);
  EXPECT_EQ(a->getbody(), nullptr);

  TGameObj* plain = object("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getmesh()->meshname, "<unnamed>");
  EXPECT_TRUE(plain->visible);
  EXPECT_FALSE(plain->glowy);
  EXPECT_TRUE(plain->glowon);
  EXPECT_EQ(plain->teleportid, -1);
  // This object's name is special to the loader: the y of its position becomes the world's poison
  // height.
  EXPECT_FLOAT_EQ(CGameWorld::getinstance().raisingpoisonheight, -3.5f);
  EXPECT_TRUE(scene().reports.empty());
}

TEST_F(SceneFixture, GlowWordsGiveTheirKinds) {
  // A word that is not known, such as "sparkle", still makes the object glow, with kind 0. Only
  // "none" and "false" switch glowing off.
  const struct {
    const char* word;
    bool glowy;
    int kind;
  } cases[] = {{"none", false, 0}, {"false", false, 0}, {"sinus", true, 0}, {"true", true, 0},
               {"still", true, 1},  {"prox", true, 2},   {"liquid", true, 3}, {"field", true, 4},
               {"cascade", true, 5}, {"sparkle", true, 0}};
  std::string elements;
  for (const auto& c : cases) elements += std::string("<object name=\"") + c.word + "\" glowy=\"" + c.word + "\"/>";
  loadscene(elements);
  for (const auto& c : cases) {
    ASSERT_NE(object(c.word), nullptr) << c.word;
    EXPECT_EQ(object(c.word)->glowy, c.glowy) << c.word;
    EXPECT_EQ(object(c.word)->glowkind, c.kind) << c.word;
  }
}

TEST_F(SceneFixture, ResponseWordsGiveTheirResponsesAndCollisionFlags) {
  // Bullet calls the custom material callback for bodies with that flag, and the no-response flag
  // reports contacts without pushing bodies apart.
  const int statc = btCollisionObject::CF_STATIC_OBJECT, custom = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK,
            through = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Any word at all brings the callback flag, even one that is not known. "teleport" has a
  // response but stays solid, unlike the other known words. "Death" shows that case counts: it
  // gives response 0 and stays solid too.
  const struct {
    const char* word;
    int32_t response;
    int flags;
  } cases[] = {{"", 0, statc},
               {"death", 2, statc | custom | through},
               {"vapor", 8, statc | custom | through},
               {"blade", 4, statc | custom | through},
               {"powerup", 0x20, statc | custom | through},
               {"powerdown", 0x40, statc | custom | through},
               {"teleport", 0x10, statc | custom},
               {"Death", 0, statc | custom}};
  std::string elements;
  // The prefix keeps the name from being empty in the row with the empty word.
  for (const auto& c : cases) elements += boundobject(std::string("o_") + c.word, c.word);
  elements += "<object name=\"unbound\" response=\"death\"/>";
  loadscene(elements);
  for (const auto& c : cases) {
    TGameObj* o = object(std::string("o_") + c.word);
    ASSERT_NE(o, nullptr) << c.word;
    ASSERT_NE(o->getrigidbody(), nullptr) << c.word;
    EXPECT_EQ(o->response, c.response) << c.word;
    EXPECT_EQ(o->getbody()->getCollisionFlags(), c.flags) << c.word;
    // A collision yields the body only; this pointer is the way back to the object.
    EXPECT_EQ(o->getbody()->getUserPointer(), o) << c.word;
    // In Bullet an inverse mass of 0 marks a body that forces cannot move.
    EXPECT_EQ(o->getrigidbody()->getInvMass(), 0) << c.word;
  }
  EXPECT_EQ(CScriptManager::getinstance().teleports, (std::vector<TGameObj*>{object("o_teleport")}));
  EXPECT_EQ(object("unbound")->getbody(), nullptr);
  // Without bounding="true" there is no body, and the response word is not taken over either.
  EXPECT_EQ(object("unbound")->response, 0);
}

TEST_F(SceneFixture, BoundingsAddBoxesAndCylindersAtTheirPivots) {
  loadscene(boundobject("wall", "") +
            "<boundings owner=\"wall\" type=\"box\" min=\"0 0 0\" max=\"2 4 6\" pivot_dif=\"1 2 3\"/>"
            "<boundings owner=\"wall\" type=\"cylinder\" min=\"1 1 1\" max=\"-1 -3 -1\" pivot_dif=\"0 5 0\""
            " rotation=\"0 1 0 -1 0 0 0 0 1 0 0 0\"/>");
  TGameObj* wall = object("wall");
  ASSERT_NE(wall, nullptr);
  auto* compound = static_cast<btCompoundShape*>(wall->getbody()->getCollisionShape());
  ASSERT_EQ(compound->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
  ASSERT_EQ(compound->getNumChildShapes(), 2);

  auto* box = static_cast<btBoxShape*>(compound->getChildShape(0));
  ASSERT_EQ(box->getShapeType(), BOX_SHAPE_PROXYTYPE);
  btVector3 half = box->getHalfExtentsWithMargin();
  // Half of max minus min: (2, 4, 6) gives (1, 2, 3).
  EXPECT_VEC_NEAR(D3DXVECTOR3(half.x(), half.y(), half.z()), 1, 2, 3);
  btVector3 origin = compound->getChildTransform(0).getOrigin();
  EXPECT_VEC_NEAR(D3DXVECTOR3(origin.x(), origin.y(), origin.z()), 1, 2, 3);

  auto* cylinder = static_cast<btCylinderShape*>(compound->getChildShape(1));
  ASSERT_EQ(cylinder->getShapeType(), CYLINDER_SHAPE_PROXYTYPE);
  half = cylinder->getHalfExtentsWithMargin();
  // This bounding has min and max swapped: the differences are -2, -4 and -2, and the half sizes
  // must still come out positive, as 1, 2, 1.
  EXPECT_VEC_NEAR(D3DXVECTOR3(half.x(), half.y(), half.z()), 1, 2, 1);
  // The rows of the rotation are the basis' columns: its first row (0, 1, 0)
  // is where the child's x axis goes.
  const btMatrix3x3& basis = compound->getChildTransform(1).getBasis();
  btVector3 x = basis * btVector3(1, 0, 0);
  EXPECT_VEC_NEAR(D3DXVECTOR3(x.x(), x.y(), x.z()), 0, 1, 0);
  // Both boundings carry a pivot, and the mesh keeps that of the later one.
  EXPECT_VEC_NEAR(wall->getmesh()->pivotoffset, 0, 5, 0);
}

TEST_F(SceneFixture, AMeshBoundingBecomesATriangleShapeAndItsSourceIsDeleted) {
  writemesh("ground", meshfixtures::floor(4, 0));
  // One source object serves two boundings of the same floor, so the load meets it twice before it
  // is deleted. The object "self" is meant to use its own mesh.
  loadscene(
      "<object name=\"groundsource\" instanceof=\"ground\" bullet_mesh=\"true\"/>" + boundobject("floor", "") +
      "<boundings owner=\"floor\" type=\"groundsource\"/>"
      "<boundings owner=\"floor\" type=\"groundsource\"/>" +
      boundobject("self", "") + "<boundings owner=\"self\" type=\"self\"/>");
  TGameObj* floor = object("floor");
  ASSERT_NE(floor, nullptr);
  auto* compound = static_cast<btCompoundShape*>(floor->getbody()->getCollisionShape());
  // Each of the two boundings adds its own child, although they share a source.
  ASSERT_EQ(compound->getNumChildShapes(), 2);
  EXPECT_EQ(compound->getChildShape(0)->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
  // Named by two boundings, on the drop list and on the delete list: out of
  // the map once, deleted once.
  EXPECT_EQ(object("groundsource"), nullptr);
  // "self" names a box mesh that does not exist: reported, no shape.
  ASSERT_NE(object("self"), nullptr);
  EXPECT_EQ(static_cast<btCompoundShape*>(object("self")->getbody()->getCollisionShape())->getNumChildShapes(), 0);
  ASSERT_EQ(scene().reports.size(), 1u);
  EXPECT_NE(scene().reports[0].find("self"), std::string::npos);

  // A ray from above finds the floor through the shape.
  EXPECT_NEAR(rayheight(floor->getbody(), 1, 1), 0, 1e-4);
}

// A teleport pad whose mesh becomes another object's collision shape is
// deleted at the end of the scene: the heroine's teleport search must not
// meet it afterwards.
TEST_F(SceneFixture, ADeletedMeshSourceLeavesTheTeleportList) {
  writemesh("pad", meshfixtures::floor(1, 0));
  // padsource joins the teleport list while it is being read, because of its response, and is
  // named as a shape source only afterwards. keep shows that the other entries survive the
  // removal.
  loadscene("<object name=\"padsource\" instanceof=\"pad\" bounding=\"true\" response=\"teleport\"/>" +
            boundobject("keep", "teleport") + boundobject("floor", "", "<boundings owner=\"floor\" type=\"padsource\"/>"));
  EXPECT_EQ(object("padsource"), nullptr);
  ASSERT_NE(object("keep"), nullptr);
  EXPECT_EQ(CScriptManager::getinstance().teleports, (std::vector<TGameObj*>{object("keep")}));
}

TEST_F(SceneFixture, ElementsThatNameNothingAreSkippedWithAReport) {
  // "nobody" exists but has no body, since bounding is not given, so its boundings have nothing to
  // attach to. Of the five elements without a usable target, four are reported.
  loadscene(
      "<mat diffuse=\"x\"/>"
      "<boundings owner=\"ghost\" type=\"box\"/>"
      "<object name=\"nobody\"/><boundings owner=\"nobody\" type=\"box\"/>"
      "<controller type=\"door1\"/>"
      "<knot x=\"1\"/>");
  EXPECT_EQ(scene().reports.size(), 4u);
  EXPECT_EQ(scene().objects.size(), 1u);
  // Looking up an owner that does not exist must not create an entry for it in the map.
  EXPECT_EQ(scene().objects.count("ghost"), 0u);
  EXPECT_TRUE(CScriptManager::getinstance().controllables.empty());
}

TEST_F(SceneFixture, MaterialsAreAppendedToTheCurrentObjectInOrder) {
  // The stray material follows the closed object element, so it has no object to go to and the
  // count below stays at 2.
  loadscene(
      "<object name=\"a\"><mat diffuse=\"rock\"/><mat diffuse=\"moss\" mix=\"true\" diffuse2=\"d2\"/></object>"
      "<mat diffuse=\"stray\"/>");
  TGameObj* a = object("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getmesh()->materialcount, 2);
  EXPECT_FALSE(a->getmesh()->materials[0].mix);
  EXPECT_TRUE(a->getmesh()->materials[1].mix);
  EXPECT_EQ(scene().reports.size(), 1u);  // the "mat" after the object ended
}

TEST_F(SceneFixture, ControllersTakeTheirObjectsOutOfTheMap) {
  // The controllers stand inside their objects' elements. "left" has none and is the only one of
  // the three that stays in the scene's map.
  loadscene(boundobject("door", "", "<controller type=\"door1\" mov_speed=\"2\"/>") +
            boundobject("spot", "teleport", "<controller type=\"teleport\"/>") + "<object name=\"left\"/>");
  EXPECT_EQ(object("door"), nullptr);
  EXPECT_EQ(object("spot"), nullptr);
  EXPECT_NE(object("left"), nullptr);
  CScriptManager& scripts = CScriptManager::getinstance();
  ControllableObject* door = scripts.getcontroller("door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->name, "door");
  // The body has passed to the controllable. If it still pointed to the scene object, a contact
  // would lead to an object that is no longer in the scene.
  EXPECT_EQ(door->getbody()->getUserPointer(), door);
  ControllableObject* spot = scripts.getcontroller("spot");
  ASSERT_NE(spot, nullptr);
  // The teleport list holds the controllable copy in place of the scene object.
  EXPECT_EQ(scripts.teleports, (std::vector<TGameObj*>{spot}));
}

TEST_F(SceneFixture, LogicAndNavigationObjectsAreBuiltAndGridded) {
  CLogicMeshWriter ground;
  logicfixtures::addtriangle(ground, {1, 0, 1}, {1, 0, 2}, {2, 0, 1}, 2);
  writelogicmesh("ground", ground);
  writelogicmesh("walk", ground);
  // The world matrix moves the ground's triangle by (10, 0, 10), while "walk" uses the same mesh
  // without a matrix and stays near the origin. "missing" has no mesh file.
  loadscene(
      "<logicobject name=\"ground\" world=\"1 0 0 0 1 0 0 0 1 10 0 10\" inactive=\"true\"/>"
      "<navobject name=\"walk\" level=\"3\"/>"
      "<logicobject name=\"missing\"/>",
      "center=\"10 0 10\" length=\"20\" width=\"10\"");
  ASSERT_EQ(scene().terrain.count("ground"), 1u);
  TerrainObj* terrain = scene().terrain["ground"];
  ASSERT_EQ(terrain->triangles.size(), 1u);
  EXPECT_EQ(terrain->triangles[0]->kind, 2u);
  EXPECT_FALSE(terrain->triangles[0]->active);
  // A mesh file that is not there still leaves an object under that name, only without triangles.
  EXPECT_TRUE(scene().terrain["missing"]->triangles.empty());
  TLogicObj* walk = scene().navigation["walk"];
  ASSERT_EQ(walk->triangles.size(), 1u);
  EXPECT_EQ(walk->triangles[0]->kind, 2u);
  EXPECT_EQ(walk->level, 3);

  // The grids span x 0..20 and z 5..15: the terrain triangle sits at (11, 11).
  TSceneGrid* grid = CGameWorld::getinstance().terraingrid;
  ASSERT_NE(grid, nullptr);
  // The length of 20 runs along x and the width of 10 along z, which makes 4 columns and 2 rows of
  // 5.
  EXPECT_EQ(grid->cols, 4);
  EXPECT_EQ(grid->rows, 2);
  ASSERT_NE(grid->cellofpoint(11.2f, 11.2f), nullptr);
  // The point lies in column 2, from (11.2 - 0) / 5, and row 1, from (11.2 - 5) / 5.
  EXPECT_EQ(*grid->cellofpoint(11.2f, 11.2f), (std::vector<TLogicTriangle*>{terrain->triangles[0]}));
  TSceneGrid* nav = CGameWorld::getinstance().navigationgrid;
  ASSERT_NE(nav, nullptr);
  // The navigation triangle lies at x and z from 1 to 2, below the grid's near edge at z = 5, so
  // no cell lists it.
  EXPECT_TRUE(nav->cellofpoint(11.2f, 11.2f)->empty());
}

// A scene file without a "scene" element (here one that cannot be read)
// grids over no ground at all, not over the last level's.
TEST_F(SceneFixture, ClearForgetsTheSceneBoundsSoTheNextSceneGridsOverItsOwn) {
  loadscene("", "center=\"100 0 100\" length=\"40\" width=\"20\"");
  ASSERT_NE(CGameWorld::getinstance().terraingrid, nullptr);
  // The centre minus half the length: 100 - 20 = 80.
  EXPECT_FLOAT_EQ(CGameWorld::getinstance().terraingrid->minx, 80);
  scene().clear();
  EXPECT_VEC_NEAR(scene().scenecenter, 0, 0, 0);
  EXPECT_FLOAT_EQ(scene().scenelength, 0);
  EXPECT_FLOAT_EQ(scene().scenewidth, 0);
  // The load fails, yet it still builds both grids, here from the bounds that clear set back to
  // zero.
  scene().loadfile((folder() / "absent.xml").string());
  for (TSceneGrid* grid : {CGameWorld::getinstance().terraingrid, CGameWorld::getinstance().navigationgrid}) {
    ASSERT_NE(grid, nullptr);
    EXPECT_FLOAT_EQ(grid->minx, 0);
    EXPECT_FLOAT_EQ(grid->maxx, 0);
    EXPECT_FLOAT_EQ(grid->minz, 0);
    EXPECT_FLOAT_EQ(grid->maxz, 0);
  }
}

TEST_F(SceneFixture, TriggerBoxesTrackersAndCameraLines) {
  // The knots follow their tracker as siblings, so the loader has to remember which tracker is
  // open. The camera line closes "path", and "second" opens a new one.
  loadscene(
      "<triggerbox name=\"gate\" mines=\"0 0 0\" maxes=\"1 2 3\" id=\"4\" action=\"open\" center=\"0.5 1 1.5\""
      " level=\"2\"/>"
      "<triggerbox/>"
      "<tracker name=\"path\"/><knot x=\"1\" y=\"2\" z=\"3\"/><knot x=\"4\"/>"
      "<camline name=\"c\" type=\"rails\" camline_id=\"9\"/><knot x=\"7\"/>"
      "<tracker name=\"second\"/><knot z=\"5\"/>");
  CScriptManager& scripts = CScriptManager::getinstance();
  LogicBox* gate = scripts.gettrigger("gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_VEC_NEAR(gate->maxes, 1, 2, 3);
  EXPECT_EQ(gate->id, 4);
  EXPECT_EQ(gate->action, "open");
  EXPECT_VEC_NEAR(gate->center, 0.5f, 1, 1.5f);
  EXPECT_EQ(gate->level, 2);
  // A trigger box without attributes is entered under the name "null", with the action "null" and
  // the id -1.
  ASSERT_NE(scripts.gettrigger("null"), nullptr);
  EXPECT_EQ(scripts.gettrigger("null")->action, "null");
  EXPECT_EQ(scripts.gettrigger("null")->id, -1);

  ASSERT_EQ(scripts.trackers.count("path"), 1u);
  TTracker* path = scripts.trackers["path"];
  ASSERT_EQ(path->getknotcount(), 2);  // the knot after the camera line is not its
  EXPECT_VEC_NEAR(path->getknot(0), 1, 2, 3);
  // A coordinate that the knot does not give is 0.
  EXPECT_VEC_NEAR(path->getknot(1), 4, 0, 0);
  EXPECT_EQ(scripts.trackers["second"]->getknotcount(), 1);
  EXPECT_EQ(scene().currentcamline, 9);
}

TEST_F(SceneFixture, SceneTrackersRunAtTheDefaultSpeedUntilAKnotGivesOne) {
  loadscene("<tracker name=\"path\"/><knot x=\"1\"/><knot x=\"2\"/><knot x=\"3\"/>");
  TTracker* path = CScriptManager::getinstance().trackers["path"];
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getname(), "path");
  path->nextknot();
  EXPECT_FLOAT_EQ(path->getcurrentspeed(), 5.0f);
  // Set after the first step, which ran at the default speed of 5, so that the change to 3 shows
  // at the next step.
  path->setknotspeed(1, 3);
  path->nextknot();
  EXPECT_FLOAT_EQ(path->getcurrentspeed(), 3.0f);
  path->nextknot();
  EXPECT_FLOAT_EQ(path->getcurrentspeed(), 3.0f);  // the knot's speed stays in force
}

// A later tracker, trigger box or logic object of the same name takes the
// name; the earlier one, which a follower or a controller may already hold,
// stays whole until the scene is cleared.
TEST_F(SceneFixture, AReplacedTrackerTriggerBoxOrLogicObjectLivesUntilClear) {
  CLogicMeshWriter ground;
  logicfixtures::addtriangle(ground, {1, 0, 1}, {1, 0, 2}, {2, 0, 1}, 2);
  writelogicmesh("ground", ground);
  // Each kind of element comes twice under one name but with other values, so every check can tell
  // the earlier from the later. The logic and the navigation object share a name without clashing,
  // as each kind has its own map.
  loadscene(
      "<tracker name=\"p\"/><knot x=\"1\"/><knot x=\"2\"/>"
      "<triggerbox name=\"gate\" id=\"4\"/>"
      "<logicobject name=\"ground\" world=\"1 0 0 0 1 0 0 0 1 10 0 10\"/>"
      "<navobject name=\"ground\" level=\"3\"/>"
      "<tracker name=\"p\"/><knot x=\"9\"/>"
      "<triggerbox name=\"gate\" id=\"5\"/>"
      "<logicobject name=\"ground\"/>"
      "<navobject name=\"ground\" level=\"4\"/>");
  CScriptManager& scripts = CScriptManager::getinstance();
  ASSERT_EQ(scripts.trackers["p"]->getknotcount(), 1);
  EXPECT_EQ(scripts.gettrigger("gate")->id, 5);
  EXPECT_EQ(scene().navigation["ground"]->level, 4);

  ASSERT_EQ(scripts.replacedtrackers.size(), 1u);
  const TTracker* earlierpath = scripts.replacedtrackers[0];
  ASSERT_EQ(earlierpath->getknotcount(), 2);
  EXPECT_VEC_NEAR(earlierpath->getknot(1), 2, 0, 0);
  ASSERT_EQ(scripts.replacedtriggers.size(), 1u);
  EXPECT_EQ(scripts.replacedtriggers[0]->id, 4);
  // Both kinds of logic object go to this one list, in the order they were replaced: first the
  // terrain with its triangle, then the navigation object of level 3.
  ASSERT_EQ(scene().replacedlogic.size(), 2u);
  EXPECT_VEC_NEAR(scene().replacedlogic[0]->position, 10, 0, 10);
  EXPECT_EQ(scene().replacedlogic[0]->triangles.size(), 1u);
  EXPECT_EQ(scene().replacedlogic[1]->level, 3);

  // The replaced objects belong to two owners, so both are cleared: the scene frees the logic
  // objects, the script manager the trackers and trigger boxes.
  scene().clear();
  scripts.clear();
  EXPECT_TRUE(scene().replacedlogic.empty());
  EXPECT_TRUE(scripts.replacedtrackers.empty());
  EXPECT_TRUE(scripts.replacedtriggers.empty());
}

TEST_F(SceneFixture, SpawnPointsRoomCentreAndPlayerSpawns) {
  loadscene(
      "<spawn name=\"s\" pos=\"1 2 3\" yaw=\"90\" tracker=\"p\" can_fall=\"true\" dispen=\"1\" noinit=\"yes\""
      " boss=\"True\"/>"
      "<spawn/>"
      "<player_spawn pos=\"5 6 7\"/><room_center position=\"-1 0 1\"/>");
  CGameWorld& world = CGameWorld::getinstance();
  ASSERT_EQ(world.spawnpoints.size(), 2u);
  const TSpawnPoint& s = *world.spawnpoints[0];
  EXPECT_EQ(s.name, "s");
  EXPECT_VEC_NEAR(s.position, 1, 2, 3);
  // The file gives degrees, the spawn point holds radians: 90 becomes half pi.
  EXPECT_NEAR(s.yaw, 1.5707963f, 1e-6);
  EXPECT_EQ(s.tracker, "p");
  EXPECT_TRUE(s.canfall && s.dispen && s.noinit && s.boss);
  // A bare spawn element still makes a spawn point; its tracker then reads "no", which is a word
  // and not an empty string.
  const TSpawnPoint& bare = *world.spawnpoints[1];
  EXPECT_EQ(bare.name, "<unnamed>");
  EXPECT_EQ(bare.tracker, "no");
  EXPECT_FALSE(bare.canfall || bare.dispen || bare.noinit || bare.boss);
  ASSERT_EQ(world.playerspawns.size(), 1u);
  EXPECT_VEC_NEAR(world.playerspawns[0], 5, 6, 7);
  EXPECT_VEC_NEAR(world.roomcenter, -1, 0, 1);
}

TEST_F(SceneFixture, PlainCommonParticleSystemsArePreRunFor126Steps) {
  loadscene(
      "<particle_system name=\"smoke\" type=\"puff\" start_point=\"1 2 3\" texture=\"cloud\"/>"
      "<particle_system name=\"ring\" type=\"halo\" behaviour=\"circular\"/>"
      "<particle_system name=\"off\" type=\"puff\" active=\"false\"/>");
  TParticleManager& particles = TParticleManager::getinstance();
  ASSERT_EQ(particles.systems.size(), 3u);
  TParticleSystem* smoke = particles.systems[0];
  EXPECT_EQ(smoke->name, "smoke");
  EXPECT_TRUE(smoke->emitting);
  // A system without a texture attribute gets this name in its model.
  EXPECT_EQ(particles.systems[2]->model->texturename, "no_part");
  // The made-up model emits every 1.5 s (every tenth step of 0.16 s, with the
  // timer's carry-over now and then the ninth) and its particles live 10 s:
  // after 126 steps the early ones have gone and seven are in the air, the
  // oldest made 60 steps before the end.
  ASSERT_EQ(smoke->size(), 7u);
  // The front particle is the oldest, at 9.6 s just under the 10 s limit. The one emitted before
  // it would be at least nine steps older, 69 * 0.16 = 11.04 s, and so is gone.
  EXPECT_NEAR(smoke->front().age, 60 * 0.16f, 1e-3);
  EXPECT_EQ(smoke->livecount, 7);
  // Circular behaviour rules out the pre-run, and so does active="false" on the last system.
  EXPECT_EQ(particles.systems[1]->size(), 0u);
  EXPECT_EQ(particles.systems[2]->size(), 0u);

  // A timed model is not pre-run.
  reset();
  // The model has to be marked before the load, since the pre-run happens while the scene is read.
  // It comes after the reset, which would otherwise empty the managers again.
  TParticleManager::getinstance().getmodel("burst", "common")->timed = true;
  loadscene("<particle_system name=\"b\" type=\"burst\"/>");
  EXPECT_EQ(particles.systems[0]->size(), 0u);
}

TEST_F(SceneFixture, SceneLightsMergeIntoTheLightsFileWhichIsWrittenBack) {
  write(folder() / "lights.xml", "<lights><light name=\"torch\" min_radius=\"1\" max_radius=\"2\"/></lights>");
  // The lights file is loaded first, so that the scene's torch finds an entry to merge into and
  // does not become a second one.
  TLightManager::getinstance().load();
  loadscene("<light name=\"torch\" center=\"1 2 3\"/><light name=\"new\" center=\"4 5 6\"/>");
  TLightManager& lights = TLightManager::getinstance();
  ASSERT_EQ(lights.lights.size(), 2u);
  EXPECT_VEC_NEAR(lights.findlight("torch")->baseposition, 1, 2, 3);
  EXPECT_VEC_NEAR(lights.findlight("new")->position, 4, 5, 6);
  std::ifstream written(folder() / "lights.xml");
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  // The scene calls the attribute "center", while the lights file stores it as "position".
  EXPECT_NE(text.find("name=\"new\" position=\"4 5 6\""), std::string::npos) << text;
}

// A scene cut short leaves the lights file as it was: the lamps it did not
// reach would be written at the origin. Its XML error is printed once.
TEST_F(SceneFixture, ASceneCutShortNeverWritesTheLightsFile) {
  const std::string lights = "<lights><light name=\"torch\" min_radius=\"1\"/><light name=\"lamp\"/></lights>";
  write(folder() / "lights.xml", lights);
  TLightManager::getinstance().load();
  // The file ends inside the second light's name. The torch has been read by then, so a write at
  // this point would change the file that is compared below.
  write(folder() / "scene.xml", "<scene><light name=\"torch\" center=\"1 2 3\"/><light name=\"la");
  ::testing::internal::CaptureStderr();
  scene().load();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  std::ifstream written(folder() / "lights.xml");
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, lights);
  ASSERT_EQ(scene().reports.size(), 1u);
  const size_t first = printed.find("XML Parser error");
  ASSERT_NE(first, std::string::npos) << printed;
  // Searching again from just after the first match shows that the message does not occur a second
  // time.
  EXPECT_EQ(printed.find("XML Parser error", first + 1), std::string::npos) << printed;
}

TEST_F(SceneFixture, AMissingOrBrokenSceneFileGivesWhatCouldBeRead) {
  std::filesystem::remove(folder() / "scene.xml");
  scene().load();
  EXPECT_TRUE(scene().objects.empty());
  EXPECT_EQ(scene().reports.size(), 1u);
  // Even without a scene file the grid objects exist, so code that asks them for a cell needs no
  // null check on the grid itself.
  ASSERT_NE(CGameWorld::getinstance().terraingrid, nullptr);
  EXPECT_TRUE(CGameWorld::getinstance().terraingrid->cells.empty());

  // Cut off inside the scene: the objects read so far are there, and the
  // controller's source object is still taken out of the map.
  write(folder() / "scene.xml",
        "<scene><object name=\"kept\"/>" + boundobject("door", "", "<controller type=\"door1\"/>") +
            "<object name=\"cut");
  scene().load();
  EXPECT_NE(object("kept"), nullptr);
  // Taking controlled objects out of the map is left until after the reading, and it must also
  // happen when the reading stops early.
  EXPECT_EQ(object("door"), nullptr);
  EXPECT_NE(CScriptManager::getinstance().getcontroller("door"), nullptr);
  EXPECT_FALSE(scene().reports.empty());
}

TEST_F(SceneFixture, ASecondObjectOfTheSameNameTakesTheEntryAndClearFreesBoth) {
  // The two objects differ only in the mesh they name, which is how the check below knows the
  // second one holds the entry.
  loadscene("<object name=\"twin\" instanceof=\"a\"/><object name=\"twin\" instanceof=\"b\"/>");
  ASSERT_NE(object("twin"), nullptr);
  EXPECT_EQ(object("twin")->getmesh()->meshname, "b");
  scene().clear();
  EXPECT_TRUE(scene().objects.empty());
  // After the clear no pointer to a freed object is left here.
  EXPECT_EQ(scene().currentobject, nullptr);
}

}  // namespace
