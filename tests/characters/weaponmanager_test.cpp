// The weapons reader on fixture files (placement, boxes, materials, what it
// reports), the sample file read at every level load, and the clear that
// leaves no weapon body in the physics world.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "characters/weaponmanager.h"
#include "render/staticmesh.h"
#include "render/texturemanager.h"
#include "tests/support/worldtest.h"
#include "world/gameobj.h"

namespace {

// A weapons file of the test's own, removed when the test ends.
class WeaponsFile {
 public:
  // mkstemp creates the file and writes its real name over the X's, so pattern must be a writable
  // array and path is copied only afterwards. The descriptor is not used for writing; the
  // temporary stream reopens the file by name and is flushed and closed at the end of its
  // statement, so a reader sees the whole text.
  explicit WeaponsFile(const std::string& text) {
    char pattern[] = "/tmp/mossvale_weapons_XXXXXX";
    const int fd = mkstemp(pattern);
    path = pattern;
    close(fd);
    std::ofstream(path) << text;
  }
  ~WeaponsFile() { std::filesystem::remove(path); }
  std::string path;
};

// The manager is a singleton that outlives each test, so it is emptied both before and after one,
// with the reports cleared separately.
class WeaponsReader : public ::testing::Test {
 protected:
  void SetUp() override { weapons.clear(); weapons.reports.clear(); }
  void TearDown() override { weapons.clear(); weapons.reports.clear(); }
  void read(const std::string& elements) {
    WeaponsFile file("<weapons>\n" + elements + "\n</weapons>\n");
    ASSERT_TRUE(weapons.parsefile(file.path)) << weapons.error;
    weapons.current = nullptr;
  }
  TGameObj* weapon(const std::string& name) {
    // find is used because operator[] would add a null entry for a missing name and change the map
    // the tests count.
    auto it = weapons.weapons.find(name);
    return it == weapons.weapons.end() ? nullptr : it->second;
  }
  static IDirect3DTexture9* texture(const std::string& name) {
    return CTextureManager::getinstance().gettexture(name);
  }
  CWeaponManager& weapons = CWeaponManager::getinstance();
};

// A quarter turn about y, placed at (2, 0.5, -3), written with decimal commas.
const char* const turnedaxe =
    "<weapon name=\"axe\" world=\"0 0 -1  0 1 0  1 0 0  2 0,5 -3\" center=\"0 0.25 0\" pivot_dif=\"0.5 0.25 0\""
    " min=\"-1 0 -0.5\" max=\"1 0.5 0.5\" radius=\"1.25\">\n"
    "  <mat diffuse=\"metal\" lightmap=\"\" normalmap=\"metal\" specmap=\"metal\"/>\n"
    "  <mat diffuse=\"wood\" mix=\"true\" diffuse2=\"stone\" diffuse3=\"mossfloor\" normalmap2=\"stone\" "
    "normalmap3=\"mossfloor\" lightmap=\"stone\"/>\n"
    "</weapon>";

}  // namespace

TEST_F(WeaponsReader, AWeaponTakesItsPlacementBoxAndLookFromTheFile) {
  read(turnedaxe);
  TGameObj* axe = weapon("axe");
  ASSERT_NE(axe, nullptr);
  EXPECT_EQ(axe->getmesh()->meshname, "axe");
  EXPECT_TRUE(axe->isvisible());
  EXPECT_FLOAT_EQ(axe->position.x, 2);
  EXPECT_FLOAT_EQ(axe->position.y, 0.5f);
  EXPECT_FLOAT_EQ(axe->position.z, -3);
  // The third triple of world, 1 0 0, is the weapon's front.
  EXPECT_NEAR(axe->front.x, 1, 1e-5f);
  EXPECT_FLOAT_EQ(axe->center.y, 0.25f);
  EXPECT_EQ(axe->level, -1);
  EXPECT_FALSE(axe->glowy || axe->mix || axe->alphatest);
  EXPECT_EQ(axe->teleportid, -1);
  EXPECT_FLOAT_EQ(axe->radius, 1.25f);

  // A box of half the corners' extents, at pivot_dif, turned as the weapon;
  // the body is placed but not in any physics world.
  btCollisionObject* body = axe->getbody();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->getUserPointer(), axe);
  EXPECT_FALSE(axe->isbodyinworld());
  EXPECT_NEAR(body->getWorldTransform().getOrigin().x(), 2, 1e-6f);
  ASSERT_EQ(body->getCollisionShape()->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
  auto* compound = static_cast<btCompoundShape*>(body->getCollisionShape());
  ASSERT_EQ(compound->getNumChildShapes(), 1);
  ASSERT_EQ(compound->getChildShape(0)->getShapeType(), BOX_SHAPE_PROXYTYPE);
  // The corners (-1, 0, -0.5) and (1, 0.5, 0.5) span 2 by 0.5 by 1, so the halves are 1, 0.25 and
  // 0.5. Bullet keeps a box's extents less its collision margin; this getter adds the margin back.
  const btVector3 half = static_cast<btBoxShape*>(compound->getChildShape(0))->getHalfExtentsWithMargin();
  EXPECT_NEAR(half.x(), 1, 1e-5f);
  EXPECT_NEAR(half.y(), 0.25f, 1e-5f);
  EXPECT_NEAR(half.z(), 0.5f, 1e-5f);
  const btTransform& child = compound->getChildTransform(0);
  // pivot_dif is the child's offset as written, (0.5, 0.25, 0), not turned with the weapon.
  EXPECT_NEAR(child.getOrigin().x(), 0.5f, 1e-6f);
  EXPECT_NEAR(child.getOrigin().y(), 0.25f, 1e-6f);
  const btTransform& pose = body->getWorldTransform();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(child.getBasis()[r][c], pose.getBasis()[r][c], 1e-6f);

  // Materials in order, the maps under their folders, an empty light map absent.
  const auto& materials = axe->getmesh()->materials;
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(axe->getmesh()->materialcount, 2);
  // The checks compare texture pointers, so they rely on the manager giving the same texture for
  // the same name.
  EXPECT_EQ(materials[0].diffuse, texture("metal"));
  EXPECT_EQ(materials[0].lightmap, nullptr);
  EXPECT_EQ(materials[0].normal, texture("normalmaps\\metal"));
  EXPECT_EQ(materials[0].specular, texture("specularmaps\\metal"));
  EXPECT_FALSE(materials[0].mix);
  EXPECT_EQ(materials[1].lightmap, texture("lightingmaps\\stone"));
  EXPECT_EQ(materials[1].normal, nullptr);
  EXPECT_TRUE(materials[1].mix);
  EXPECT_EQ(materials[1].diffuse2, texture("stone"));
  EXPECT_EQ(materials[1].diffuse3, texture("mossfloor"));
  EXPECT_EQ(materials[1].normal2, texture("normalmaps\\stone"));
  EXPECT_EQ(materials[1].normal3, texture("normalmaps\\mossfloor"));
}

