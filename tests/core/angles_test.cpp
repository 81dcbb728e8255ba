/*
 * Checks the angle helpers and the number-to-text functions against hand-worked tables. Yaw is
 * measured from +z towards +x and pitch upwards from the horizontal, both in radians, and the
 * conversions are tried in both directions and as a round trip. Edge cases get their own rows:
 * angles at the limits, not finite or too large to reduce by repeated subtraction, vectors of zero
 * length, and the ends of the integer and float ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/numbertext.h"

namespace {

constexpr float pi = 3.1415927f;

void expectnear(const D3DXVECTOR3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-6f) << what;
  EXPECT_NEAR(v.y, y, 1e-6f) << what;
  EXPECT_NEAR(v.z, z, 1e-6f) << what;
}

}  // namespace

TEST(Wrapangle, OrdinaryAnglesTakeWholeTurnsOff) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {
      {7.0f, 0.7168145f},   // one subtraction of 6.2831855
      {-4.0f, 2.2831855f},  // one addition
      {0.0f, 0.0f},       {1.0f, 1.0f},        {-1.0f, -1.0f},
      {3.1415927f, 3.1415927f},  // the limits themselves stay
      {-3.1415927f, -3.1415927f},
      {20.0f, 1.1504431f},  // three steps, each rounded to float
      {-20.0f, -1.1504431f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(wrapangle(c.in), c.out) << c.in;
}

TEST(Wrapangle, NonFiniteAndHugeAnglesEnd) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(wrapangle(std::nanf("")), 0.0f);
  EXPECT_EQ(wrapangle(inf), 0.0f);
  EXPECT_EQ(wrapangle(-inf), 0.0f);
  // Subtracting 2 pi from these changes nothing; a loop would never end.
  for (float huge : {1e9f, -1e9f, 3.4e38f, -3.4e38f, 1025.0f}) {
    float w = wrapangle(huge);
    EXPECT_LE(w, pi) << huge;
    EXPECT_GE(w, -pi) << huge;
    // Same direction as the input angle, up to the rounding of the input itself.
    if (std::fabs(huge) < 1e5f) {
      // Of the values above only 1025 gets here. Floats near 1e9 lie 64 apart, about ten whole
      // turns, so their direction means little.
      EXPECT_NEAR(std::sin(w), std::sin(huge), 1e-3f) << huge;
      EXPECT_NEAR(std::cos(w), std::cos(huge), 1e-3f) << huge;
    }
  }
}

TEST(YawAndVectors, ConversionsFollowTheGameConvention) {
  struct Case {
    D3DXVECTOR3 v;
    float yaw;
  };
  const Case cases[] = {
      {{0, 0, 1}, 0},       {{1, 0, 0}, pi / 2}, {{0, 0, -1}, pi},
      {{-1, 0, 0}, -pi / 2}, {{1, 5, 1}, pi / 4},  // height does not change the yaw
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(vectortoyaw(c.v), c.yaw);

  expectnear(yawtovector(0), 0, 0, 1, "yaw 0");
  expectnear(yawtovector(pi / 2), 1, 0, 0, "yaw pi/2");
  expectnear(yawtovector(pi), 0, 0, -1, "yaw pi");

  float yaw = 0, pitch = 0;
  vectortoyawpitch(D3DXVECTOR3(0, 1, 1), yaw, pitch);
  EXPECT_FLOAT_EQ(yaw, 0);
  EXPECT_FLOAT_EQ(pitch, pi / 4);
  vectortoyawpitch(D3DXVECTOR3(0, -2, 0), yaw, pitch);
  // Only the pitch is checked, since a vector straight down has no heading.
  EXPECT_FLOAT_EQ(pitch, -pi / 2);

  expectnear(yawpitchtovector(0, 0), 0, 0, 1, "level, ahead");
  // Straight up, the yaw drops out, because cos(pi/2) scales the horizontal part to nearly 0.
  expectnear(yawpitchtovector(pi / 2, pi / 2), 0, 1, 0, "straight up");
  expectnear(yawpitchtovector(pi / 2, pi / 6), std::cos(pi / 6), 0.5f, 0, "right and up");
  // Round trip.
  vectortoyawpitch(yawpitchtovector(1.0f, -0.5f), yaw, pitch);
  EXPECT_NEAR(yaw, 1.0f, 1e-6f);
  EXPECT_NEAR(pitch, -0.5f, 1e-6f);
}

TEST(Anglebetween, ParallelOppositeAndDegenerateVectors) {
  struct Case {
    D3DXVECTOR3 u, v;
    float angle;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, pi / 2},
      {{1, 0, 0}, {-3, 0, 0}, pi},
      {{1, 1, 0}, {2, 0, 0}, pi / 4},
      // Rounding pushes the quotient past 1 for these; clamped, not NaN.
      {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, 0},
      {{0.7f, 0.7f, 0.1f}, {7, 7, 1}, 0},
      {{0, 0, 0}, {1, 0, 0}, 0},  // a zero vector
      {{0, 0, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    float a = anglebetween(c.u, c.v);
    EXPECT_FALSE(std::isnan(a));
    // The arc cosine is steep near 1: a quotient just 6e-8 short of it already gives an angle of
    // about 3.5e-4, hence the wide tolerance.
    EXPECT_NEAR(a, c.angle, 1e-3f);
  }
}

TEST(NumberText, ItosAndFtos) {
  struct IntCase {
    int32_t n;
    const char* text;
  };
  // The lowest int32_t is spelled -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
  // int.
  const IntCase ints[] = {{-3, "-3"}, {0, "0"}, {42, "42"}, {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
  for (const IntCase& c : ints) EXPECT_EQ(itos(c.n), c.text);

  struct FloatCase {
    float x;
    const char* text;
  };
  // Six decimals are written, so 1e-7 vanishes; 123.456f shows as 123.456001 because the nearest
  // float is slightly above 123.456.
  const FloatCase floats[] = {{1.5f, "1.500000"},   {2000, "2000.000000"}, {-0.25f, "-0.250000"},
                              {0, "0.000000"},      {1e-7f, "0.000000"},    {123.456f, "123.456001"}};
  for (const FloatCase& c : floats) EXPECT_EQ(ftos(c.x), c.text);
  // The largest float has 39 digits before the point.
  EXPECT_EQ(ftos(3.4028235e38f).size(), 39u + 7u);
}
