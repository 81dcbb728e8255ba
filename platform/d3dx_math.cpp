// The graphics extension library's math on row vectors and row-major matrices.
// Every function builds its result in a local first, so out may alias an input.
#include "platform/d3dx_math.h"

#include <algorithm>
#include <cmath>

namespace {

// Multiplies a row vector by the matrix, so the fourth row holds the translation. Callers pass w =
// 1 for points, which move with it, and w = 0 for directions, which do not.
D3DXVECTOR4 rowtimes(float x, float y, float z, float w, const D3DXMATRIX& m) {
  return D3DXVECTOR4(x * m._11 + y * m._21 + z * m._31 + w * m._41,
                     x * m._12 + y * m._22 + z * m._32 + w * m._42,
                     x * m._13 + y * m._23 + z * m._33 + w * m._43,
                     x * m._14 + y * m._24 + z * m._34 + w * m._44);
}

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The order of the
// arguments to max matters: with 0.0f first, a NaN compares false and becomes 0 instead of
// reaching the cast.
uint32_t channelbyte(float f) {
  float clamped = std::min(1.0f, std::max(0.0f, f));
  return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
}

// The view matrix of a camera at eye with the given back (z) axis.
D3DXMATRIX* lookalong(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& back,
                      const D3DXVECTOR3& up) {
  // The axes become the columns of the rotation part, which takes world coordinates into camera
  // ones, and the last row moves eye to the origin. For eye (0, 0, 5), back (0, 0, 5) and up (0,
  // 1, 0) the axes are the world's own and the last row is (0, 0, -5), so the world origin lies at
  // z = -5.
  D3DXVECTOR3 z, x, y;
  D3DXVec3Normalize(&z, &back);
  D3DXVec3Cross(&x, &up, &z);
  // up need not be perpendicular to z, so this product may be shorter than 1. It must not be
  // parallel to z, or x has no direction. y needs no such step, as z and x are perpendicular unit
  // vectors.
  D3DXVec3Normalize(&x, &x);
  D3DXVec3Cross(&y, &z, &x);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0,
                    x.y, y.y, z.y, 0,
                    x.z, y.z, z.z, 0,
                    -D3DXVec3Dot(&x, &eye), -D3DXVec3Dot(&y, &eye), -D3DXVec3Dot(&z, &eye), 1);
  return out;
}

}  // namespace

// --- operators that need more than one line ---

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
  // this is output and left factor at once, which works because the product is complete before it
  // is assigned.
  D3DXQuaternionMultiply(this, this, &q);
  return *this;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
  D3DXQUATERNION r;
  D3DXQuaternionMultiply(&r, this, &q);
  return r;
}

D3DXCOLOR::operator uint32_t() const {
  // Packs as 0xAARRGGBB, the layout of D3DCOLOR: red 1, green 0.5, blue 0 and alpha 1 give
  // 0xFFFF8000.
  return (channelbyte(a) << 24) | (channelbyte(r) << 16) | (channelbyte(g) << 8) | channelbyte(b);
}

D3DXMATRIX::D3DXMATRIX(const float* f) {
  // Takes 16 floats row by row: f[6] goes to m[1][2].
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& o) {
  D3DXMatrixMultiply(this, this, &o);
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& o) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] += o.m[r][c];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& o) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] -= o.m[r][c];
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] *= s;
  return *this;
}

D3DXMATRIX& D3DXMATRIX::operator/=(float s) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] /= s;
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator-() const { return *this * -1.0f; }

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &o);
  return r;
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& o) const {
  D3DXMATRIX r = *this;
  return r += o;
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& o) const {
  D3DXMATRIX r = *this;
  return r -= o;
}

D3DXMATRIX D3DXMATRIX::operator*(float s) const {
  D3DXMATRIX r = *this;
  return r *= s;
}

D3DXMATRIX D3DXMATRIX::operator/(float s) const {
  D3DXMATRIX r = *this;
  return r /= s;
}

