// Placeholder source of the heroine's position until the world singleton
// holds her (see heroineposition.h).
#include "world/heroineposition.h"

namespace {

std::function<bool(D3DXVECTOR3*)>& source() {
  static std::function<bool(D3DXVECTOR3*)> current;
  return current;
}

}  // namespace

bool getheroineposition(D3DXVECTOR3* position) { return source() && source()(position); }

void setheroinepositionsource(std::function<bool(D3DXVECTOR3*)> newSource) { source() = std::move(newSource); }
