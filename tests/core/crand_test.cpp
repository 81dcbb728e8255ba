#include <gtest/gtest.h>

#include "core/crand.h"

TEST(CRand, KnownSeedsGiveTheClassicSequence) {
  struct Case {
    uint32_t seed;
    int first[3];
  };
  // Seed 1 is the C runtime's default; the values follow from
  // seed * 214013 + 2531011, bits 16 to 30.
  const Case cases[] = {{1, {41, 18467, 6334}}, {0, {38, 7719, 21238}}};
  for (const Case& c : cases) {
    csrand(c.seed);
    for (int expected : c.first) EXPECT_EQ(crand(), expected) << "seed " << c.seed;
  }
}

TEST(CRand, StaysWithinFifteenBits) {
  csrand(12345);
  for (int i = 0; i < 10000; ++i) {
    int v = crand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, CRAND_MAX);
  }
}