// Exact comparison without a tolerance: a matrix that went through rounding rarely equals its
// source, and one that holds a NaN does not equal even itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& o) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != o.m[r][c]) return false;
  return true;
}

// --- 2-vectors ---

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(D3DXVec2LengthSq(v)); }
float D3DXVec2LengthSq(const D3DXVECTOR2* v) { return v->x * v->x + v->y * v->y; }
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s) {
  *out = *v * s;
  return out;
}

// t is not clamped: 0 gives a, 1 gives b up to rounding, and 2 goes as far again beyond b. The
// 3-vector, 4-vector and colour versions work alike.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float t) {
  *out = *a + (*b - *a) * t;
  return out;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  // (3, 4) has length 5 and becomes (0.6, 0.8). The test keeps a vector of length 0 from being
  // divided by it.
  float len = D3DXVec2Length(v);
  *out = len > 0 ? *v / len : D3DXVECTOR2();
  return out;
}

// --- 3-vectors ---

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The order of the factors sets the sign: x cross y is z, y cross x is -z. lookalong and
// D3DXPlaneFromPoints depend on this.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = *v * s;
  return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
  *out = *a + (*b - *a) * t;
  return out;
}

// Works per component, so the result may be neither input: (1, 5, 2) and (3, 4, 2) give (1, 4, 2).
// Repeated over points, this and D3DXVec3Maximize give the corners of their bounding box.
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
  return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float len = D3DXVec3Length(v);
  *out = len > 0 ? *v / len : D3DXVECTOR3();
  return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // An affine matrix leaves w at 1 and the division changes nothing; after a projection it gives
  // the point on the screen's -1..1 scale. The point must not have w = 0, as points in the
  // camera's own plane do under a perspective matrix.
  D3DXVECTOR4 r = rowtimes(v->x, v->y, v->z, 1, *m);
  *out = D3DXVECTOR3(r.x / r.w, r.y / r.w, r.z / r.w);
  return out;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  // With w = 0 the translation row drops out. The result is not normalized, so a matrix that
  // scales also changes the length.
  D3DXVECTOR4 r = rowtimes(v->x, v->y, v->z, 0, *m);
  *out = D3DXVECTOR3(r.x, r.y, r.z);
  return out;
}

// Keeps w undivided, for callers that clip or divide later.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  *out = rowtimes(v->x, v->y, v->z, 1, *m);
  return out;
}

// --- 4-vectors ---

float D3DXVec4Length(const D3DXVECTOR4* v) { return std::sqrt(D3DXVec4LengthSq(v)); }
float D3DXVec4LengthSq(const D3DXVECTOR4* v) { return D3DXVec4Dot(v, v); }

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

D3DXVECTOR4* D3DXVec4Add(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a + *b;
  return out;
}

D3DXVECTOR4* D3DXVec4Subtract(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a - *b;
  return out;
}

D3DXVECTOR4* D3DXVec4Scale(D3DXVECTOR4* out, const D3DXVECTOR4* v, float s) {
  *out = *v * s;
  return out;
}

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float t) {
  *out = *a + (*b - *a) * t;
  return out;
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  float len = D3DXVec4Length(v);
  *out = len > 0 ? *v / len : D3DXVECTOR4();
  return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  *out = rowtimes(v->x, v->y, v->z, v->w, *m);
  return out;
}

// --- quaternions ---

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

// Exact, and by components rather than by rotation: (0, 0, 0, -1) turns nothing either, yet gives
// false.
bool D3DXQuaternionIsIdentity(const D3DXQUATERNION* q) { return *q == D3DXQUATERNION(0, 0, 0, 1); }

float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionLengthSq(q)); }
float D3DXQuaternionLengthSq(const D3DXQUATERNION* q) { return D3DXQuaternionDot(q, q); }

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

