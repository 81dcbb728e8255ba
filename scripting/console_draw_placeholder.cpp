// Placeholder for drawing the console: the console font (D3DXCreateFontA,
// "Arial" 13, weight 900) comes with the graphics device's fonts. Until then
// the layout is computed and nothing is drawn.
#include "scripting/console.h"

void CConsole::render() {}
