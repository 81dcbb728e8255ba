// Placeholder for the scene grid, which the meshes-and-scene issue builds: the
// scene loader makes the level's two grids and the world deletes them.
#pragma once

class TSceneGrid {};