// The product turns by a first and then by b, the same order as D3DXMatrixMultiply. A quarter turn
// about x, (0.707, 0, 0, 0.707), times one about y, (0, 0.707, 0, 0.707), gives (0.5, 0.5, -0.5,
// 0.5).
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  // Hamilton product b a: vector part bw av + aw bv + bv x av.
  *out = D3DXQUATERNION(b->w * a->x + a->w * b->x + (b->y * a->z - b->z * a->y),
                        b->w * a->y + a->w * b->y + (b->z * a->x - b->x * a->z),
                        b->w * a->z + a->w * b->z + (b->x * a->y - b->y * a->x),
                        b->w * a->w - (b->x * a->x + b->y * a->y + b->z * a->z));
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, axis);
  // A quaternion stores half the angle, as it acts on a vector from both sides: 90 degrees about y
  // gives (0, 0.707, 0, 0.707). The axis may have any length but 0, since it was normalized above.
  float s = std::sin(angle * 0.5f);
  *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  // Inverse of D3DXMatrixRotationQuaternion: the off-diagonal pairs give the
  // products of the components; start from the largest of w, x, y, z for accuracy.
  const D3DXMATRIX& a = *m;
  // For a pure rotation the trace is 4ww - 1, so a positive one means that w is above 0.5 in size
  // and can be divided by. Scale must be taken out of the matrix first, or these identities fail.
  // The identity has trace 3, s = 4 and w = 1.
  float trace = a._11 + a._22 + a._33;
  D3DXQUATERNION q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
    q = D3DXQUATERNION((a._23 - a._32) / s, (a._31 - a._13) / s, (a._12 - a._21) / s, s * 0.25f);
  } else if (a._11 >= a._22 && a._11 >= a._33) {
    float s = std::sqrt(1.0f + a._11 - a._22 - a._33) * 2.0f;  // 4x
    q = D3DXQUATERNION(s * 0.25f, (a._12 + a._21) / s, (a._13 + a._31) / s, (a._23 - a._32) / s);
  } else if (a._22 >= a._33) {
    float s = std::sqrt(1.0f + a._22 - a._11 - a._33) * 2.0f;  // 4y
    q = D3DXQUATERNION((a._12 + a._21) / s, s * 0.25f, (a._23 + a._32) / s, (a._31 - a._13) / s);
  } else {
    float s = std::sqrt(1.0f + a._33 - a._11 - a._22) * 2.0f;  // 4z
    q = D3DXQUATERNION((a._13 + a._31) / s, (a._23 + a._32) / s, s * 0.25f, (a._12 - a._21) / s);
  }
  *out = q;
  return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
  const D3DXVECTOR3 ax(1, 0, 0), ay(0, 1, 0), az(0, 0, 1);
  D3DXQUATERNION qyaw, qpitch, qroll;
  D3DXQuaternionRotationAxis(&qyaw, &ay, yaw);
  D3DXQuaternionRotationAxis(&qpitch, &ax, pitch);
  // Multiplied in the order they act: roll about z, then pitch about x, then yaw about y, as in
  // D3DXMatrixRotationYawPitchRoll.
  D3DXQuaternionRotationAxis(&qroll, &az, roll);
  *out = qroll * qpitch * qyaw;
  return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // Length 0 gives four zeros, which is no rotation, not even the identity.
  float len = D3DXQuaternionLength(q);
  *out = len > 0 ? *q / len : D3DXQUATERNION(0, 0, 0, 0);
  return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}

