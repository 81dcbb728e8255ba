// The level's frame: the shadow z-map, the deferred G-buffer, lights, shadow
// and composite, the post-processing chain into the final image, then on the
// back buffer the anti-aliased final image, the HUD, the texts that scripts
// printed and the console, and the present. Every pass before the back buffer
// draws into a render-target set of its own.
#include "characters/agentlook.h"
#include "app/gsengine.h"
#include "cameras/cameramanager.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/weaponmanager.h"
#include "platform/timer.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/hudmanager.h"
#include "render/particlemanager.h"
#include "platform/tweakbar.h"
#include "scripting/console.h"
#include "scripting/scriptprints.h"
#include "world/gameworld.h"
#include "world/scenemanager.h"

namespace {

// Asks for 1 ms timer resolution for the length of one frame's drawing.
struct FineTimer {
  FineTimer() { timeBeginPeriod(1); }
  ~FineTimer() { timeEndPeriod(1); }
};

// Passes the address of x as three floats, which relies on x, y and z lying next to each other in
// the vector.
void setvector(LPD3DXEFFECT effect, const char* name, const D3DXVECTOR3& v) { effect->SetFloatArray(name, &v.x, 3); }

// The world's current fog and glow fog.
void setfog(LPD3DXEFFECT effect, const TRenderTuning& t) {
  setvector(effect, "fog_color", t.fogcolor);
  effect->SetFloat("fog_start", t.fogstart);
  effect->SetFloat("fog_end", t.fogend);
  setvector(effect, "glow_fog_color", t.glowfogcolor);
  effect->SetFloat("glow_fog_start", t.glowfogstart);
  effect->SetFloat("glow_fog_end", t.glowfogend);
}

}  // namespace

// Draws and presents one frame. Shared parameters and the shadow z-map come first because the
// later passes sample them; the deferred renderer then fills its composite targets, the chain sums
// those into the final image, and the back buffer gets that picture with the HUD, texts and bars
// on top. Without a device, an effect or a current camera a blank frame is presented instead.
void GSEngine::render() {
  FineTimer timer;
  renderstart = timeGetTime();
  LPDIRECT3DDEVICE9 device = getdevice();
  LPD3DXEFFECT effect = world->effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!device || !effect || !camera) {
    presentblankframe();
    return;
  }
  setsharedparams();
  effect->SetFloat("camera_zfar", camera->farplane);
  renderzmap();
  passdone("shadow z-map");
  deferred.renderframe();
  deferred.composite();
  if (!skippostprocess) {
    postprocess(deferred.compositetarget, deferred.particlecomposite);
  }
  // The anti-aliasing reads whichever picture was finished last: with the chain skipped,
  // finalimage has not been drawn this frame, so the composite is taken.
  TRenderTargetSet& picture = skippostprocess ? deferred.compositetarget : finalimage;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0x00000000, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    drawcolorcorrectedfull(picture.gettexture(), "FXAATech");
    // Depth is cleared after the full-screen picture and before the HUD, so that nothing drawn
    // from here on is tested against depth left in the buffer.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (hud) CHudManager::getinstance().render();
    // Texts that scripts printed during the update, drawn once, and the console over all.
    CScriptPrints::getinstance().render();
    CConsole::getinstance().render();
    // The tuning bars over everything, when shown.
    TwDraw();
    D3DXMATRIX identity;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->EndScene();
  }
  // Direct3D wants the present outside the BeginScene and EndScene pair. It is also reached when
  // BeginScene fails, and then shows just the cleared buffer.
  device->Present(nullptr, nullptr, nullptr, nullptr);
  passdone("anti-aliasing, HUD and present");
}

// Changes nothing unless there is both an effect and a current camera. Besides the start of the
// frame, the chain calls it in its bright pass and final sum, which puts back values that passes
// in between replace, such as the view set by setpassparams and the border thickness set by
// drawagentscomposite.
void GSEngine::setsharedparams() {
  LPD3DXEFFECT effect = world->effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!effect || !camera) return;
  const TRenderTuning& t = world->tuning;
  setcameratransforms(camera->view, camera->projection);
  D3DXMATRIX identity;
  effect->SetMatrix("world", &identity);
  effect->SetMatrix("view_projection", &camera->viewprojection);
  effect->SetMatrix("view", &camera->view);
  setvector(effect, "cam_pos_world", camera->eye);
  // The light starts out at the camera's own position and direction; setpassparams replaces both
  // when it is given a light camera.
  setvector(effect, "light_pos_world", camera->eye);
  setvector(effect, "light_front_world", camera->front);
  effect->SetFloat("fresnel_opacity", t.fresnelopacity);
  setfog(effect, t);
  setvector(effect, "border_color", t.bordercolor);
  effect->SetFloat("border_thickness", t.borderthickness);
  effect->SetFloatArray("rcpFrame", rcpframe, 2);
  // Skips the first pair, so the effect receives 2/width, 2/height, 0.5/width and 0.5/height.
  effect->SetFloatArray("rcpFrameOpt", rcpframe + 2, 4);
  effect->SetFloat("radial_blur_strength", t.radialblurstrength);
  effect->SetFloat("corners_strength", t.cornersstrength);
  setvector(effect, "corners_color", t.cornerscolor);
  effect->SetFloat("radial_blur_amount", radialbluramount(world->heroine));
  effect->SetFloat("green_corner_amount", greencorneramount(world->heroine));
}

