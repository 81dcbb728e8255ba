// The script functions that set the look of the world: fog, glow fog, ambient
// light, the lights' global factor, colour correction and the screen's fade.
#include "core/numbertext.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "scripting/reportlines.h"
#include "scripting/scriptfunctions.h"
#include "world/gameworld.h"

namespace scriptfunctions {

namespace {

TRenderTuning& tuning() { return CGameWorld::getinstance().tuning; }

}  // namespace

// The world eases the current colours toward their targets every frame.
void setfogcolor(const D3DXVECTOR3& color) { tuning().fogtarget = color; }

void setfogcolorinstantly(const D3DXVECTOR3& color) { tuning().fogtarget = tuning().fogcolor = color; }

void setfognearfar(float nearby, float faraway) {
  tuning().fogstart = nearby;
  tuning().fogend = faraway;
}

void setglowfogcolor(const D3DXVECTOR3& color) { tuning().glowfogtarget = color; }

void setglowfogcolorinstantly(const D3DXVECTOR3& color) { tuning().glowfogtarget = tuning().glowfogcolor = color; }

void setglowfognearfar(float nearby, float faraway) {
  tuning().glowfogstart = nearby;
  tuning().glowfogend = faraway;
}

void setambientlightcolor(const D3DXVECTOR3& color) { tuning().ambienttarget = color; }

void setlightsintensity(float factor) { TLightManager::getinstance().settargetfactor(factor); }

void setcolorcor(const D3DXVECTOR3& color) { colorcorrectionlow = colorcorrectionmid = colorcorrectionhigh = color; }

// Every colour-corrected draw eases the current luminosity toward the target.
void setscreenluminosity(float luminosity) { settargetluminosity(luminosity); }

void fade(float luminosity) {
  settargetluminosity(luminosity);
  reportok("Faded to luminosity " + ::ftos(luminosity));
}

void fadeinstantly(float luminosity) {
  settargetluminosity(luminosity);
  screenluminosity = luminosity;
  reportok("Faded to luminosity " + ::ftos(luminosity));
}

void activatePS(const std::string&) {}

}  // namespace scriptfunctions
