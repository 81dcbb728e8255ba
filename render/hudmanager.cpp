// The HUD's layers: their images and tip lists, their fades, the level-6
// meter read from the heroine and the rising poison, and their drawing as
// colour-corrected quads of "HUDTech" (the bars "HUDBarTech") in screen units.
#include "render/hudmanager.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "app/gsengine.h"       // the level being played, for the meter
#include "app/inputmanager.h"   // pad mode picks the pad images
#include "app/statemanager.h"   // the effect the colour-corrected quads draw with
#include "cameras/cameramanager.h"
#include "characters/player.h"
#include "core/gameparams.h"
#include "render/approach.h"
#include "render/device.h"
#include "render/texturemanager.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/heroineposition.h"

namespace {

// Suffix of a tip image's pad twin.
const char* const padsuffix = "_xbox";

// The only level with the meter: the heroine racing the rising poison.
constexpr int meterlevel = 6;
const char* const poisonname = "raising_poison";

// Per second: the bars and the meter fade in or out in 2 s, the tips in
// about 0.7 s, the pause screen in about 0.4 s.
constexpr float barsrate = 0.5f;
constexpr float meterrate = 0.5f;
constexpr float tipsrate = 1.4f;
constexpr float pauserate = 2.6f;

// The bars' rectangle: (left / aspect, top)-(right, top + size x aspect).
constexpr float barsleft = 0.06f;
constexpr float barstop = 0.06f;
constexpr float barsright = 0.16f;
constexpr float barssize = 0.16f;
// The gauges are 0 to 100; the bar shader fills 0 to 1.
constexpr float barscale = 0.01f;

// The meter stands at the right edge; a progress of 0 puts a marker at its
// top, 1 at its bottom; markers are half this high times the aspect.
constexpr float meterleft = 0.9f;
constexpr float meterright = 0.945f;
constexpr float metertop = 0.14f;
constexpr float meterbottom = 0.86f;
constexpr float markerhalfheight = 0.0225f;

// The tips panel across the bottom of the screen, 0.1875 of its width high.
constexpr float tipsleft = 0.125f;
constexpr float tipsright = 0.875f;
constexpr float tipsheight = 0.1875f;

// The pause image, centred, 0.4 of the height times the aspect high.
constexpr float pauseleft = 0.3f;
constexpr float pauseright = 0.7f;
constexpr float pausesize = 0.4f;

TTipList loadtips(std::initializer_list<const char*> names) {
  CTextureManager& textures = CTextureManager::getinstance();
  TTipList list;
  for (const char* name : names) {
    list.keyboard.push_back(textures.gettexture(name));
    list.pad.push_back(textures.gettexture(std::string(name) + padsuffix));
  }
  return list;
}

void append(std::vector<IDirect3DTexture9*>* to, const std::vector<IDirect3DTexture9*>& from) {
  to->insert(to->end(), from.begin(), from.end());
}

LPD3DXEFFECT hudeffect() { return CStateManager::getinstance().effect; }

void setalpha(float alpha) {
  if (LPD3DXEFFECT effect = hudeffect()) effect->SetFloat("hud_alpha", alpha);
}

void drawimage(IDirect3DTexture9* texture, float x0, float y0, float x1, float y1) {
  drawcolorcorrectedquad(texture, x0, y0, x1, y1, "HUDTech");
}

void drawbar(IDirect3DTexture9* bar, IDirect3DTexture9* gradient, float amount, float x0, float y0, float x1,
             float y1) {
  if (LPD3DXEFFECT effect = hudeffect()) {
    effect->SetTexture("blur_layer1", gradient);
    effect->SetFloat("bar_amount_value", amount * barscale);
  }
  drawcolorcorrectedquad(bar, x0, y0, x1, y1, "HUDBarTech");
}

// The back buffer's width over its height.
float windowaspect() { return static_cast<float>(gameparams.width) / static_cast<float>(gameparams.height); }

// The current camera's aspect; the window's when there is no camera or its
// aspect is not a usable ratio (a camera whose projection was never set).
float screenaspect() {
  const GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (camera && camera->aspect > 0) return camera->aspect;
  return windowaspect();
}

bool padmode() {
  const CInputManager* input = CGameWorld::getinstance().input;
  return input && input->padmode;
}

}  // namespace

CHudManager& CHudManager::getinstance() {
  static CHudManager instance;
  return instance;
}

void CHudManager::load() {
  CTextureManager& textures = CTextureManager::getinstance();
  containerup = textures.gettexture("hud_container_up");
  containerdown = textures.gettexture("hud_container_down");
  lifegradient = textures.gettexturetga("hud_degradado_vida");
  specialgradient = textures.gettexturetga("hud_degradado_especial");
  lifebar = textures.gettexture("hud_life");
  specialbar = textures.gettexture("hud_special");
  meter = textures.gettexture("hud_rollercoaster");
  flowermarker = textures.gettexture("hud_rollercoaster_flor");
  poisonmarker = textures.gettexture("hud_rollercoaster_chapapote");
  meterbar = textures.gettexture("hud_rollercoaster_barra");
  pause = textures.gettexture("hud_pause");
  padpause = textures.gettexture("hud_pause_gp");

  // The lists are made afresh, whatever an earlier level left in them.
  tips = loadtips({"tip_other02", "tip01", "tip02", "tip03"});
  combattips = loadtips({"tip_combat01", "tip_combat02", "tip_combat03", "tip_combat04", "tip_combat05"});
  levertips = loadtips({"tip_lever01"});
  flowertips = loadtips({"tip_other01"});
  othertips = loadtips({"tip_other03"});

  barsalpha = tipsalpha = rollercoasteralpha = pausealpha = 0;
  barshidden = tipshidden = rollercoasterhidden = pausehidden = 0;
  meterstart = meterend = flowerprogress = poisonprogress = 0;
  barsshown = tipsshown = rollercoastershown = pauseshown = false;
  tipindex = 0;
  addedbasic = true;
  addedlever = addedcombat = addedother = addedflower = false;
}

