// The bloom and glow chain: a bloom layer from a bright pass and a glow layer
// from an alpha pass, blurred at half, eighth and sixteenth size (two layers
// at once where the targets hold two), then summed with the composite into the
// final image. Every stage is one colour-corrected full-screen quad drawn with
// its technique into its own set.
#include "app/gsengine.h"
#include "render/device.h"
#include "world/gameworld.h"

namespace {

// Bind, clear the colour, set the stage's parameters, draw, world identity, unbind.
template <class Parameters>
void stage(TRenderTargetSet& target, D3DCOLOR clear, Parameters&& parameters, LPDIRECT3DTEXTURE9 source,
           const char* technique, const char* name) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (FAILED(target.bind())) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
  parameters();
  drawcolorcorrectedfull(source, technique);
  D3DXMATRIX identity;
  device->SetTransform(D3DTS_WORLD, &identity);
  target.unbind();
  GSEngine::getinstance().passdone(name);
}

}  // namespace

void GSEngine::postprocess(TRenderTargetSet& composite, TRenderTargetSet& particles) {
  LPD3DXEFFECT effect = world->effect;
  if (!getdevice() || !effect) return;
  const TRenderTuning& t = world->tuning;
  const D3DCOLOR grey = 0xFFC8C8C8, clear = 0x00000000;

  stage(brightpass, grey, [&] {
    setsharedparams();
    effect->SetFloat("brightpass_intensity", t.brightpassintensity);
    effect->SetFloatArray("bloom_threshold", &t.bloomthreshold.x, 3);
    effect->SetTexture("blur_layer1", particles.gettexture());
  }, composite.gettexture(), "BrightPassTech", "chain: bright pass");
  stage(alphapass, clear, [&] { effect->SetFloat("alphapass_intensity", t.alphapassintensity); },
        composite.gettexture(), "AlphaPassTech", "chain: alpha pass");
  effect->SetFloat("bloom_blur_weights", t.bloomblurweights);
  effect->SetFloat("glow_blur_weights", t.glowblurweights);

  // The blurs: the glow layer at half size; bloom and glow side by side at
  // half and eighth size; the bloom alone at sixteenth size. Each is drawn
  // from its source texture, or from its two layers.
  struct Blur {
    TRenderTargetSet& target;
    D3DCOLOR clear;
    float spread;
    LPDIRECT3DTEXTURE9 source, layer1, layer2;
    const char* technique;
    const char* name;
  };
  const Blur blurs[] = {
      {halfglowA, clear, t.glowkernelspread[0], alphapass.gettexture(), nullptr, nullptr, "HorBlurTech", "chain: half glow x"},
      {halfglowB, clear, t.glowkernelspread[0], halfglowA.gettexture(), nullptr, nullptr, "VerBlurTech", "chain: half glow y"},
      {halflayersA, grey, t.bloomkernelspread[1], nullptr, brightpass.gettexture(), halfglowB.gettexture(),
       "HorBlurTechMRT", "chain: half layers x"},
      {halflayersB, grey, t.bloomkernelspread[1], nullptr, halflayersA.gettexture(), halflayersA.gettexture1(),
       "VerBlurTechMRT", "chain: half layers y"},
      {eighthlayersA, grey, t.bloomkernelspread[2], nullptr, halflayersB.gettexture(), halflayersB.gettexture1(),
       "HorBlurTechMRT", "chain: eighth layers x"},
      {eighthlayersB, grey, t.bloomkernelspread[2], nullptr, eighthlayersA.gettexture(), eighthlayersA.gettexture1(),
       "VerBlurTechMRT", "chain: eighth layers y"},
      {sixteenthA, grey, t.bloomkernelspread[3], eighthlayersB.gettexture(), nullptr, nullptr, "HorBlurTech", "chain: sixteenth x"},
      {sixteenthB, grey, t.bloomkernelspread[3], sixteenthA.gettexture(), nullptr, nullptr, "VerBlurTech", "chain: sixteenth y"},
  };
  for (const Blur& b : blurs)
    stage(b.target, b.clear, [&] {
      effect->SetFloat("kernel_spread", b.spread);
      effect->SetInt("texture_size_x", b.target.width);
      effect->SetInt("texture_size_y", b.target.height);
      if (!b.source) {
        effect->SetTexture("blur_layer1", b.layer1);
        effect->SetTexture("blur_layer2", b.layer2);
      }
    }, b.source, b.technique, b.name);

  stage(finalimage, clear, [&] {
    setsharedparams();
    effect->SetTexture("diffuse_texture2", particles.gettexture());
    effect->SetTexture("blur_layer1", halfglowB.gettexture());
    effect->SetTexture("blur_layer2", halflayersB.gettexture());
    effect->SetTexture("blur_layer3", halflayersB.gettexture1());
    effect->SetTexture("blur_layer4", eighthlayersB.gettexture());
    effect->SetTexture("blur_layer5", eighthlayersB.gettexture1());
    effect->SetTexture("blur_layer6", sixteenthB.gettexture());
    effect->SetFloatArray("bloom_intensity", t.bloomintensity, 4);
    effect->SetFloat("bloom_opacity", t.bloomopacity);
    effect->SetFloatArray("glow_intensity", t.glowintensity, 4);
    effect->SetFloat("glow_opacity", t.glowopacity);
  }, composite.gettexture(), "AddBlurTexturesTech2", "chain: final sum");
}
