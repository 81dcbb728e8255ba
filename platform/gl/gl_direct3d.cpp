// The Direct3D object: the one adapter is the OpenGL driver of the display,
// and its devices live on SDL windows.
#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/autoplay.h"
#include "platform/testing/graphics_readback.h"

namespace {

// The caller gets only an error code or a null pointer; the reason for it goes to the debug
// output.
void report(const std::string& why) { OutputDebugStringA(("The Direct3D device cannot be made: " + why + "\n").c_str()); }

// Holds nothing but its reference count, which starts at one for the caller, and passes no pointer
// to itself to the devices it makes.
class GLDirect3D final : public IDirect3D9 {
 public:
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    // The count is copied first because refs is gone once the object has deleted itself.
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !parameters) {
      report("only the hardware device of the default adapter exists");
      return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS& p = *parameters;
    HWND window = p.hDeviceWindow ? p.hDeviceWindow : focus;
    if (!window) {
      report("no window was given");
      return D3DERR_INVALIDCALL;
    }
    // Only a side given as zero is taken from the window: 0 by 600 on a client area of 1024 by 768
    // becomes 1024 by 600. If the client area cannot be read or is empty, the zero stays and is
    // refused below.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
      RECT client;
      if (GetClientRect(window, &client)) {
        if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(client.right - client.left);
        if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
      }
    }
    // These defaults are written through the reference into the caller's own structure, so the
    // caller can read back what was chosen. They must come before the check below, which knows
    // only settled values.
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferCount > 1 ||
        (p.BackBufferFormat != D3DFMT_X8R8G8B8 && p.BackBufferFormat != D3DFMT_A8R8G8B8) ||
        p.MultiSampleType != D3DMULTISAMPLE_NONE ||
        (p.EnableAutoDepthStencil && !isdepthformat(p.AutoDepthStencilFormat))) {
      report("the presentation parameters ask for what the device cannot do");
      return D3DERR_INVALIDCALL;
    }
    // The window that was settled on, perhaps the focus window, is stored before the device is
    // made from these parameters.
    p.hDeviceWindow = window;
    std::string why;
    GLDevice* made = GLDevice::create(window, p, &why);
    if (!made) {
      report(why);
      return D3DERR_NOTAVAILABLE;
    }
    *device = made;
    // Scripted runs take their screenshots of this device's back buffer; the
    // device takes the hook back when it goes.
    autoplay_setscreenshot([made](const std::string& path) { return testing_savebackbuffer(made, path); });
    return D3D_OK;
  }

 private:
  ULONG refs = 1;
};

}  // namespace

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) {
    report("the program was built for another version of the interface");
    return nullptr;
  }
  if (!sdl_video_ready()) {
    report("no display can be opened");
    return nullptr;
  }
  return new GLDirect3D;
}
