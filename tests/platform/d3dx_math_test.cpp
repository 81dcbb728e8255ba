/*
 * Checks the D3DX math functions against values worked out by hand and against one another, for
 * example quaternions against the matrices of the same rotation. Vectors are rows multiplied from
 * the left, so in a product the first matrix acts first; most expected values depend on that
 * order. The helpers compare element by element within a tolerance, while exact comparison is kept
 * for results that involve no rounding or must be left untouched. Several tests also pass one
 * object as both input and output, because callers may do so.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx_math.h"

namespace {

// An absolute tolerance, suited to the small values used here; it does not scale with the size of
// the numbers.
const float kTol = 1e-5f;

// Failures name the element counting from 1, like the matrix members: r = 0, c = 3 prints as _14.
void expectmatrixnear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tol = kTol) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tol) << "element _" << r + 1 << c + 1;
}

void expectvectornear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Treats v as (x, y, z, 1) and divides by the resulting w, so projection tests see coordinates
// after the perspective divide.
D3DXVECTOR3 transformcoord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  D3DXVec3TransformCoord(&r, &v, &m);
  return r;
}

// A rotation, a non-uniform scale and a translation: nothing in it is special.
D3DXMATRIX generalmatrix() {
  D3DXMATRIX s, r, t;
  D3DXVECTOR3 axis(1, 2, 3);
  D3DXMatrixScaling(&s, 2, 0.5f, 3);
  D3DXMatrixRotationAxis(&r, &axis, 0.7f);
  D3DXMatrixTranslation(&t, 4, -5, 6);
  // A row vector meets the scale first, then the rotation, then the translation.
  D3DXMATRIX m = s * r * t;
  // With a fourth column other than (0, 0, 0, 1), an inverse or product that assumed an affine
  // matrix would give wrong results.
  m._14 = 0.1f;  // and a projective column
  return m;
}

}  // namespace

TEST(D3DXMathViews, LookAtRHLooksDownMinusZ) {
  // From (2,0,0) toward +x with y up: back axis -x, right axis +z.
  D3DXVECTOR3 eye(2, 0, 0), at(3, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  // The function returns its out pointer, which lets calls be nested.
  ASSERT_EQ(D3DXMatrixLookAtRH(&view, &eye, &at, &up), &view);
  // The columns hold the right, up and back axes, and the last row is minus the eye's dot product
  // with each: for back, -((2,0,0) . (-1,0,0)) = 2.
  expectmatrixnear(view, D3DXMATRIX(0, 0, -1, 0,
                                    0, 1, 0, 0,
                                    1, 0, 0, 0,
                                    0, 0, 2, 1));
  // The target lies one unit ahead of the eye, which in a right-handed view is z = -1.
  expectvectornear(transformcoord(at, view), D3DXVECTOR3(0, 0, -1));
  expectvectornear(transformcoord(D3DXVECTOR3(2, 0, 1), view), D3DXVECTOR3(1, 0, 0));
}

TEST(D3DXMathViews, LookAtLHLooksDownPlusZ) {
  D3DXVECTOR3 eye(2, 0, 0), at(3, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  expectvectornear(transformcoord(at, view), D3DXVECTOR3(0, 0, 1));
  // Left-handed: with +x ahead and y up, +z lies to the left, so it maps to -x.
  expectvectornear(transformcoord(D3DXVECTOR3(2, 0, 1), view), D3DXVECTOR3(-1, 0, 0));
}

TEST(D3DXMathViews, PerspectiveFovRHMapsNearAndFarToZeroAndOne) {
  // fov 90 degrees: y scale 1; aspect 2: x scale 0.5; zf / (zn - zf) = -1.01.
  D3DXMATRIX proj;
  // Element _43 is zn * zf / (zn - zf) = 101 / -100 = -1.01, equal to _33 only because zn is 1.
  D3DXMatrixPerspectiveFovRH(&proj, D3DX_PI / 2, 2.0f, 1.0f, 101.0f);
  expectmatrixnear(proj, D3DXMATRIX(0.5f, 0, 0, 0,
                                    0, 1, 0, 0,
                                    0, 0, -1.01f, -1,
                                    0, 0, -1.01f, 0));
  expectvectornear(transformcoord(D3DXVECTOR3(1, 1, -1), proj), D3DXVECTOR3(0.5f, 1, 0));
  // Before the divide z is 101 * 1.01 - 1.01 = 101 and w is 101, so the depth is 1.
  expectvectornear(transformcoord(D3DXVECTOR3(0, 0, -101), proj), D3DXVECTOR3(0, 0, 1));
}

TEST(D3DXMathViews, PerspectiveFovLHMapsNearAndFarToZeroAndOne) {
  D3DXMATRIX proj;
  // The left-handed form looks along +z, so w is +z and both test points have positive z.
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 1.0f, 101.0f);
  expectvectornear(transformcoord(D3DXVECTOR3(1, -1, 1), proj), D3DXVECTOR3(1, -1, 0));
  expectvectornear(transformcoord(D3DXVECTOR3(0, 0, 101), proj), D3DXVECTOR3(0, 0, 1));
}

TEST(D3DXMathViews, OrthoOfTheScreenQuadPutsTheOriginTopLeft) {
  // left 0, right 1, bottom 1, top 0, near -1, far 1.
  D3DXMATRIX proj;
  // Giving bottom as 1 and top as 0 flips y: _22 = 2 / (0 - 1) = -2 and _42 = 1, so y = 0 lands at
  // +1, the top. Depth uses 1 / (zn - zf) = -0.5 and zn / (zn - zf) = 0.5.
  D3DXMatrixOrthoOffCenterRH(&proj, 0, 1, 1, 0, -1, 1);
  expectmatrixnear(proj, D3DXMATRIX(2, 0, 0, 0,
                                    0, -2, 0, 0,
                                    0, 0, -0.5f, 0,
                                    -1, 1, 0.5f, 1));
  expectvectornear(transformcoord(D3DXVECTOR3(0, 0, 0), proj), D3DXVECTOR3(-1, 1, 0.5f));
  expectvectornear(transformcoord(D3DXVECTOR3(1, 1, 0), proj), D3DXVECTOR3(1, -1, 0.5f));
  // Right-handed: near -1 and far 1 are distances along -z, so z = 1 is depth 0.
  expectvectornear(transformcoord(D3DXVECTOR3(0.5f, 0.25f, 1), proj), D3DXVECTOR3(0, 0.5f, 0));
  // z = -1 gives -1 * -0.5 + 0.5 = 1, the far end of the depth range.
  expectvectornear(transformcoord(D3DXVECTOR3(0.5f, 0.25f, -1), proj), D3DXVECTOR3(0, 0.5f, 1));
}

TEST(D3DXMathViews, OrthoRHIsCentred) {
  D3DXMATRIX proj;
  // Width 4 and height 2 give scales 2/4 and 2/2; depth is 1 / (0 - 10) = -0.1 with no offset,
  // because near is 0.
  D3DXMatrixOrthoRH(&proj, 4, 2, 0, 10);
  expectmatrixnear(proj, D3DXMATRIX(0.5f, 0, 0, 0,
                                    0, 1, 0, 0,
                                    0, 0, -0.1f, 0,
                                    0, 0, 0, 1));
}

TEST(D3DXMathMatrices, RotationsTurnTheAxesCounterClockwise) {
  // The matrix must carry from onto to; one axis per quarter turn is enough to tell the direction
  // of rotation.
  struct Case {
    const char* name;
    D3DXMATRIX matrix;
    D3DXVECTOR3 from, to;
  };
  D3DXMATRIX rx, ry, rz, ypr;
  D3DXMatrixRotationX(&rx, D3DX_PI / 2);
  D3DXMatrixRotationY(&ry, D3DX_PI / 2);
  D3DXMatrixRotationZ(&rz, D3DX_PI / 2);
  // Pitch first (y to z), then yaw (z to x).
  D3DXMatrixRotationYawPitchRoll(&ypr, D3DX_PI / 2, D3DX_PI / 2, 0);
  // In the last row pitch takes (0,1,0) to (0,0,1) and yaw takes that to (1,0,0); yaw first would
  // leave the y axis in place and end at (0,0,1).
  const Case cases[] = {
      {"x", rx, {0, 1, 0}, {0, 0, 1}},
      {"y", ry, {1, 0, 0}, {0, 0, -1}},
      {"z", rz, {1, 0, 0}, {0, 1, 0}},
      {"yaw pitch roll", ypr, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectvectornear(transformcoord(c.from, c.matrix), c.to);
  }
}

TEST(D3DXMathMatrices, RotationAxisAgreesWithTheAxisRotations) {
  // The second axis has length 5 on purpose, to show that length does not affect the rotation.
  D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 5, 0}, {0, 0, 1}};
  D3DXMATRIX expected[3];
  D3DXMatrixRotationX(&expected[0], 0.3f);
  D3DXMatrixRotationY(&expected[1], 0.3f);
  D3DXMatrixRotationZ(&expected[2], 0.3f);
  for (int i = 0; i < 3; ++i) {
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axes[i], 0.3f);  // the axis is normalised first
    expectmatrixnear(m, expected[i]);
  }
}

TEST(D3DXMathMatrices, MultiplyIsFirstTransformThenSecond) {
  D3DXMATRIX s, t, st, ts;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXMatrixMultiply(&st, &s, &t);
  D3DXMatrixMultiply(&ts, &t, &s);
  // Scale then move: (2,3,4) + (1,2,3) = (3,5,7). The other order moves to (2,3,4) first and then
  // scales to (4,9,16).
  expectvectornear(transformcoord(D3DXVECTOR3(1, 1, 1), st), D3DXVECTOR3(3, 5, 7));
  expectvectornear(transformcoord(D3DXVECTOR3(1, 1, 1), ts), D3DXVECTOR3(4, 9, 16));
  expectmatrixnear(s * t, st);

  // The out matrix may be one of the inputs.
  D3DXMATRIX a = generalmatrix(), b;
  D3DXMatrixRotationY(&b, 1.1f);
  // Taken before either input is overwritten, so it can serve as the reference for both in-place
  // calls.
  D3DXMATRIX product = a * b;
  D3DXMatrixMultiply(&a, &a, &b);
  expectmatrixnear(a, product);
  // a now holds the product, so the same general matrix is built again; b still is the plain
  // rotation and can be overwritten as the second input.
  D3DXMATRIX c = generalmatrix();
  D3DXMatrixMultiply(&b, &c, &b);
  expectmatrixnear(b, product);
}

TEST(D3DXMathMatrices, InverseTimesMatrixIsIdentity) {
  D3DXMATRIX m = generalmatrix(), inv;
  float det = 0;
  ASSERT_EQ(D3DXMatrixInverse(&inv, &det, &m), &inv);
  // A looser tolerance than kTol, as the two determinants may round differently.
  EXPECT_NEAR(det, D3DXMatrixDeterminant(&m), 1e-4f);
  // A default-constructed D3DXMATRIX serves as the identity here. Both orders are checked.
  expectmatrixnear(inv * m, D3DXMATRIX(), 1e-5f);
  expectmatrixnear(m * inv, D3DXMATRIX(), 1e-5f);

  // Hand values: a translation inverts to its negative; scaling (2, 3, 4) has determinant 24.
  D3DXMATRIX t, tinv;
  D3DXMatrixTranslation(&t, 1, -2, 3);
  D3DXMatrixTranslation(&tinv, -1, 2, -3);
  // The determinant pointer may be null, and the result may replace the input.
  D3DXMatrixInverse(&t, nullptr, &t);
  expectmatrixnear(t, tinv);
  D3DXMATRIX s;
  D3DXMatrixScaling(&s, 2, 3, 4);
  D3DXMatrixInverse(&s, &det, &s);
  EXPECT_FLOAT_EQ(det, 24.0f);
  EXPECT_FLOAT_EQ(s._11, 0.5f);
  EXPECT_FLOAT_EQ(s._33, 0.25f);
}

TEST(D3DXMathMatrices, SingularInverseReturnsNullAndKeepsOut) {
  D3DXMATRIX flat, out;
  // A zero scale on y makes the determinant 0, so no inverse exists.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixTranslation(&out, 7, 8, 9);
  const D3DXMATRIX before = out;
  // Starts at a value other than 0 to prove that the determinant is written even when the
  // inversion fails.
  float det = 5;
  EXPECT_EQ(D3DXMatrixInverse(&out, &det, &flat), nullptr);
  EXPECT_EQ(det, 0.0f);
  // Exact comparison: on failure the out matrix must not be touched at all.
  EXPECT_EQ(out, before);
}

TEST(D3DXMathMatrices, TransposeSwapsRowsAndColumns) {
  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16), t;
  D3DXMatrixTranspose(&t, &m);
  EXPECT_EQ(t, D3DXMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
  // In place, an element must be saved before its mirror image overwrites it, or half of the
  // matrix would be lost.
  D3DXMatrixTranspose(&m, &m);
  EXPECT_EQ(m, t);
}

TEST(D3DXMathQuaternions, AgreeWithAxisRotations) {
  struct Case {
    D3DXVECTOR3 axis;
    float angle;
  };
  // Covers axes that are not unit length, a negative angle and a half turn. At D3DX_PI the
  // quaternion's w is about 0 and the matrix trace about -1, so a conversion back that divides by
  // w alone would break down.
  const Case cases[] = {
      {{0, 1, 0}, 0.5f}, {{1, 2, 3}, 1.2f}, {{-1, 0, 1}, 3.0f}, {{0, 0, 1}, -2.5f}, {{1, 1, 0}, D3DX_PI}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &c.axis, c.angle);
    EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kTol);
    D3DXMATRIX fromq, fromaxis;
    D3DXMatrixRotationQuaternion(&fromq, &q);
    D3DXMatrixRotationAxis(&fromaxis, &c.axis, c.angle);
    expectmatrixnear(fromq, fromaxis);

    // And back: the matrix gives the same rotation (q or -q).
    D3DXQUATERNION back;
    D3DXQuaternionRotationMatrix(&back, &fromaxis);
    // Two unit quaternions describe the same rotation exactly when their dot product is 1 or -1,
    // hence the fabs.
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, 1e-5f);
  }
}

TEST(D3DXMathQuaternions, MultiplyFollowsTheMatrixOrder) {
  D3DXVECTOR3 a1(1, 0, 0), a2(0, 1, 1);
  D3DXQUATERNION q1, q2, q12;
  D3DXQuaternionRotationAxis(&q1, &a1, 0.8f);
  D3DXQuaternionRotationAxis(&q2, &a2, -1.3f);
  // The product applies q1 first and then q2, like m1 * m2; this is the reverse of the usual
  // mathematical quaternion product.
  D3DXQuaternionMultiply(&q12, &q1, &q2);
  D3DXMATRIX m1, m2, m12;
  D3DXMatrixRotationQuaternion(&m1, &q1);
  D3DXMatrixRotationQuaternion(&m2, &q2);
  D3DXMatrixRotationQuaternion(&m12, &q12);
  expectmatrixnear(m12, m1 * m2);
  D3DXQUATERNION op = q1 * q2;
  // No fabs here: the operator must match the function in sign as well.
  EXPECT_NEAR(D3DXQuaternionDot(&op, &q12), 1.0f, kTol);

  // Rotating a vector: conjugate(q) * (v, 0) * q in this order turns v as the matrix does.
  D3DXQUATERNION conj, v(1, 2, 3, 0);
  D3DXQuaternionConjugate(&conj, &q2);
  D3DXQUATERNION turned = conj * v * q2;
  expectvectornear(D3DXVECTOR3(turned.x, turned.y, turned.z), transformcoord(D3DXVECTOR3(1, 2, 3), m2));
}

TEST(D3DXMathQuaternions, YawPitchRollAgreesWithTheMatrix) {
  D3DXQUATERNION q;
  // Three different angles of mixed sign, so that swapped arguments or a wrong order of turns
  // cannot pass unnoticed.
  D3DXQuaternionRotationYawPitchRoll(&q, 0.4f, -0.9f, 2.1f);
  D3DXMATRIX fromq, expected;
  D3DXMatrixRotationQuaternion(&fromq, &q);
  D3DXMatrixRotationYawPitchRoll(&expected, 0.4f, -0.9f, 2.1f);
  expectmatrixnear(fromq, expected);
}

TEST(D3DXMathQuaternions, InverseUndoesAndNormalizeScales) {
  D3DXVECTOR3 axis(2, -1, 0.5f);
  D3DXQUATERNION q, inv, product;
  D3DXQuaternionRotationAxis(&q, &axis, 1.0f);
  q *= 3.0f;  // not unit: the inverse divides by the squared length
  D3DXQuaternionInverse(&inv, &q);
  // q has length 3, so its inverse has length 1/3. A bare conjugate would give w = 9 instead of 1.
  D3DXQuaternionMultiply(&product, &q, &inv);
  EXPECT_NEAR(product.x, 0, kTol);
  EXPECT_NEAR(product.y, 0, kTol);
  EXPECT_NEAR(product.z, 0, kTol);
  EXPECT_NEAR(product.w, 1, kTol);

  D3DXQuaternionNormalize(&q, &q);
  EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kTol);
  D3DXQUATERNION zero(0, 0, 0, 0);
  // A zero quaternion has no direction; it must stay zero and not turn into NaN, which would fail
  // the comparison.
  D3DXQuaternionNormalize(&zero, &zero);
  EXPECT_EQ(zero, D3DXQUATERNION(0, 0, 0, 0));
}

TEST(D3DXMathQuaternions, SlerpTakesTheShorterArc) {
  D3DXVECTOR3 z(0, 0, 1);
  D3DXQUATERNION id, quarter, eighth, half, neg;
  D3DXQuaternionIdentity(&id);
  D3DXQuaternionRotationAxis(&quarter, &z, D3DX_PI / 2);
  D3DXQuaternionRotationAxis(&eighth, &z, D3DX_PI / 4);
  D3DXQuaternionSlerp(&half, &id, &quarter, 0.5f);
  // Half of a 90 degree turn is the 45 degree one, with its sign kept as well.
  EXPECT_NEAR(D3DXQuaternionDot(&half, &eighth), 1.0f, kTol);

  neg = -quarter;  // the same rotation: still 45 degrees half-way, not 135
  D3DXQuaternionSlerp(&half, &id, &neg, 0.5f);
  // The result may come out as either of the two quaternions for 45 degrees, so the sign is
  // ignored.
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&half, &eighth)), 1.0f, kTol);

  D3DXQuaternionSlerp(&half, &id, &quarter, 1.0f);
  EXPECT_NEAR(D3DXQuaternionDot(&half, &quarter), 1.0f, kTol);
  D3DXQuaternionSlerp(&half, &quarter, &quarter, 0.3f);  // equal ends do not divide by zero
  EXPECT_NEAR(D3DXQuaternionDot(&half, &quarter), 1.0f, kTol);
}

TEST(D3DXMathVectors, TransformsDivideByWOnlyForCoordinates) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, 10, 20, 30);
  // Makes w = 2 for every point, so a divide that is missing or out of place changes the result.
  m._44 = 2;
  D3DXVECTOR3 v(2, 4, 6), r;
  D3DXVec3TransformCoord(&r, &v, &m);
  // (2,4,6) moves to (12,24,36), which is then divided by w = 2.
  expectvectornear(r, D3DXVECTOR3(6, 12, 18));
  D3DXVec3TransformNormal(&r, &v, &m);  // no translation, no divide
  expectvectornear(r, D3DXVECTOR3(2, 4, 6));
  D3DXVECTOR4 h;
  D3DXVec3Transform(&h, &v, &m);
  EXPECT_EQ(h, D3DXVECTOR4(12, 24, 36, 2));
  // The input w of 2 doubles the translation: 12 + 2 * 10 = 32, and w itself becomes 2 * 2 = 4.
  D3DXVec4Transform(&h, &h, &m);  // in place
  EXPECT_EQ(h, D3DXVECTOR4(32, 64, 96, 4));
}

TEST(D3DXMathVectors, NormalizeKeepsZeroAtZero) {
  D3DXVECTOR3 v(3, 0, 4), zero;
  D3DXVec3Normalize(&v, &v);
  expectvectornear(v, D3DXVECTOR3(0.6f, 0, 0.8f));
  // Dividing by a length of 0 would produce NaN, which never compares equal to 0; the
  // default-constructed vectors here are expected to be zero.
  D3DXVec3Normalize(&zero, &zero);
  EXPECT_EQ(zero, D3DXVECTOR3(0, 0, 0));
  D3DXVECTOR2 z2;
  D3DXVec2Normalize(&z2, &z2);
  EXPECT_EQ(z2, D3DXVECTOR2(0, 0));
  D3DXVECTOR4 z4;
  D3DXVec4Normalize(&z4, &z4);
  EXPECT_EQ(z4, D3DXVECTOR4(0, 0, 0, 0));
}

TEST(D3DXMathVectors, BasicsAndOperators) {
  D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6), r;
  EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), 32.0f);
  EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&a), 14.0f);
  EXPECT_FLOAT_EQ(D3DXVec3Length(&b), std::sqrt(77.0f));
  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXVec3Cross(&r, &x, &y);
  EXPECT_EQ(r, D3DXVECTOR3(0, 0, 1));
  // The second component needs the original first one, so all inputs must be read before a is
  // written.
  D3DXVec3Cross(&a, &a, &b);  // in place
  EXPECT_EQ(a, D3DXVECTOR3(-3, 6, -3));
  // The in-place cross product overwrote a, and the checks below need its first value again.
  a = D3DXVECTOR3(1, 2, 3);
  D3DXVec3Lerp(&r, &a, &b, 0.5f);
  EXPECT_EQ(r, D3DXVECTOR3(2.5f, 3.5f, 4.5f));
  // These functions return their out pointer, so the result can be read through the call itself.
  EXPECT_EQ(*D3DXVec3Subtract(&r, &b, &a), D3DXVECTOR3(3, 3, 3));
  EXPECT_EQ(*D3DXVec3Add(&r, &b, &a), D3DXVECTOR3(5, 7, 9));
  EXPECT_EQ(*D3DXVec3Scale(&r, &a, 2), D3DXVECTOR3(2, 4, 6));

  EXPECT_EQ(a + b, D3DXVECTOR3(5, 7, 9));
  EXPECT_EQ(b - a, D3DXVECTOR3(3, 3, 3));
  EXPECT_EQ(-a, D3DXVECTOR3(-1, -2, -3));
  EXPECT_EQ(2.0f * a, a * 2.0f);
  EXPECT_EQ(b / 2.0f, D3DXVECTOR3(2, 2.5f, 3));
  // Adding b and taking a away leaves b; times 2 and divided by 4 is b / 2 = (2, 2.5, 3), exact in
  // floating point.
  r = a;
  r += b;
  r -= a;
  r *= 2;
  r /= 4;
  EXPECT_EQ(r, D3DXVECTOR3(2, 2.5f, 3));
  EXPECT_NE(a, b);

  D3DXVECTOR2 p(3, 4), q(1, -1);
  EXPECT_FLOAT_EQ(D3DXVec2Length(&p), 5.0f);
  EXPECT_FLOAT_EQ(D3DXVec2Dot(&p, &q), -1.0f);
  D3DXVECTOR4 u(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(D3DXVec4LengthSq(&u), 30.0f);
  EXPECT_EQ(D3DXVECTOR4(a, 1), D3DXVECTOR4(1, 2, 3, 1));
}

TEST(D3DXMathPlanes, FromPointsNormalizeAndIntersect) {
  D3DXVECTOR3 o(0, 0, 2), px(1, 0, 2), py(0, 1, 2);
  D3DXPLANE p;
  // The fourth value is minus the normal's dot product with a point of the plane: -(1 * 2) = -2.
  D3DXPlaneFromPoints(&p, &o, &px, &py);  // normal (px - o) x (py - o) = +z
  EXPECT_EQ(p, D3DXPLANE(0, 0, 1, -2));
  D3DXVECTOR3 above(5, 5, 5), n(0, 0, 1);
  // A coordinate includes the plane's offset, 5 - 2 = 3, whereas the normal form below ignores it
  // and gives 5.
  EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&p, &above), 3.0f);
  EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(&p, &above), 5.0f);
  D3DXPLANE q;
  D3DXPlaneFromPointNormal(&q, &o, &n);
  EXPECT_EQ(q, p);

  // The normal (0,3,4) has length 5, and the offset is divided by it too: 10 / 5 = 2. Otherwise
  // the plane would move.
  D3DXPLANE unnormalised(0, 3, 4, 10);
  D3DXPlaneNormalize(&q, &unnormalised);
  EXPECT_FLOAT_EQ(q.b, 0.6f);
  EXPECT_FLOAT_EQ(q.c, 0.8f);
  EXPECT_FLOAT_EQ(q.d, 2.0f);
  // Without a normal there is no plane; all four values become 0, the offset included.
  D3DXPLANE flat(0, 0, 0, 1);
  D3DXPlaneNormalize(&flat, &flat);
  EXPECT_EQ(flat, D3DXPLANE(0, 0, 0, 0));

  // The line is infinite: points on one side still give the crossing.
  D3DXVECTOR3 a(1, 1, 3), b(1, 1, 4), hit(9, 9, 9);
  ASSERT_NE(D3DXPlaneIntersectLine(&hit, &p, &a, &b), nullptr);
  expectvectornear(hit, D3DXVECTOR3(1, 1, 2));
  // a and c both have z = 3, so this line runs parallel to the plane z = 2; the call returns null
  // and hit keeps its earlier value.
  D3DXVECTOR3 c(2, 1, 3), before = hit;
  EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &p, &a, &c), nullptr);
  EXPECT_EQ(hit, before);
}

TEST(D3DXMathPlanes, TransformByInverseTransposeMovesThePlane) {
  D3DXPLANE p(0, 1, 0, 0), moved;  // y = 0
  D3DXMATRIX t, inv;
  D3DXMatrixTranslation(&t, 0, 3, 0);
  D3DXMatrixInverse(&inv, nullptr, &t);
  // Planes transform by the inverse transpose. The inverse's -3 in _42 moves to _24, so the new
  // offset is 1 * -3 = -3.
  D3DXMatrixTranspose(&inv, &inv);
  D3DXPlaneTransform(&moved, &p, &inv);
  EXPECT_EQ(moved, D3DXPLANE(0, 1, 0, -3));  // y = 3
}

TEST(D3DXMathColours, ArgbRoundTripAndClamp) {
  // The packed order is alpha, red, green, blue from the highest byte, whereas the four-float
  // constructor takes red, green, blue, alpha.
  D3DXCOLOR c(0x80ff4000u);
  EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_EQ(static_cast<uint32_t>(c), 0x80ff4000u);
  // 2.0 clamps to 0xff and -1.0 to 0; 0.5 * 255 = 127.5 rounds up to 0x80, where truncation would
  // give 0x7f.
  EXPECT_EQ(static_cast<uint32_t>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xffff0080u);
}

TEST(D3DXMathConstants, DegreesAndRadians) {
  EXPECT_FLOAT_EQ(D3DXToRadian(180), D3DX_PI);
  EXPECT_FLOAT_EQ(D3DXToDegree(D3DX_PI / 2), 90.0f);
}
