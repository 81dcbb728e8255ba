// The kind bits of logic triangles, from the kind value of their mesh group.
#pragma once

#include <cstdint>

// Ground kinds as the heroine reads them; on navigation triangles bit 8 marks a
// zone that a walking minion does not enter.
constexpr uint32_t LOGICKIND_GROUND = 0x1;
constexpr uint32_t LOGICKIND_SPECIAL = 0x2;
constexpr uint32_t LOGICKIND_POWERUP = 0x4;
constexpr uint32_t LOGICKIND_POWERDOWN = 0x8;
constexpr uint32_t LOGICKIND_CLOSED = 0x10;

// Terrain: m below 5 gives 2^(m - 1) (0 for 0); from 5 on 2^(m mod 5) | 0x10.
uint32_t terrainkind(uint32_t m);
// Navigation: 1, 2, 3 give 1, 2, 4; any other value 8.
uint32_t navigationkind(uint32_t m);