// The conjugate alone undoes a unit quaternion; dividing by the squared length extends that to
// other lengths: (0, 0, 0, 2) becomes (0, 0, 0, 0.5). Four zeros have no inverse and give four
// zeros.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float lsq = D3DXQuaternionLengthSq(q);
  D3DXQUATERNION c;
  D3DXQuaternionConjugate(&c, q);
  *out = lsq > 0 ? c / lsq : D3DXQUATERNION(0, 0, 0, 0);
  return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                    const D3DXQUATERNION* b, float t) {
  // Both inputs must be unit quaternions, as only then is their dot product the cosine of the
  // angle between them.
  float cosine = D3DXQuaternionDot(a, b);
  float sign = 1.0f;
  if (cosine < 0) {  // q and -q are the same rotation: take the shorter way
    cosine = -cosine;
    sign = -1.0f;
  }
  float wa, wb;
  // Up to a cosine of 0.999, about 2.6 degrees, the sine is large enough to divide by. Beyond that
  // it nears 0, and a dot product rounded to just over 1 would make acos return NaN; the other
  // branch takes both cases. At 90 degrees and t = 0.5 both weights are 0.707.
  if (1.0f - cosine > 0.001f) {
    float theta = std::acos(cosine);
    float sine = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sine;
    wb = std::sin(t * theta) / sine;
  } else {  // nearly the same rotation: the straight line is as good and stable
    wa = 1.0f - t;
    wb = t;
  }
  *out = *a * wa + *b * (wb * sign);
  return out;
}

// Either output may be null. The axis is the raw vector part, whose length is the sine of half the
// angle, so a caller that needs a unit axis normalizes it. w is clamped because rounding can push
// it just past 1, where acos gives NaN; w = 0.707 gives 90 degrees.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle) {
  if (axis) *axis = D3DXVECTOR3(q->x, q->y, q->z);
  if (angle) *angle = 2.0f * std::acos(std::min(1.0f, std::max(-1.0f, q->w)));
}

// --- matrices ---

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX();
  return out;
}

bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return *m == D3DXMATRIX(); }

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  // With row vectors, v times (a b) equals (v a) times b, so a acts first. The local is needed
  // because later elements still read rows and columns of a and b, which out may be.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

