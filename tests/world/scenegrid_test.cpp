/*
 * Checks how a scene grid cuts the ground into cells of 5 x 5 and sorts terrain triangles into
 * them. The size test builds empty grids from bounds alone. The fixture tests first write
 * triangles into two mesh writers, then call build, which reads them back as terrain objects and
 * grids them; cellsof then searches the whole grid for one triangle. Triangles must be added
 * before build, because it reads the writers' bytes at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world/logicfixtures.h"
#include "world/scenegrid.h"

namespace {

TEST(SceneGridSize, CellCountsRoundUpAlongBothAxes) {
  // With 5 to a cell, 12 x 7 needs 2.4 and 1.4 cells and gets 3 and 2, and 5.01 already needs a
  // second column. A zero along one axis makes both counts zero.
  const struct {
    float length, width;
    int32_t cols, rows;
  } cases[] = {{12, 7, 3, 2}, {20, 20, 4, 4}, {15, 5, 3, 1}, {5.01f, 5, 2, 1}, {0, 10, 0, 0}, {10, 0, 0, 0}};
  TLogicObjList none;
  for (const auto& c : cases) {
    TSceneGrid grid({-c.length / 2, 0, -c.width / 2}, {c.length / 2, 0, c.width / 2}, none);
    EXPECT_EQ(grid.cols, c.cols) << c.length << " x " << c.width;
    EXPECT_EQ(grid.rows, c.rows) << c.length << " x " << c.width;
    EXPECT_EQ(grid.cells.size(), static_cast<size_t>(c.cols * c.rows));
    if (c.cols > 0) {
      // A row of n cells has n + 1 border lines.
      EXPECT_EQ(grid.xlines.size(), static_cast<size_t>(c.cols + 1));
      EXPECT_EQ(grid.zlines.size(), static_cast<size_t>(c.rows + 1));
      // The last line lies at whole cells from the first, not at the scene's edge: for length 12
      // it is -6 + 15 = 9, past the edge at 6.
      EXPECT_FLOAT_EQ(grid.xlines.back().x0, -c.length / 2 + 5 * c.cols);
    }
  }
}

// A 20 x 20 grid (4 x 4 cells) from the origin, over the triangles of two
// terrain objects: "a" holds the triangles given, "b" the extra ones.
struct GridFixture : ::testing::Test {
  CLogicMeshWriter a, b;
  std::unique_ptr<TLogicMesh> meshA, meshB;
  std::map<std::string, TLogicObj*> objects;
  std::unique_ptr<TLogicObj> objA, objB;

  // The meshes and objects are kept in the fixture because the grid lists pointers to their
  // triangles, which must outlive this call.
  TSceneGrid build(D3DXVECTOR3 mn = {0, 0, 0}, D3DXVECTOR3 mx = {20, 0, 20}) {
    meshA = logicfixtures::readmesh(a.bytes());
    meshB = logicfixtures::readmesh(b.bytes());
    objA = logicfixtures::terrain(meshA.get(), D3DXMATRIX(), "a");
    objB = logicfixtures::terrain(meshB.get(), D3DXMATRIX(), "b");
    // b is entered first on purpose: the map orders by name, so a's triangles still reach the grid
    // before b's.
    objects = {{"b", objB.get()}, {"a", objA.get()}};
    return TSceneGrid(mn, mx, logicobjectsof(objects));
  }
  // The cells (row, col) that list the triangle.
  static std::vector<std::pair<int, int>> cellsof(const TSceneGrid& grid, const TLogicTriangle* t) {
    std::vector<std::pair<int, int>> found;
    for (int r = 0; r < grid.rows; ++r)
      for (int c = 0; c < grid.cols; ++c) {
        int n = 0;
        // Adds one for each match, so a triangle listed twice in a cell is noticed and not merely
        // found.
        for (const TLogicTriangle* listed : *grid.cellat(r, c)) n += listed == t;
        EXPECT_LE(n, 1) << "listed twice in cell " << r << ", " << c;
        if (n) found.push_back({r, c});
      }
    return found;
  }
};

typedef std::vector<std::pair<int, int>> cells;

TEST_F(GridFixture, TrianglesLandInOneTwoOrFourCells) {
  logicfixtures::addtriangle(a, {6, 0, 6}, {7, 0, 6}, {6, 0, 7}, 1);      // inside cell (1, 1)
  logicfixtures::addtriangle(a, {9, 0, 16}, {11, 0, 16}, {10, 0, 18}, 1);  // over the line x = 10
  logicfixtures::addtriangle(a, {8, 0, 8}, {12, 0, 8}, {10, 0, 12}, 1);    // over the corner (10, 10)
  logicfixtures::addtriangle(a, {1, 0, 4}, {4, 0, 4}, {1, 0, 6}, 1);       // over the line z = 5
  TSceneGrid grid = build();
  const std::vector<TLogicTriangle*>& t = objA->triangles;
  // x picks the column and z the row: the second triangle spans x 9 to 11 and z 16 to 18, which
  // gives row 3 with columns 1 and 2.
  EXPECT_EQ(cellsof(grid, t[0]), (cells{{1, 1}}));
  EXPECT_EQ(cellsof(grid, t[1]), (cells{{3, 1}, {3, 2}}));
  EXPECT_EQ(cellsof(grid, t[2]), (cells{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_EQ(cellsof(grid, t[3]), (cells{{0, 0}, {1, 0}}));
  EXPECT_TRUE(grid.contains(t[2], 2, 2));
  EXPECT_FALSE(grid.contains(t[2], 3, 3));
  EXPECT_EQ(grid.cellofpoint(6.5f, 6.2f), grid.cellat(1, 1));
}

TEST_F(GridFixture, CellsListTrianglesInObjectNameOrder) {
  logicfixtures::addtriangle(b, {6, 0, 6}, {7, 0, 6}, {6, 0, 7}, 1);
  logicfixtures::addtriangle(a, {8, 0, 8}, {12, 0, 8}, {10, 0, 12}, 1);
  TSceneGrid grid = build();
  const std::vector<TLogicTriangle*>& cell = *grid.cellat(1, 1);
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0], objA->triangles[0]);
  EXPECT_EQ(cell[1], objB->triangles[0]);
}

TEST_F(GridFixture, TrianglesOverOrOutsideTheBorderWriteOnlyCellsInsideIt) {
  logicfixtures::addtriangle(a, {18, 0, 18}, {22, 0, 18}, {18, 0, 22}, 1);    // over the far corner
  logicfixtures::addtriangle(a, {100, 0, 100}, {101, 0, 100}, {100, 0, 101}, 1);  // far outside
  logicfixtures::addtriangle(a, {-30, 0, -30}, {50, 0, -29}, {10, 0, 60}, 1);     // around the whole grid
  logicfixtures::addtriangle(a, {-3, 0, 2}, {-1, 0, 2}, {-2, 0, 3}, 1);           // just left of it
  TSceneGrid grid = build();
  const std::vector<TLogicTriangle*>& t = objA->triangles;
  // It reaches x 22 and z 22, but rows and columns end at 3.
  EXPECT_EQ(cellsof(grid, t[0]), (cells{{3, 3}}));
  EXPECT_TRUE(cellsof(grid, t[1]).empty());
  EXPECT_TRUE(cellsof(grid, t[3]).empty());
  EXPECT_EQ(grid.cellat(4, 0), nullptr);
  EXPECT_EQ(grid.cellofpoint(-0.1f, 3), nullptr);
}

TEST_F(GridFixture, ASceneWithoutASizeHasNoCellsAndTakesNoTriangle) {
  logicfixtures::addtriangle(a, {6, 0, 6}, {7, 0, 6}, {6, 0, 7}, 1);
  // No size, a size that is not a number, and one of 2e29 columns, far more than an int32_t can
  // count.
  for (D3DXVECTOR3 mx : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(std::nanf(""), 0, 20), D3DXVECTOR3(1e30f, 0, 20)}) {
    TSceneGrid grid = build({0, 0, 0}, mx);
    EXPECT_EQ(grid.cols * grid.rows, 0);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(grid.cellofpoint(6, 6), nullptr);
  }
}

}  // namespace
