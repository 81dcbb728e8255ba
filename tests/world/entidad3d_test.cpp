#include <gtest/gtest.h>

#include <cmath>

#include "scripting/console.h"
#include "world/entidad3d.h"
#include "world/physicsconversions.h"

namespace {

constexpr float pi = 3.1415927f;
constexpr float eps = 1e-5f;

#define EXPECT_VEC_NEAR(v, ex, ey, ez)   \
  do {                                   \
    EXPECT_NEAR((v).x, (ex), eps) << #v; \
    EXPECT_NEAR((v).y, (ey), eps) << #v; \
    EXPECT_NEAR((v).z, (ez), eps) << #v; \
  } while (0)

CEntidad3D placed(const D3DXVECTOR3& position, float yaw) {
  CEntidad3D e;
  e.moveandsetyaw(position, yaw);
  return e;
}

// Every row of the world matrix agrees with the axes and the position, and the
// orientation is the world without its translation.
void expectconsistent(const CEntidad3D& e) {
  EXPECT_VEC_NEAR(e.right, e.world._11, e.world._12, e.world._13);
  EXPECT_VEC_NEAR(e.up, e.world._21, e.world._22, e.world._23);
  EXPECT_VEC_NEAR(e.front, e.world._31, e.world._32, e.world._33);
  EXPECT_VEC_NEAR(e.position, e.world._41, e.world._42, e.world._43);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(e.orientation.m[r][c], e.world.m[r][c]);
  EXPECT_EQ(e.orientation._41, 0);
  EXPECT_EQ(e.orientation._42, 0);
  EXPECT_EQ(e.orientation._43, 0);
}

}  // namespace

TEST(CEntidad3D, NewEntityFacesPlusZ) {
  CEntidad3D e;
  EXPECT_VEC_NEAR(e.front, 0, 0, 1);
  EXPECT_VEC_NEAR(e.right, 1, 0, 0);
  EXPECT_VEC_NEAR(e.up, 0, 1, 0);
  EXPECT_EQ(e.yaw, 0);
  EXPECT_TRUE(e.visible);
  EXPECT_FALSE(e.glowon);
  EXPECT_FLOAT_EQ(e.glowlevel, 0.7f);
  EXPECT_FLOAT_EQ(e.glowjitter, 0.01f);
  EXPECT_TRUE(D3DXQuaternionIsIdentity(&e.basequat));
  EXPECT_TRUE(D3DXMatrixIsIdentity(&e.world));
  // Moving it without a turn keeps that facing.
  e.moveandturn(D3DXVECTOR3(1, 2, 3), 0);
  EXPECT_VEC_NEAR(e.front, 0, 0, 1);
  EXPECT_EQ(e.yaw, 0);
  expectconsistent(e);
}

TEST(CEntidad3D, TurnsAddUpOnTheStoredOrientation) {
  CEntidad3D e;
  e.moveandturn(D3DXVECTOR3(0, 0, 0), pi / 2);
  EXPECT_VEC_NEAR(e.front, 1, 0, 0);  // positive yaw turns towards +x
  EXPECT_NEAR(e.yaw, pi / 2, eps);
  e.moveandturn(D3DXVECTOR3(4, 0, 0), pi / 2);
  EXPECT_VEC_NEAR(e.front, 0, 0, -1);
  EXPECT_NEAR(std::fabs(e.yaw), pi, eps);
  EXPECT_VEC_NEAR(e.position, 4, 0, 0);
  expectconsistent(e);

  // Turning by 0.5 three times is a turn of 1.5.
  CEntidad3D f;
  for (int i = 0; i < 3; ++i) f.moveandturn(f.position, 0.5f);
  EXPECT_NEAR(f.yaw, 1.5f, eps);
  EXPECT_VEC_NEAR(f.front, std::sin(1.5f), 0, std::cos(1.5f));
}

TEST(CEntidad3D, SetYawIsAbsoluteAndWrapped) {
  struct Case {
    float angle;
    float yaw;
  };
  const Case cases[] = {{3 * pi, pi}, {pi, pi}, {-pi / 2, -pi / 2}, {7.0f, 0.7168145f}, {0, 0}};
  for (const Case& c : cases) {
    CEntidad3D e;
    e.moveandturn(e.position, 1.0f);  // an earlier turn that the absolute yaw discards
    e.moveandsetyaw(D3DXVECTOR3(1, 0, 1), c.angle);
    EXPECT_NEAR(e.yaw, c.yaw, eps) << c.angle;
    EXPECT_VEC_NEAR(e.front, std::sin(c.yaw), 0, std::cos(c.yaw));
    expectconsistent(e);
  }
}

