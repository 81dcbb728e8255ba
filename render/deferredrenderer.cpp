#include "render/deferredrenderer.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/gsengine.h"  // the in-level state draws the scene and the agents into each pass
#include "cameras/cameramanager.h"
#include "characters/gameagent.h"
#include "render/clearcolor.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "render/quadvertices.h"
#include "render/shadowbounds.h"
#include "render/staticmesh.h"
#include "world/gameworld.h"

namespace {

// How much larger than the light's reach "lightvolume.vert" draws its volume.
constexpr float volumegrowth = 1.1f;

// The farthest vertex of a volume mesh from its centre.
float meshreach(const CStaticMesh& mesh) {
  const uint32_t stride = mesh.vertexsize();
  float farthest = 0;
  if (stride < 12) return 0;
  for (size_t at = 0; at + 12 <= mesh.vertexdata.size(); at += stride) {
    float p[3];
    std::memcpy(p, mesh.vertexdata.data() + at, sizeof p);
    farthest = std::max(farthest, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
  }
  return farthest;
}

// Whether the light's volume lies wholly beyond the view's near plane, the
// eye outside it: a sphere around the eye that holds the near plane's
// corners does not meet the sphere that holds the volume. A mesh without
// vertices to measure may lie anywhere: never.
bool volumebeyondnearplane(const TLight& light, float reach, const GameCamera& camera) {
  if (!(reach > 0)) return false;
  const float t = std::tan(camera.fov / 2);
  const float nearcorner = camera.nearplane * std::sqrt(1 + t * t + t * t * camera.aspect * camera.aspect);
  const D3DXVECTOR3 d = light.position - camera.eye;
  return D3DXVec3Length(&d) > reach * volumegrowth * light.currentmaxradius + nearcorner;
}

// A light's volume (a unit sphere) scaled by its current reach, at its place.
D3DXMATRIX volumeplacement(const TLight& light) {
  D3DXMATRIX scale, move, placed;
  float r = light.currentmaxradius;
  D3DXMatrixScaling(&scale, r, r, r);
  D3DXMatrixTranslation(&move, light.position.x, light.position.y, light.position.z);
  D3DXMatrixMultiply(&placed, &scale, &move);
  return placed;
}

}  // namespace

D3DXMATRIX shadowbias() {
  D3DXMATRIX bias;
  D3DXMatrixIdentity(&bias);
  bias._11 = 0.5f;
  bias._22 = -0.5f;
  bias._41 = 0.5f;
  bias._42 = 0.5f;
  return bias;
}

void TDeferredRenderer::create(int32_t w, int32_t h) {
  width = w;
  height = h;
  gbuffer.create(w, h, D3DFMT_A16B16G16R16, D3DFMT_D16, true, 1);
  lighttarget.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_D16, true, 1);
  shadowtarget.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN, false, 1);
  particlecomposite.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_D16, true, 1);
  compositetarget.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN, true, 1);
}

void TDeferredRenderer::release() {
  gbuffer.release();
  lighttarget.release();
  shadowtarget.release();
  particlecomposite.release();
  compositetarget.release();
}

void TDeferredRenderer::renderframe() {
  CGameWorld& world = CGameWorld::getinstance();
  GSEngine& engine = GSEngine::getinstance();
  LPDIRECT3DDEVICE9 device = getdevice();
  LPD3DXEFFECT effect = world.effect;
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!device || !effect || !camera) return;
  effect->SetFloat("camera_zfar", camera->farplane);
  effect->SetFloat("world_time", world.levelclock);

  if (SUCCEEDED(gbuffer.bind())) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    engine.setpassparams(camera, nullptr);
    engine.drawscene(true);
    if (engine.characters) engine.drawagents("GBufferSkinTech");
    gbuffer.unbind();
  }
  engine.passdone("G-buffer");
  effect->SetTexture("gbuffer_texture", gbuffer.gettexture());
  float t = std::tan(camera->fov / 2);
  const float tanaspect[2] = {camera->aspect * t, -t};
  effect->SetFloatArray("TanAspect", tanaspect, 2);

  if (SUCCEEDED(lighttarget.bind())) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clearcolor(255, world.tuning.ambientcolor), 1.0f, 0);
    drawpointlights(*camera);
    lighttarget.unbind();
  }
  engine.passdone("point lights");
  if (SUCCEEDED(shadowtarget.bind())) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    drawdirectionallight(*camera);
    shadowtarget.unbind();
  }
  engine.passdone("shadow");
  effect->SetTexture("light_texture", lighttarget.gettexture());
  effect->SetTexture("shadow_texture", shadowtarget.gettexture());
}