namespace {

// Cofactors of a 4x4 matrix in double precision, from the 2x2 minors of its
// top and bottom row pairs; the determinant comes with them.
struct Cofactors {
  // Stored already transposed: c[i][j] is the cofactor of row j, column i. Multiplying by 1 /
  // determinant gives the inverse without another transpose.
  double c[4][4];
  double determinant;
};

Cofactors cofactorsof(const D3DXMATRIX& a) {
  // A product of two floats is exact in a double, so the minors lose little when nearly equal
  // products are subtracted.
  double m[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = a.m[i][j];
  // 2x2 minors of rows 0-1 (s) and rows 2-3 (t), columns (0,1) (0,2) (0,3) (1,2) (1,3) (2,3).
  double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  double t5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  double t4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  double t3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  double t2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  double t1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  double t0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];

  Cofactors r;
  // Each top minor meets the bottom minor of the two columns it leaves out, s0 on columns 0, 1
  // with t5 on columns 2, 3. A scaling by 2, 3, 4 has s0 = 6 and t5 = 4, so the determinant is 24.
  r.determinant = s0 * t5 - s1 * t4 + s2 * t3 + s3 * t2 - s4 * t1 + s5 * t0;
  // Adjugate (transposed cofactors), row by row.
  r.c[0][0] = m[1][1] * t5 - m[1][2] * t4 + m[1][3] * t3;
  // Columns 0 and 1 of the result leave out a top row and so use the bottom minors t; columns 2
  // and 3 leave out a bottom row and use the top minors s. In the scaling by 2, 3, 4, c[0][0] is 3
  // * 4 = 12, and 12 / 24 gives the expected 0.5.
  r.c[0][1] = -m[0][1] * t5 + m[0][2] * t4 - m[0][3] * t3;
  r.c[0][2] = m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3;
  r.c[0][3] = -m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3;
  r.c[1][0] = -m[1][0] * t5 + m[1][2] * t2 - m[1][3] * t1;
  r.c[1][1] = m[0][0] * t5 - m[0][2] * t2 + m[0][3] * t1;
  r.c[1][2] = -m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1;
  r.c[1][3] = m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1;
  r.c[2][0] = m[1][0] * t4 - m[1][1] * t2 + m[1][3] * t0;
  r.c[2][1] = -m[0][0] * t4 + m[0][1] * t2 - m[0][3] * t0;
  r.c[2][2] = m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0;
  r.c[2][3] = -m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0;
  r.c[3][0] = -m[1][0] * t3 + m[1][1] * t1 - m[1][2] * t0;
  r.c[3][1] = m[0][0] * t3 - m[0][1] * t1 + m[0][2] * t0;
  r.c[3][2] = -m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0;
  r.c[3][3] = m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0;
  return r;
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
  return static_cast<float>(cofactorsof(*m).determinant);
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  Cofactors cf = cofactorsof(*m);
  // Written before the test below, so the caller gets the determinant even when there is no
  // inverse.
  if (determinant) *determinant = static_cast<float>(cf.determinant);
  // Only an exact 0 or a value that is not finite fails: the result is null and out keeps its
  // content. A nearly singular matrix is still inverted, with large elements.
  if (cf.determinant == 0 || !std::isfinite(cf.determinant)) return nullptr;
  double scale = 1.0 / cf.determinant;
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(cf.c[i][j] * scale);
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The local keeps a transpose in place from reading elements already overwritten. For a pure
  // rotation the transpose is also the inverse.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX();
  // The offsets go into the fourth row, which rowtimes scales by w: points shift, directions stay.
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX();
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  return out;
}

D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  // Row i is where axis i ends up. A positive angle turns y towards z here, z towards x in
  // D3DXMatrixRotationY and x towards y in D3DXMatrixRotationZ; the minus sign therefore sits in
  // another corner for Y.
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0,
                    0, c, s, 0,
                    0, -s, c, 0,
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0,
                    0, 1, 0, 0,
                    s, 0, c, 0,
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0,
                    -s, c, 0, 0,
                    0, 0, 1, 0,
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, axis);
  // Rodrigues' formula: k scales the part along the axis, c the diagonal and s the turn around it.
  // With the axis (0, 0, 1) the k terms leave only the last diagonal element, k + c = 1, and the
  // matrix equals D3DXMatrixRotationZ.
  float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
  *out = D3DXMATRIX(k * n.x * n.x + c, k * n.x * n.y + s * n.z, k * n.x * n.z - s * n.y, 0,
                    k * n.x * n.y - s * n.z, k * n.y * n.y + c, k * n.y * n.z + s * n.x, 0,
                    k * n.x * n.z + s * n.y, k * n.y * n.z - s * n.x, k * n.z * n.z + c, 0,
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  // Holds for unit quaternions only; another length mixes a scale into the rotation. (0, 0, 0.707,
  // 0.707) gives the first row (0, 1, 0): x turns to y, a quarter turn about z.
  float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                    2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                    2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
                    0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX rz, rx, ry;
  D3DXMatrixRotationZ(&rz, roll);
  D3DXMatrixRotationX(&rx, pitch);
  D3DXMatrixRotationY(&ry, yaw);
  *out = rz * rx * ry;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // z points from the target back to the eye, so what the camera sees has negative z, as
  // D3DXMatrixPerspectiveFovRH expects.
  return lookalong(out, *eye, *eye - *at, *up);
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The difference is reversed, so z points at the target and visible depths are positive; pair it
  // with a left-handed projection.
  return lookalong(out, *eye, *at - *eye, *up);
}

