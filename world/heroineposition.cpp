/*
 * Answers from a caller-set source when one is installed, otherwise with the position of the
 * world's heroine.
 */
#include "world/heroineposition.h"

#include "characters/player.h"
#include "world/gameworld.h"

namespace {

std::function<bool(D3DXVECTOR3*)>& source() {
  static std::function<bool(D3DXVECTOR3*)> current;
  return current;
}

}  // namespace

bool getheroineposition(D3DXVECTOR3* position) {
  if (source()) return source()(position);
  const Player* heroine = CGameWorld::getinstance().heroine;
  // position stays unwritten here, so test the result before reading it.
  if (!heroine) return false;
  *position = heroine->position;
  return true;
}

void setheroinepositionsource(std::function<bool(D3DXVECTOR3*)> newSource) { source() = std::move(newSource); }
