// The minion's navigation probes and its sliding along the border of a zone
// closed to walking minions, on a ground square beside a closed square.
#include <cmath>

#include "tests/characters/minionfixture.h"
#include "world/logickinds.h"
#include "world/quadobject.h"

namespace {

using MinionNavigation = MinionTest;

// The wanted step goes through constrainmove, which returns the part of it that is allowed. The
// ground lies at x below 0 and the closed zone above, so the border is x = 0. Only entering the
// zone is barred: moves within it or out of it pass unchanged.
TEST_F(MinionNavigation, KeepsMovesOnTheMeshAndSlidesAlongAClosedZonesBorder) {
  groundandzone();
  const float c45 = std::sqrt(0.5f);
  struct Case {
    const char* what;
    D3DXVECTOR3 at;
    D3DXVECTOR3 d;
    bool slideonmiss;
    D3DXVECTOR3 expected;
  };
  // A slide keeps the part along the border, shortened once more by the cosine: at 45 degrees
  // 0.7071 * 0.7071 = 0.5, and head-on nothing is left. Off the mesh a sliding move is dropped
  // whole, while root motion loses only its horizontal part and keeps y.
  const Case cases[] = {
      {"on the ground", D3DXVECTOR3(-3, 0, 0), D3DXVECTOR3(1, 0, 0), true, D3DXVECTOR3(1, 0, 0)},
      {"head-on into the zone", D3DXVECTOR3(-0.5f, 0, 0), D3DXVECTOR3(1, 0, 0), true, D3DXVECTOR3(0, 0, 0)},
      {"45 degrees into the zone", D3DXVECTOR3(-0.5f, 0, 0), D3DXVECTOR3(c45, 0, c45), true,
       D3DXVECTOR3(0, 0, 0.5f)},
      {"45 degrees the other way", D3DXVECTOR3(-0.5f, 0, 0), D3DXVECTOR3(c45, 0, -c45), true,
       D3DXVECTOR3(0, 0, -0.5f)},
      {"inside the zone", D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(1, 0, 0), true, D3DXVECTOR3(1, 0, 0)},
      {"out of the zone", D3DXVECTOR3(0.5f, 0, 0), D3DXVECTOR3(-1, 0, 0), true, D3DXVECTOR3(-1, 0, 0)},
      {"off the mesh, sliding", D3DXVECTOR3(-7.5f, 0, 0), D3DXVECTOR3(-1, 0.5f, 0), true, D3DXVECTOR3(0, 0, 0)},
      {"off the mesh, root motion", D3DXVECTOR3(-7.5f, 0, 0), D3DXVECTOR3(-1, 0.5f, 0), false,
       D3DXVECTOR3(0, 0.5f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Minion minion(1);
    minion.moveandsetyaw(c.at, 0);
    // The triangle under it, as the last frame's probe left it.
    ASSERT_TRUE(minion.probesegment(c.at + D3DXVECTOR3(0, 5, 0), c.at - D3DXVECTOR3(0, 5, 0)));
    const D3DXVECTOR3 moved = minion.constrainmove(c.d, c.slideonmiss);
    EXPECT_NEAR(moved.x, c.expected.x, 1e-4);
    EXPECT_NEAR(moved.y, c.expected.y, 1e-4);
    EXPECT_NEAR(moved.z, c.expected.z, 1e-4);
  }
}

TEST_F(MinionNavigation, TheFirstTriangleCrossedWinsAndAMissLeavesNone) {
  // A closed strip listed before the ground it lies on.
  addnavigation({{D3DXVECTOR3(-1, 0, -1), D3DXVECTOR3(-1, 0, 1), D3DXVECTOR3(1, 0, 1), 4}});
  groundandzone();
  Minion minion(1);
  // Both triangles lie at y = 0 under this point, so the height cannot decide between them and the
  // order in which they were added does.
  ASSERT_TRUE(minion.probesegment(D3DXVECTOR3(-0.5f, 5, 0.5f), D3DXVECTOR3(-0.5f, -5, 0.5f)));
  ASSERT_NE(minion.contacttriangle, nullptr);
  EXPECT_EQ(minion.contacttriangle->kind, LOGICKIND_POWERDOWN);
  // A miss clears the pointer, so a minion that has left the mesh does not go on using the
  // triangle it stood on before.
  EXPECT_FALSE(minion.probesegment(D3DXVECTOR3(20, 5, 0), D3DXVECTOR3(20, -5, 0)));
  EXPECT_EQ(minion.contacttriangle, nullptr);
}

TEST_F(MinionNavigation, TheKnockDownProbesLookAheadOfHerAndBehindTheMinion) {
  groundandzone();
  Minion minion(1);
  // She faces +x from the ground's west part; the minion is 2 ahead of her.
  placeheroine(D3DXVECTOR3(-7, 0, 0), 3.14159265f / 2);
  minion.moveandsetyaw(D3DXVECTOR3(-5, 0, 0), 0);
  EXPECT_FALSE(minion.probewall()) << "ordinary ground 3 ahead";
  // The point tested lies 3 from the minion in the direction she faces: -5 + 3 = -2 is ground, -2
  // + 3 = 1 is in the zone, and 6 + 3 = 9 is past the mesh, which counts as a wall too.
  minion.moveandsetyaw(D3DXVECTOR3(-2, 0, 0), 0);
  EXPECT_TRUE(minion.probewall()) << "the closed zone 3 ahead";
  minion.moveandsetyaw(D3DXVECTOR3(6, 0, 0), 0);
  EXPECT_TRUE(minion.probewall()) << "no ground 3 ahead";

  // A marker value, to show that a probe which finds ground leaves the push direction alone.
  minion.pushdirection = D3DXVECTOR3(0, 0, 7);
  minion.moveandsetyaw(D3DXVECTOR3(-4, 0, 0), 0);
  EXPECT_FALSE(minion.probeledge()) << "ground 3 behind";
  EXPECT_EQ(minion.pushdirection, D3DXVECTOR3(0, 0, 7));
  placeheroine(D3DXVECTOR3(4, 0, 0));
  minion.moveandsetyaw(D3DXVECTOR3(6, 0, 0), 0);
  EXPECT_TRUE(minion.probeledge()) << "nothing 3 behind";
  // On finding a ledge the probe stores the unit direction from the minion back to her: (4 - 6) /
  // 2 = -1 along x.
  EXPECT_NEAR(minion.pushdirection.x, -1, 1e-5);
  EXPECT_NEAR(minion.pushdirection.z, 0, 1e-5);
}

TEST_F(MinionNavigation, WithoutNavigationEveryProbeMisses) {
  Minion minion(1);
  minion.moveandsetyaw(D3DXVECTOR3(0, 0, 5), 0);
  EXPECT_TRUE(minion.probewall());
  EXPECT_TRUE(minion.probeledge());
  EXPECT_EQ(minion.constrainmove(D3DXVECTOR3(1, 0, 0), true), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(minion.constrainmove(D3DXVECTOR3(1, 0.25f, 0), false), D3DXVECTOR3(0, 0.25f, 0));
  // No wall is crossed by a move of no length.
  std::vector<TQuadObject> walls{TQuadObject(D3DXVECTOR3(0, -1, -1), D3DXVECTOR3(0, -1, 1), D3DXVECTOR3(0, 1, 1),
                                             D3DXVECTOR3(0, 1, -1))};
  // The point lies in the wall's own plane, x = 0, so it is the missing length that rules the wall
  // out. The result is an index, with -1 for none.
  EXPECT_EQ(Minion::findcrossedwall(walls, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)), -1);
}

}  // namespace