D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // fovy is the full vertical angle in radians and aspect is width over height: 90 degrees and
  // aspect 2 give ys = 1 and xs = 0.5. The -1 makes w = -z, the distance ahead. After the division
  // z = -zn lands on depth 0 and z = -zf on 1, Direct3D's range, so zn and zf must differ and
  // neither may be 0.
  float ys = 1.0f / std::tan(fovy * 0.5f);
  float xs = ys / aspect;
  *out = D3DXMATRIX(xs, 0, 0, 0,
                    0, ys, 0, 0,
                    0, 0, zf / (zn - zf), -1,
                    0, 0, zn * zf / (zn - zf), 0);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // As the right-handed version, but with w = z: depth runs from 0 at z = zn to 1 at z = zf.
  float ys = 1.0f / std::tan(fovy * 0.5f);
  float xs = ys / aspect;
  *out = D3DXMATRIX(xs, 0, 0, 0,
                    0, ys, 0, 0,
                    0, 0, zf / (zf - zn), 1,
                    0, 0, -zn * zf / (zf - zn), 0);
  return out;
}

// Maps l..r and b..t to -1..1, and z from -zn to -zf to depth 0..1; w stays 1, so size does not
// shrink with distance. With l = 0, r = 800, b = 600, t = 0 the input is pixels with y downwards:
// (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0,
                    0, 2 / (t - b), 0, 0,
                    0, 0, 1 / (zn - zf), 0,
                    (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

// Differs from the right-handed version only in the sign of the z scale, so that zn..zf itself
// maps to 0..1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0,
                    0, 2 / (t - b), 0, 0,
                    0, 0, 1 / (zf - zn), 0,
                    (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  // A box centred on the view axis: w = 4 gives l = -2 and r = 2, and the x and y offsets become
  // 0.
  return D3DXMatrixOrthoOffCenterRH(out, -w / 2, w / 2, -h / 2, h / 2, zn, zf);
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  return D3DXMatrixOrthoOffCenterLH(out, -w / 2, w / 2, -h / 2, h / 2, zn, zf);
}

// --- planes ---

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}

// Treats v as a point: the result is 0 on the plane, positive on the side the normal points to,
// and the distance itself when the normal has length 1.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Leaves out d, as a direction has no position; 0 means that it runs along the plane.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // Only the normal is measured, but d is divided with it, so the plane stays where it is: (0, 2,
  // 0, -6) becomes (0, 1, 0, -3), still y = 3.
  float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  *out = len > 0 ? *p / len : D3DXPLANE();
  return out;
}

// d is chosen so that D3DXPlaneDotCoord gives 0 at the point: (0, 3, 0) with normal (0, 1, 0)
// gives d = -3. The normal is taken as it is, without normalizing.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
  // The order of the points picks the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give a normal along
  // +z, and swapping the last two turns it round. Points on one line span no plane.
  D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1, n;
  D3DXVec3Cross(&n, &e1, &e2);
  D3DXVec3Normalize(&n, &n);
  return D3DXPlaneFromPointNormal(out, p1, &n);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* p1,
                                    const D3DXVECTOR3* p2) {
  D3DXVECTOR3 direction = *p2 - *p1;
  float along = D3DXPlaneDotNormal(p, &direction);
  // A line parallel to the plane, even one lying in it, gives null and leaves out unchanged.
  if (along == 0) return nullptr;
  // t counts in steps from p1 to p2 and is not limited to 0..1, so the hit may lie outside the
  // segment. For the plane y = 3 and the points (0, 0, 0) and (0, 1, 0), t = 3 and the hit is (0,
  // 3, 0).
  float t = -D3DXPlaneDotCoord(p, p1) / along;
  *out = *p1 + direction * t;
  return out;
}

// Multiplies the four coefficients as a row vector. To follow points moved by a matrix, the caller
// must pass the inverse transpose of that matrix; for a pure rotation the two are the same.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
  D3DXVECTOR4 r = rowtimes(p->a, p->b, p->c, p->d, *m);
  *out = D3DXPLANE(r.x, r.y, r.z, r.w);
  return out;
}

// --- colours ---

D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float t) {
  *out = *a + (*b - *a) * t;
  return out;
}

// Multiplies the channels, alpha included, without clamping; channelbyte clamps when the colour is
// packed.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
  return out;
}
