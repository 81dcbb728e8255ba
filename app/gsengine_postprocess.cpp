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
           const char* technique) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (FAILED(target.bind())) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
  parameters();
  drawcolorcorrectedfull(source, technique);
  D3DXMATRIX identity;
  device->SetTransform(D3DTS_WORLD, &identity);
  target.unbind();
}

// A blur stage's own target size, in texels.
void settexturesize(LPD3DXEFFECT effect, const TRenderTargetSet& target) {
  effect->SetInt("texture_size_x", target.width);
  effect->SetInt("texture_size_y", target.height);
}

void setlayers(LPD3DXEFFECT effect, LPDIRECT3DTEXTURE9 first, LPDIRECT3DTEXTURE9 second) {
  effect->SetTexture("blur_layer1", first);
  effect->SetTexture("blur_layer2", second);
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
  }, composite.gettexture(), "BrightPassTech");
  stage(alphapass, clear, [&] { effect->SetFloat("alphapass_intensity", t.alphapassintensity); },
        composite.gettexture(), "AlphaPassTech");
  effect->SetFloat("bloom_blur_weights", t.bloomblurweights);
  effect->SetFloat("glow_blur_weights", t.glowblurweights);

  // The glow layer's first blur at half size.
  stage(halfglowA, clear, [&] {
    effect->SetFloat("kernel_spread", t.glowkernelspread[0]);
    settexturesize(effect, halfglowA);
  }, alphapass.gettexture(), "HorBlurTech");
  stage(halfglowB, clear, [&] {
    effect->SetFloat("kernel_spread", t.glowkernelspread[0]);
    settexturesize(effect, halfglowB);
  }, halfglowA.gettexture(), "VerBlurTech");

  // Bloom and glow side by side at half and eighth size.
  stage(halflayersA, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[1]);
    settexturesize(effect, halflayersA);
    setlayers(effect, brightpass.gettexture(), halfglowB.gettexture());
  }, nullptr, "HorBlurTechMRT");
  stage(halflayersB, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[1]);
    settexturesize(effect, halflayersB);
    setlayers(effect, halflayersA.gettexture(), halflayersA.gettexture1());
  }, nullptr, "VerBlurTechMRT");
  stage(eighthlayersA, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[2]);
    settexturesize(effect, eighthlayersA);
    setlayers(effect, halflayersB.gettexture(), halflayersB.gettexture1());
  }, nullptr, "HorBlurTechMRT");
  stage(eighthlayersB, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[2]);
    settexturesize(effect, eighthlayersB);
    setlayers(effect, eighthlayersA.gettexture(), eighthlayersA.gettexture1());
  }, nullptr, "VerBlurTechMRT");

  // The bloom layer alone at sixteenth size.
  stage(sixteenthA, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[3]);
    settexturesize(effect, sixteenthA);
  }, eighthlayersB.gettexture(), "HorBlurTech");
  stage(sixteenthB, grey, [&] {
    effect->SetFloat("kernel_spread", t.bloomkernelspread[3]);
    settexturesize(effect, sixteenthB);
  }, sixteenthA.gettexture(), "VerBlurTech");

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
  }, composite.gettexture(), "AddBlurTexturesTech2");
}
