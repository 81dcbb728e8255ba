// The rendering values that scripts, the post-processing bar and the renderer
// share, with the defaults that every level starts from.
#pragma once

#include "platform/d3dx_math.h"

struct TRenderTuning {
  D3DXVECTOR3 bloomthreshold{0.6f, 0.7f, 0.9f};
  // The fog, glow-fog and ambient colours ease toward their targets each frame.
  D3DXVECTOR3 fogcolor{0.45f, 0.3f, 0.2f};
  D3DXVECTOR3 fogtarget{0.45f, 0.3f, 0.2f};
  D3DXVECTOR3 glowfogcolor{0.9f, 0.8f, 0.6f};
  D3DXVECTOR3 glowfogtarget{0.9f, 0.8f, 0.6f};
  float fogend = 150;
  // Kept below the fog end.
  float fogstart = 25;
  float glowfogend = 150;
  float glowfogstart = 25;
  float brightpassintensity = 0.39f;
  float bloomblurweights = 1.12f;
  float glowblurweights = 1.12f;
  float fresnelopacity = 1.0f;
  float bloomopacity = 1.0f;
  float glowopacity = 2.25f;
  float alphapassintensity = 1.0f;
  float bloomintensity[4] = {0, 0.37f, 0.475f, 2.0f};
  float glowintensity[4] = {1.1f, 0.3f, 1.0f, 0};
  float bloomkernelspread[4] = {2.0f, 2.0f, 7.2f, 7.2f};
  float glowkernelspread[4] = {1.1f, 2.0f, 7.2f, 7.2f};
  float borderthickness = 0.005f;
  float shadowopacity = 0.4f;
  float cornersstrengthbase = 2.2f;
  float cornersstrengthjitter = 0.09f;
  // Jittered around the base every 50 ms.
  float cornersstrength = 0;
  float radialblurstrength = 0;
  D3DXVECTOR3 bordercolor{0, 0.05f, 0};
  D3DXVECTOR3 shadowcolor{0, 0, 0.3f};
  D3DXVECTOR3 cornerscolor{0, 0, 0};
  D3DXVECTOR3 ambientcolor{0.05f, 0.05f, 0.05f};
  D3DXVECTOR3 ambienttarget{0.05f, 0.05f, 0.05f};
};
