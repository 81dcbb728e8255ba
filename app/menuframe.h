// The frame that the menus and the loading screen share: clear, begin the
// scene, draw, end the scene and present; the menus draw the cursor last.
#pragma once

class CStateManager;

// Clears the target and the depth buffer to 0xFFF0F0FF and begins the scene.
void beginmenuframe();
// The level menu's: clears the target and the stencil to black.
void beginlevelmenuframe();
// Ends the scene and presents.
void endmenuframe();
// The "cursor" texture in a 50-pixel square at the manager's cursor.
void drawmenucursor(const CStateManager& manager);