// A null camera or light leaves the values of the previous call in the effect, so a pass that
// needs a particular view has to name it. The textures, fogs and shadow colour are set either way.
void GSEngine::setpassparams(GameCamera* camera, GameCamera* light) {
  LPD3DXEFFECT effect = world->effect;
  if (!effect) return;
  const TRenderTuning& t = world->tuning;
  if (camera) {
    effect->SetMatrix("view_projection", &camera->viewprojection);
    effect->SetMatrix("view", &camera->view);
    setvector(effect, "cam_pos_world", camera->eye);
  }
  if (light) {
    setvector(effect, "light_pos_world", light->eye);
    setvector(effect, "light_front_world", light->front);
    D3DXMATRIX bias = shadowbias(), offset;
    // The light's transform is the left factor and the bias the right one: with Direct3D's row
    // vectors a point goes through the light's view and projection first and is shifted into the
    // map's range second. Swapping the factors would give a different matrix.
    D3DXMatrixMultiply(&offset, &light->viewprojection, &bias);
    effect->SetMatrix("light_view_projection_offset", &offset);
  }
  effect->SetTexture("zmap_texture", zmap.gettexture());
  effect->SetTexture("noise_texture", noise);
  setfog(effect, t);
  setvector(effect, "shadow_color", t.shadowcolor);
}

void GSEngine::renderzmap() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (FAILED(zmap.bind())) return;
  setpassparams(CameraManager::getinstance().getcamera(7), nullptr);
  // White clears the map's single float channel to 1.0, the far end of the depth range, so texels
  // that the heroine does not cover hold the greatest depth.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
  drawplayer("ZMapModelsTech");
  zmap.unbind();
  deferred.zmapdrawn(world->heroine, zmap.width);
}

// Expects the technique to be selected and the effect to be non-null; its callers check the effect
// first. Begin reports the number of passes, and every BeginPass is closed before End. A null
// agent, as when the level has no heroine, runs the passes without drawing.
void GSEngine::drawpasses(GameAgent* agent) {
  LPD3DXEFFECT effect = world->effect;
  UINT passes = 0;
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass) {
    effect->BeginPass(pass);
    if (agent) renderagent(*agent);
    effect->EndPass();
  }
  effect->End();
}

void GSEngine::drawplayer(const std::string& technique) {
  if (!world->effect) return;
  world->effect->SetTechnique(technique.c_str());
  drawpasses(world->heroine);
}

void GSEngine::drawscene(bool gbuffer) {
  if (world->scene) world->scene->render(gbuffer);
  if (world->weapons) world->weapons->render(gbuffer);
}

void GSEngine::drawagents(const std::string& technique) {
  LPD3DXEFFECT effect = world->effect;
  if (!effect) return;
  effect->SetTechnique(technique.c_str());
  drawpasses(world->heroine);
  effect->SetTechnique(technique.c_str());
  for (Minion* minion : world->minions) drawpasses(minion);
}

// The order matters for the outlines. The heroine's is drawn while border_thickness still holds
// the tuning value from setsharedparams; only then is it overwritten with 0.018 for the minions.
// Drawing the minions' outlines first would give the heroine their thickness.
void GSEngine::drawagentscomposite(const std::string& miniontechnique, const std::string& heroinetechnique) {
  LPD3DXEFFECT effect = world->effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!effect || !camera) return;
  effect->SetTechnique(heroinetechnique.c_str());
  drawpasses(world->heroine);
  effect->SetTechnique(miniontechnique.c_str());
  for (Minion* minion : world->minions) drawpasses(minion);
  // Outlines: the heroine's follows the tuning value, the minions' is fixed.
  effect->SetFloatArray("camera_world_pos", &camera->eye.x, 3);
  effect->SetTechnique("CompositeSkinBorderTech");
  drawpasses(world->heroine);
  effect->SetFloat("border_thickness", 0.018f);
  for (Minion* minion : world->minions) drawpasses(minion);
}

void GSEngine::drawparticles(const char* plaintechnique, const char* glowingtechnique) {
  LPD3DXEFFECT effect = world->effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!effect || !camera) return;
  std::vector<TParticleSystem*>& systems = TParticleManager::getinstance().systems;
  // Draws one kind inside a single Begin and End, so the technique is started once for all
  // matching systems and not once for each.
  auto drawkind = [&](const char* technique, bool glowing) {
    if (!technique) return;
    UINT passes = 0;
    effect->SetTechnique(technique);
    effect->Begin(&passes, 0);
    for (size_t i = 0; i < systems.size(); ++i) {
      TParticleSystem* system = systems[i];
      TParticleModel* model = system->model;
      // Passes over systems with no live particles, without a model, of the other kind or hidden.
      // The model test stands before the glowy test because that one reads through the pointer.
      if (system->liveparticles() == 0 || !model || model->glowy != glowing || !system->visible) continue;
      for (UINT pass = 0; pass < passes; ++pass) {
        effect->BeginPass(pass);
        effect->SetTexture("diffuse_texture", model->texture);
        // The size of one animation frame as a fraction of the texture: a sheet of 4 by 2 frames
        // gives 0.25 and 0.5.
        const float frames[2] = {1.0f / static_cast<float>(model->nframeshorizontal),
                                 1.0f / static_cast<float>(model->nframesvertical)};
        effect->SetFloatArray("inv_nframes", frames, 2);
        effect->SetFloatArray("camera_left", &camera->left.x, 3);
        effect->SetFloatArray("camera_up", &camera->up.x, 3);
        effect->SetFloat("glow_level", glowing ? 1.0f : 0.0f);
        effect->SetFloat("particle_softness", model->particle.softness);
        drawparticlesystem(i);
        effect->EndPass();
      }
    }
    effect->End();
  };
  drawkind(plaintechnique, false);
  drawkind(glowingtechnique, true);
}