TEST_F(WeaponsReader, AMaterialOutsideAWeaponIsIgnoredWithAReport) {
  read("<mat diffuse=\"metal\"/>\n"
       "<weapon/>\n"
       "<mat diffuse=\"wood\"/>");
  TGameObj* unnamed = weapon("<unnamed>");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_TRUE(unnamed->getmesh()->materials.empty());
  EXPECT_FLOAT_EQ(unnamed->radius, 0);
  ASSERT_EQ(weapons.reports.size(), 2u);
  EXPECT_NE(weapons.reports[0].find("'mat' before any 'weapon' is ignored (line 2)"), std::string::npos);
  EXPECT_NE(weapons.reports[1].find("(line 4)"), std::string::npos);
}

TEST_F(WeaponsReader, AWeaponReadAgainReplacesTheEarlierOneOutOfPlay) {
  read(turnedaxe);
  // This pointer dangles once the second read frees the weapon, so the test must not dereference
  // it after that; it only checks that inplay has let go of it.
  TGameObj* first = weapon("axe");
  weapons.inplay.push_back(first);
  read(std::string(turnedaxe) + "\n<weapon name=\"staff\" radius=\"2\"/>");
  ASSERT_EQ(weapons.weapons.size(), 2u);
  EXPECT_NE(weapon("axe"), nullptr);
  EXPECT_FLOAT_EQ(weapon("staff")->radius, 2);
  // The replaced weapon is freed, so nothing walks it any more.
  EXPECT_TRUE(weapons.inplay.empty());
  EXPECT_NE(weapons.reports.back().find("'axe' is read again"), std::string::npos);
}

class WeaponsInTheWorld : public WorldTest {
 protected:
  // The weapons go first, while the physics world that may hold their bodies still exists.
  void TearDown() override {
    CWeaponManager::getinstance().clear();
    WorldTest::TearDown();
  }
};

TEST_F(WeaponsInTheWorld, EveryLevelLoadReadsTheSampleWeaponsWithTheirMeshes) {
  load(1);
  CWeaponManager& weapons = CWeaponManager::getinstance();
  for (const char* name : {"staff", "axeblade"}) {
    auto it = weapons.weapons.find(name);
    ASSERT_NE(it, weapons.weapons.end()) << name;
    CStaticMesh* mesh = it->second->getmesh()->mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->vertexcount(), 0u) << name;
    EXPECT_EQ(it->second->getmesh()->materials.size(), 1u);
  }
  // The staff's placement has decimal commas.
  EXPECT_FLOAT_EQ(weapons.weapons["staff"]->position.y, 0.8f);
  // The reader fills only the map.
  EXPECT_TRUE(weapons.inplay.empty());
}

TEST_F(WeaponsInTheWorld, ClearTakesTheBodiesOfTheWeaponsInPlayOutOfThePhysicsWorld) {
  loadbare();
  CWeaponManager& weapons = CWeaponManager::getinstance();
  // Emptying the manager first makes before a count without weapons, whatever loadbare left in it.
  weapons.clear();
  const int before = world.dynamicsworld->getNumCollisionObjects();
  WeaponsFile file(std::string("<weapons>") + turnedaxe + "<weapon name=\"staff\"/></weapons>");
  ASSERT_TRUE(weapons.parsefile(file.path));
  // parsefile leaves the bodies out of the physics world and the weapons out of play, so the test
  // does both by hand for axe and staff, which gives before + 2.
  for (auto& [name, weapon] : weapons.weapons) {
    weapons.inplay.push_back(weapon);
    world.dynamicsworld->addCollisionObject(weapon->getbody());
  }
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), before + 2);
  // The update carries each body to where its weapon now stands.
  TGameObj* axe = weapons.weapons["axe"];
  // z goes from -3 to 4, so the body's new origin cannot be left over from the placement in the
  // file.
  axe->moveandturn(D3DXVECTOR3(4, 1, 4), 0);
  weapons.update(0.016f);
  EXPECT_NEAR(axe->getbody()->getWorldTransform().getOrigin().z(), 4, 1e-5f);
  weapons.clear();
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), before);
  EXPECT_TRUE(weapons.weapons.empty());
  EXPECT_TRUE(weapons.inplay.empty());
  EXPECT_EQ(weapons.current, nullptr);
}