TEST(CEntidad3D, RotateAroundAQuarterTurnIsPinned) {
  const D3DXVECTOR3 c(10, 2, -5);
  struct Case {
    float angle;
    D3DXVECTOR3 axis;
    D3DXVECTOR3 start;  // offset from c, facing +z
    D3DXVECTOR3 end;    // offset from c
    D3DXVECTOR3 front, up;
  };
  const Case cases[] = {
      // About y: +z turns toward +x, so +x goes to -z.
      {pi / 2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {pi / 2, {0, 5, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // the axis is normalised
      {-pi / 2, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {pi, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      // About x: +y turns toward +z, +z toward -y.
      {pi / 2, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    CEntidad3D e;
    e.moveandturn(c + k.start, 0);
    e.rotatearound(k.angle, c, k.axis);
    EXPECT_VEC_NEAR(e.position - c, k.end.x, k.end.y, k.end.z);
    EXPECT_VEC_NEAR(e.front, k.front.x, k.front.y, k.front.z);
    EXPECT_VEC_NEAR(e.up, k.up.x, k.up.y, k.up.z);
    expectconsistent(e);
  }
}

TEST(CEntidad3D, SetFromMatrixTakesEverything) {
  D3DXMATRIX turn, move;
  D3DXMatrixRotationY(&turn, -pi / 2);
  D3DXMatrixTranslation(&move, 3, 4, 5);
  CEntidad3D e;
  e.setfrommatrix(turn * move);
  EXPECT_VEC_NEAR(e.position, 3, 4, 5);
  EXPECT_VEC_NEAR(e.front, -1, 0, 0);
  EXPECT_NEAR(e.yaw, -pi / 2, eps);
  expectconsistent(e);
  // A later turn starts from the taken orientation.
  e.moveandturn(e.position, pi / 2);
  EXPECT_VEC_NEAR(e.front, 0, 0, 1);
}

TEST(CEntidad3D, DirectionQueries) {
  struct Case {
    D3DXVECTOR3 position;
    float yaw;
    D3DXVECTOR3 point;
    bool infront, behind, onright;
    float angle;
  };
  const Case cases[] = {
      // At the origin facing +z: right is +x.
      {{0, 0, 0}, 0, {0, 0, 5}, true, false, false, 0},
      {{0, 0, 0}, 0, {0, 0, -5}, false, true, false, pi},
      {{0, 0, 0}, 0, {2, 0, 0}, false, false, true, pi / 2},
      {{0, 0, 0}, 0, {-2, 0, 0}, false, false, false, -pi / 2},
      {{0, 0, 0}, 0, {1, 7, 1}, true, false, true, pi / 4},  // height does not count
      // Its own position is neither in front nor behind nor to the right.
      {{0, 0, 0}, 0, {0, 0, 0}, false, false, false, 0},
      // At (1, 0, 1) facing +x: right is -z.
      {{1, 0, 1}, pi / 2, {5, 0, 1}, true, false, false, 0},
      {{1, 0, 1}, pi / 2, {0.5f, 0, -3}, false, true, true, 1.695151f},
      {{1, 0, 1}, pi / 2, {0, 0, 2}, false, true, false, -3 * pi / 4},
      // At (-3, 1, 2) facing -z: right is -x. (Points exactly abeam of a
      // turned entity sit on the strict limit, where rounding decides.)
      {{-3, 1, 2}, pi, {-5, 1, 2.5f}, false, true, true, 1.815775f},
      {{-3, 1, 2}, pi, {-2.5f, 1, 10}, false, true, false, -3.079174f},
      {{-3, 1, 2}, pi, {-4, 1, -6}, true, false, true, 0.124355f},
  };
  for (const Case& c : cases) {
    CEntidad3D e = placed(c.position, c.yaw);
    SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " point " << c.point.x << "," << c.point.y
                                      << "," << c.point.z);
    EXPECT_EQ(e.isinfront(c.point), c.infront);
    EXPECT_EQ(e.isbehind(c.point), c.behind);
    EXPECT_EQ(e.isonright(c.point), c.onright);
    float a = e.angleto(c.point);
    // pi and -pi are the same direction.
    if (std::fabs(c.angle) == pi) EXPECT_NEAR(std::fabs(a), pi, 1e-4f);
    else EXPECT_NEAR(a, c.angle, 1e-4f);
  }
}

TEST(CEntidad3D, DistanceConeAndAngleLimits) {
  CEntidad3D e = placed(D3DXVECTOR3(1, 0, 1), 0);  // facing +z
  const D3DXVECTOR3 ahead(1, 0, 6), side(4, 0, 5);  // 5 ahead; (3, 4) off: 5 away
  struct Case {
    const char* what;
    bool result, expected;
  };
  const Case cases[] = {
      {"near at exactly the distance", e.isnear(side, 5), true},
      {"near just short of it", e.isnear(side, 4.999f), false},
      {"cone: ahead within range", e.isinviewcone(ahead, 0.5f, 10), true},
      {"cone: range equal to the distance", e.isinviewcone(ahead, 0.5f, 5), true},
      {"cone: beyond range", e.isinviewcone(ahead, 0.5f, 4.9f), false},
      // A zero-width cone: straight ahead lies exactly on its border.
      {"cone: on the border angle", e.isinviewcone(ahead, 0, 10), false},
      // side is atan(3/4) = 36.87 degrees off the front.
      {"cone: 80 degrees holds 36.87", e.isinviewcone(side, 80 * pi / 180, 10), true},
      {"cone: 70 degrees misses 36.87", e.isinviewcone(side, 70 * pi / 180, 10), false},
      {"cone: behind, nearly a full turn", e.isinviewcone(D3DXVECTOR3(1, 0, -4), 6.28f, 10), false},
      {"within angle: a quarter turn at a quarter turn", e.iswithinangle(D3DXVECTOR3(9, 0, 1), pi / 2), true},
      {"within angle: just less", e.iswithinangle(D3DXVECTOR3(9, 0, 1), pi / 2 - 1e-4f), false},
      {"within angle: left side counts the same", e.iswithinangle(D3DXVECTOR3(-9, 0, 1), pi / 2), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(CEntidad3D, ScriptMoveAndRotateReportAndLeaveTheRest) {
  CConsole& console = CConsole::getinstance();
  console.open = true;
  console.lines.clear();
  CEntidad3D e = placed(D3DXVECTOR3(1, 1, 1), pi / 2);
  e.move(1, 2, 3);
  EXPECT_VEC_NEAR(e.getpos(), 2, 3, 4);
  EXPECT_NEAR(e.yaw, pi / 2, eps);  // moving does not turn
  e.rotate(0.25f);
  EXPECT_NEAR(e.yaw, pi / 2 + 0.25f, eps);  // a turn relative to the facing
  ASSERT_EQ(console.lines.size(), 2u);
  EXPECT_EQ(console.lines[0].text, "<OK> Object moved!");
  EXPECT_EQ(console.lines[1].text, "<OK> Object rotated!");
  EXPECT_EQ(console.lines[0].g, 255);
  EXPECT_EQ(console.lines[0].r, 0);
  console.open = false;
  console.lines.clear();
}

TEST(PhysicsConversions, MatrixAndTransformAgreeOnPoints) {
  btTransform t(btQuaternion(btVector3(0.3f, 1, -0.2f).normalized(), 0.9f), btVector3(4, -2, 7));
  D3DXMATRIX m;
  matrixfromtransform(m, t);
  EXPECT_EQ(m._14, 0);
  EXPECT_EQ(m._24, 0);
  EXPECT_EQ(m._34, 0);
  EXPECT_EQ(m._44, 1);
  const D3DXVECTOR3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 3, 5}};
  for (const D3DXVECTOR3& p : points) {
    btVector3 bp;
    vectortophysics(bp, p);
    EXPECT_EQ(bp.w(), 0);
    D3DXVECTOR3 expected, got;
    vectorfromphysics(expected, t * bp);
    D3DXVec3TransformCoord(&got, &p, &m);
    EXPECT_VEC_NEAR(got, expected.x, expected.y, expected.z);
  }
  // Back again.
  btTransform back;
  transformfrommatrix(back, m);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.getBasis()[r][c], t.getBasis()[r][c], eps);
  EXPECT_NEAR((back.getOrigin() - t.getOrigin()).length(), 0, eps);
}

TEST(PhysicsConversions, BasisFromColumnsAndAnEntityPose) {
  btMatrix3x3 basis;
  basisfromcolumns(basis, D3DXVECTOR4(1, 2, 3, 9), D3DXVECTOR4(4, 5, 6, 9), D3DXVECTOR4(7, 8, 0, 9));
  const float expected[3][3] = {{1, 4, 7}, {2, 5, 8}, {3, 6, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(basis[r][c], expected[r][c]);

  // An entity's pose given to a body and taken back is the same pose.
  CEntidad3D e = placed(D3DXVECTOR3(3, 1, -2), 0.8f);
  btTransform t;
  transformfrommatrix(t, e.world);
  D3DXMATRIX m;
  matrixfromtransform(m, t);
  CEntidad3D f;
  f.setfrommatrix(m);
  EXPECT_VEC_NEAR(f.position, 3, 1, -2);
  EXPECT_NEAR(f.yaw, 0.8f, eps);
}
