/*
 * Draws screen quads through the loaded effect with the colour-correction values held in globals,
 * and fades the screen luminosity toward its target. settargetluminosity only stores the goal;
 * each drawcolorcorrectedquad call takes one fade step from the state manager's dt before it
 * draws. Two quads in one frame therefore fade twice as fast as one.
 */
#include "app/statemanager.h"  // the loaded effect and the back buffer's size
#include "render/device.h"
#include "render/quadvertices.h"

float screenluminositytarget = 0;
float screenluminosity = 0;
D3DXVECTOR3 colorcorrectionlow(0, 0, 0);
D3DXVECTOR3 colorcorrectionmid(0, 0, 0);
D3DXVECTOR3 colorcorrectionhigh(0, 0, 0);
float colorcorrectionsaturation = 1.0f;

void settargetluminosity(float target) { screenluminositytarget = target; }

void easeluminosity(float frametime) {
  float step = 0.06f * frametime;
  float& current = screenluminosity;
  float target = screenluminositytarget;
  if (current > target) {
    current -= step;
    // Landing within 0.05 of the target also absorbs overshoot: from 0.1 down to 0, the value
    // jumps to 0 once it falls below 0.05.
    if (target + 0.05f > current) current = target;
  } else if (current < target) {
    current += step;
    if (current > target - 0.05f) current = target;
  }
}

void drawcolorcorrectedquad(LPDIRECT3DTEXTURE9 texture, float x0, float y0, float x1, float y1,
                            const std::string& technique) {
  CStateManager& manager = CStateManager::getinstance();
  // Every call advances the fade, whatever it draws.
  easeluminosity(manager.dt);
  LPDIRECT3DDEVICE9 device = getdevice();
  LPD3DXEFFECT effect = manager.effect;
  if (!device || !effect) return;
  D3DXVECTOR3 low = colorcorrectionlow, mid = colorcorrectionmid, high = colorcorrectionhigh;
  QuadVertex vertices[4];
  screenquadvertices(x0, y0, x1, y1, vertices);
  D3DXMATRIX projection = screenprojection();
  effect->SetMatrix("view_projection", &projection);
  device->SetFVF(quadfvf);

  UINT passes = 0;
  effect->SetTechnique(technique.c_str());
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass) {
    effect->BeginPass(pass);
    effect->SetFloatArray("color_correction_low", &low.x, 3);
    effect->SetFloatArray("color_correction_mid", &mid.x, 3);
    effect->SetFloatArray("color_correction_high", &high.x, 3);
    effect->SetFloat("color_correction_luminosity", screenluminosity);
    effect->SetFloat("color_correction_saturation", colorcorrectionsaturation);
    // Without a texture, diffuse_texture stays as the effect last had it.
    if (texture) effect->SetTexture("diffuse_texture", texture);
    // Parameters changed inside an open pass reach the device only through this call, so it must
    // come after the setters and before the draw.
    effect->CommitChanges();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(QuadVertex));
    effect->EndPass();
  }
  effect->End();
}

void drawcolorcorrectedfull(LPDIRECT3DTEXTURE9 texture, const std::string& technique) {
  drawcolorcorrectedquad(texture, 0, 0, 1, 1, technique);
}
