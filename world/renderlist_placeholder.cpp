// Placeholder for the render items of the level lists, which the
// frame-rendering issue builds: each listed object gets its pair of techniques
// and a render item in the scene loader's render list, sorted for drawing.
#include "world/gameworld.h"

void CGameWorld::buildrenderlist() {}