// Every light shares one volume mesh, so each pass binds its vertex stream
// once, with the first light drawn, and draws the others with their indices
// and parameters only. A light that is skipped (disabled, out of view, or
// without a volume that can be drawn) binds nothing and so cannot leave the
// lights after it without a stream; a light with a mesh of its own binds it.
//
// A light adds nothing outside its (convex) volume, so each volume is drawn
// against the G-buffer's depth, which the light target shares: where the eye
// may be inside it, its far side, only where the scene lies in front of it
// (the technique's states); where the whole volume lies beyond the near
// plane, its near side, only where the scene lies behind it. Either way the
// pixels left out are those whose point lies outside the volume.
void TDeferredRenderer::drawpointlights(GameCamera& camera) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  LPDIRECT3DDEVICE9 device = getdevice();
  GSEngine& engine = GSEngine::getinstance();
  auto& lights = TLightManager::getinstance().lights;
  UINT passes = 0;
  effect->SetTechnique("DorvoTech");
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass) {
    effect->BeginPass(pass);
    engine.setpassparams(&camera, nullptr);
    const CStaticMesh* bound = nullptr;
    const CStaticMesh* measured = nullptr;
    float reach = 0;
    for (TLight& light : lights) {
      const D3DXVECTOR3& p = light.position;
      if (!light.enabled || !camera.issphereinfrustum(p.x, p.y, p.z, light.currentmaxradius)) continue;
      CStaticMesh* volume = light.volumemesh;
      if (!volume || !volume->vertexbuffer || !volume->indexbuffer || volume->drawabletriangles() == 0) continue;
      D3DXVECTOR3 inview;
      D3DXVec3TransformCoord(&inview, &p, &camera.view);
      effect->SetFloatArray("light_pos_in_view_space", &inview.x, 3);
      effect->SetFloatArray("light_color", &light.shadercolor.x, 3);
      effect->SetFloat("light_min_radius", light.currentminradius);
      effect->SetFloat("light_max_radius", light.currentmaxradius);
      D3DXMATRIX placed = volumeplacement(light);
      effect->SetMatrix("world", &placed);
      effect->SetMatrix("view_projection", &camera.viewprojection);
      effect->CommitChanges();
      if (volume != measured) {
        reach = meshreach(*volume);
        measured = volume;
      }
      const bool nearside = volumebeyondnearplane(light, reach, camera);
      setrenderstateifdifferent(device, D3DRS_CULLMODE, nearside ? D3DCULL_CW : D3DCULL_CCW);
      setrenderstateifdifferent(device, D3DRS_ZFUNC, nearside ? D3DCMP_LESSEQUAL : D3DCMP_GREATEREQUAL);
      if (volume != bound) volume->draw();
      else volume->drawnostream();
      bound = volume;
    }
    effect->EndPass();
  }
  effect->End();
}

void TDeferredRenderer::zmapdrawn(const GameAgent* caster, int32_t texels) {
  D3DXVECTOR3 corners[8];
  zmapcovered = TZmapWindow{};
  if (lightcamera && caster && caster->drawncorners(corners))
    zmapcovered = zmapwindow(corners, lightcamera->viewprojection, texels);
}

TScreenRect TDeferredRenderer::shadowrect(const GameCamera& camera) const {
  const TZmapWindow& window = zmapcovered;
  if (!lightcamera || window.u0 >= window.u1 || window.v0 >= window.v1) return TScreenRect{};
  return shadowscreenrect(camera.viewprojection, lightcamera->viewprojection, window, width, height);
}

