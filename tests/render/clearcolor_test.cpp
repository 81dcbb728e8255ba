#include <gtest/gtest.h>

#include "render/clearcolor.h"

// Components beyond [0, 1] clear to the nearest end, not to a wrapped byte.
TEST(ClearColor, ComponentsAreClampedBeforeTheyBecomeBytes) {
  struct Case {
    DWORD alpha;
    D3DXVECTOR3 rgb;
    D3DCOLOR expected;
  };
  const Case cases[] = {
      {255, {0.05f, 0.05f, 0.05f}, 0xFF0C0C0C},
      {1, {0.45f, 0.3f, 0.2f}, 0x01724C33},
      {0, {1.2f, -0.5f, 1.0f}, 0x00FF00FF},
      {255, {0.999f, 0.0f, 2.0f}, 0xFFFE00FF},
  };
  for (const Case& c : cases) EXPECT_EQ(clearcolor(c.alpha, c.rgb), c.expected) << std::hex << c.expected;
}