void CHudManager::clear() {
  for (TTipList* list : {&tips, &combattips, &levertips, &flowertips, &othertips}) *list = TTipList();
  tipindex = 0;
  addedbasic = addedlever = addedcombat = addedother = addedflower = false;
}

void CHudManager::nexttip() {
  if (tipcount() > 0) tipindex = (tipindex + 1) % tipcount();
}

void CHudManager::previoustip() {
  if (tipcount() > 0) tipindex = tipindex == 0 ? tipcount() - 1 : tipindex - 1;
}

void CHudManager::addtips(const TTipList& kind, bool* added) {
  if (*added) return;
  tipindex = tipcount();
  append(&tips.keyboard, kind.keyboard);
  append(&tips.pad, kind.pad);
  // Nothing appended: back to the last tip, or the first when there is none.
  if (tipindex == tipcount() && tipindex > 0) tipindex -= 1;
  *added = true;
}

void CHudManager::update() {
  struct Layer {
    float* alpha;
    bool shown;
    float hidden;
    float rate;
  };
  const Layer layers[] = {
      {&barsalpha, barsshown, barshidden, barsrate},
      {&rollercoasteralpha, rollercoastershown, rollercoasterhidden, meterrate},
      {&tipsalpha, tipsshown, tipshidden, tipsrate},
      {&pausealpha, pauseshown, pausehidden, pauserate},
  };
  for (const Layer& layer : layers) {
    approachfloat(layer.alpha, layer.shown ? 1.0f : layer.hidden, layer.rate, true);
    if (layer.alpha == &rollercoasteralpha && rollercoasteralpha > 0) updatemeter();
  }
}

void CHudManager::updatemeter() {
  if (GSEngine::getinstance().level != meterlevel) return;
  const CGameWorld& world = CGameWorld::getinstance();
  meterstart = world.raisingpoisonheight;
  meterend = world.liquidendheight;
  const float span = meterend - meterstart;
  // Equal heights give no progress: the markers stay where they were.
  if (span == 0) return;
  D3DXVECTOR3 heroine;
  const ControllableObject* poison = CScriptManager::getinstance().getcontroller(poisonname);
  if (!getheroineposition(&heroine) || !poison) return;
  flowerprogress = 1 - (heroine.y - meterstart) / span;
  poisonprogress = 1 - (poison->position.y - meterstart) / span;
}

void CHudManager::render() {
  const float aspect = screenaspect();
  if (barsalpha > 0) renderbars(aspect);
  if (rollercoasteralpha > 0) rendermeter(aspect);
  if (tipsalpha > 0) rendertips();
  if (pausealpha > 0) renderpause(aspect);
}

void CHudManager::renderbars(float aspect) {
  setalpha(barsalpha);
  const float x0 = barsleft / aspect, y0 = barstop, x1 = barsright, y1 = barssize * aspect;
  // With no heroine the bars stand empty.
  const Player* heroine = CGameWorld::getinstance().heroine;
  const float special = heroine ? heroine->getspecial() : 0;
  const float life = heroine ? heroine->getlife() : 0;
  drawimage(containerdown, x0, y0, x1, y1);
  drawbar(specialbar, specialgradient, special, x0, y0, x1, y1);
  drawbar(lifebar, lifegradient, life, x0, y0, x1, y1);
  drawimage(containerup, x0, y0, x1, y1);
}

void CHudManager::rendermeter(float aspect) {
  setalpha(rollercoasteralpha);
  drawimage(meter, meterleft, metertop, meterright, meterbottom);
  const float h = aspect * markerhalfheight;
  for (const auto& [marker, progress] : {std::pair{flowermarker, flowerprogress}, {poisonmarker, poisonprogress}}) {
    const float c = progress * (meterbottom - metertop) + metertop;
    drawimage(marker, meterleft, c - h, meterright, c + h);
  }
}

void CHudManager::rendertips() {
  const std::vector<IDirect3DTexture9*>& list = padmode() ? tips.pad : tips.keyboard;
  // An index outside the list (no tips at all) draws no tip.
  if (tipindex < 0 || static_cast<size_t>(tipindex) >= list.size()) return;
  setalpha(tipsalpha);
  drawimage(list[static_cast<size_t>(tipindex)], tipsleft, 1 - tipsheight * windowaspect(), tipsright, 1.0f);
}

void CHudManager::renderpause(float aspect) {
  setalpha(pausealpha);
  const float s = aspect * pausesize, t = (1 - s) * 0.5f;
  drawimage(padmode() ? padpause : pause, pauseleft, t, pauseright, t + s);
}