void TDeferredRenderer::drawdirectionallight(GameCamera& camera) {
  drawdirectionallight(camera, shadowrect(camera));
}

// Pixels outside the rectangle keep the clear's 0, which is what the shader
// gives every point that no z-map texel hides.
void TDeferredRenderer::drawdirectionallight(GameCamera& camera, const TScreenRect& rect) {
  LPD3DXEFFECT effect = CGameWorld::getinstance().effect;
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!lightcamera || rect.empty()) return;
  const RECT cut{rect.x0, rect.y0, rect.x1, rect.y1};
  device->SetScissorRect(&cut);
  UINT passes = 0;
  effect->SetTechnique("DirectionalLightsTech");
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass) {
    effect->BeginPass(pass);
    D3DXVECTOR3 inview;
    D3DXVec3TransformCoord(&inview, &lightcamera->eye, &camera.view);
    effect->SetFloatArray("light_pos_in_view_space", &inview.x, 3);
    D3DXMATRIX inverseview, toworld, tolight;
    D3DXMatrixInverse(&inverseview, nullptr, &camera.view);
    D3DXMatrixMultiply(&toworld, &inverseview, &lightcamera->viewprojection);
    D3DXMATRIX bias = shadowbias();
    D3DXMatrixMultiply(&tolight, &toworld, &bias);
    effect->SetMatrix("view_space_to_light_proj_offset", &tolight);
    const float white[3] = {1, 1, 1};
    effect->SetFloatArray("light_color", white, 3);
    effect->SetFloat("shadow_opacity", CGameWorld::getinstance().tuning.shadowopacity);
    effect->CommitChanges();
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    drawclipquad();
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    effect->EndPass();
  }
  effect->End();
}

void TDeferredRenderer::composite() {
  CGameWorld& world = CGameWorld::getinstance();
  GSEngine& engine = GSEngine::getinstance();
  LPDIRECT3DDEVICE9 device = getdevice();
  GameCamera* camera = CameraManager::getinstance().getcurrentcamera();
  if (!device || !world.effect || !camera) return;
  engine.setpassparams(camera, nullptr);
  if (SUCCEEDED(compositetarget.bind())) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clearcolor(1, world.tuning.fogcolor), 1.0f, 0);
    // Draws only while the physics debug mode is not 0.
    if (world.dynamicsworld) world.dynamicsworld->debugDrawWorld();
    engine.drawscene(false);
    if (engine.characters) engine.drawagentscomposite("CompositeSkinStencilTech", "CompositeSkinStencilTech");
    engine.drawparticles(nullptr, "CompositeParticlesStencilTech");
    if (engine.showlightvolumes) drawlightvolumes();
    compositetarget.unbind();
  }
  engine.passdone("composite");
  if (SUCCEEDED(particlecomposite.bind())) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clearcolor(0, world.tuning.fogcolor), 1.0f, 0);
    engine.drawparticles("CompositeParticlesTech", nullptr);
    particlecomposite.unbind();
  }
  engine.passdone("particle composite");
}

void TDeferredRenderer::drawlightvolumes() {
  LPDIRECT3DDEVICE9 device = getdevice();
  auto& lights = TLightManager::getinstance().lights;
  int selected = GSEngine::getinstance().selectedlight;
  setrenderstateifdifferent(device, D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  setrenderstateifdifferent(device, D3DRS_CULLMODE, D3DCULL_NONE);
  setrenderstateifdifferent(device, D3DRS_ZWRITEENABLE, FALSE);
  for (size_t i = 0; i < lights.size(); ++i) {
    const TLight& light = lights[i];
    D3DXMATRIX placed = volumeplacement(light);
    device->SetTransform(D3DTS_WORLD, &placed);
    if (static_cast<int>(i) == selected && light.volumemesh) light.volumemesh->draw();
  }
  setrenderstateifdifferent(device, D3DRS_ZWRITEENABLE, TRUE);
  setrenderstateifdifferent(device, D3DRS_CULLMODE, D3DCULL_CW);
  setrenderstateifdifferent(device, D3DRS_FILLMODE, D3DFILL_SOLID);
}
