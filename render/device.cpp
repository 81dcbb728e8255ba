/*
 * Creates and holds the Direct3D 9 object and the one device that drawing code fetches through
 * getdevice. createdevice takes the picture size and window mode from gameparams, then sets the
 * starting render and sampler states. releasedevice drops both pointers, after which createdevice
 * can run again.
 */
#include "render/device.h"

#include "core/debugprint.h"
#include "core/gameparams.h"

namespace {

LPDIRECT3D9 direct3d = nullptr;
LPDIRECT3DDEVICE9 device = nullptr;

void setsamplerstates(LPDIRECT3DDEVICE9 d) {
  d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
}

}  // namespace

bool createdevice(HWND window) {
  // A repeated call keeps the existing device and its states and ignores the window passed.
  if (device) return true;
  direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!direct3d) {
    debugprint("The graphics device could not be created: there is no Direct3D object.\n");
    return false;
  }
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = static_cast<UINT>(gameparams.width);
  parameters.BackBufferHeight = static_cast<UINT>(gameparams.height);
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = window;
  parameters.Windowed = gameparams.fullscreen ? FALSE : TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &parameters, &device))) {
    debugprint("The graphics device could not be created.\n");
    device = nullptr;
    // The Direct3D object goes too, so that a retry starts from null instead of overwriting a
    // pointer that still holds a reference.
    direct3d->Release();
    direct3d = nullptr;
    return false;
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  // If the query fails, this starting value still makes the test below turn depth testing on.
  DWORD zenable = D3DZB_FALSE;
  device->GetRenderState(D3DRS_ZENABLE, &zenable);
  if (zenable != D3DZB_TRUE) device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  setsamplerstates(device);
  device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
  return true;
}

void releasedevice() {
  // The device is released before the object that created it; the null checks make a second call
  // do nothing.
  if (device) device->Release();
  device = nullptr;
  if (direct3d) direct3d->Release();
  direct3d = nullptr;
}

LPDIRECT3DDEVICE9 getdevice() { return device; }
LPDIRECT3D9 getdirect3d() { return direct3d; }

// Swaps the pointer without changing any reference count, so the caller must keep the returned
// device to restore or release it.
LPDIRECT3DDEVICE9 testing_replacedevice(LPDIRECT3DDEVICE9 replacement) {
  LPDIRECT3DDEVICE9 previous = device;
  device = replacement;
  return previous;
}
