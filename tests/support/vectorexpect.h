// Compares the three components of a vector with a tolerance named eps, which
// the including test file defines.
#pragma once

#include <gtest/gtest.h>

#define EXPECT_VEC_NEAR(v, ex, ey, ez)   \
  do {                                   \
    EXPECT_NEAR((v).x, (ex), eps) << #v; \
    EXPECT_NEAR((v).y, (ey), eps) << #v; \
    EXPECT_NEAR((v).z, (ez), eps) << #v; \
  } while (0)
