#include "app/winmain.h"

#include "core/combatparams.h"
#include "core/gameparams.h"
#include "core/gameparamsreader.h"
#include "app/gsengine.h"
#include "app/inputmanager.h"
#include "app/mainloop.h"
#include "app/statemanager.h"
#include "characters/combatcensus.h"
#include "platform/timer.h"
#include "platform/tweakbar.h"
#include "render/device.h"
#include "scripting/console.h"
#include "scripting/scriptmanager.h"

GameParams gameparams;

namespace {

const char* const windowClassName = "D3D Tutorial";

// Created before the entry runs, in this order, so that they are destroyed
// after everything created later.
CConsole& consoleInstance = CConsole::getinstance();
CCombatCensus& combatCensusInstance = CCombatCensus::getinstance();
CScriptManager& scriptManagerInstance = CScriptManager::getinstance();
CConsole* const consoleForWindow = &consoleInstance;

}  // namespace

// After the console pointer, as the start-up order has it.
CombatParams combatparams;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (TwEventWin(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_SETFOCUS:
      if (!gameparams.fullscreen) CStateManager::getinstance().input->focus = true;
      break;
    case WM_KILLFOCUS:
      if (!gameparams.fullscreen) CStateManager::getinstance().input->focus = false;
      break;
    case WM_KEYDOWN:
      // The console opens only in a level, where it has a Lua state to run lines in.
      if (wParam == CConsole::togglekey && CStateManager::getinstance().current == "engine")
        consoleForWindow->toggle();
      if (consoleForWindow->isopen() && (wParam == VK_UP || wParam == VK_DOWN))
        consoleForWindow->nexthistory();
      // The tuning bars' key, as their labels name it, while the console is closed.
      if (wParam == 'O' && !consoleForWindow->isopen() && CStateManager::getinstance().current == "engine")
        GSEngine::getinstance().toggletweakbars();
      break;
    case WM_CHAR:
      if (consoleForWindow->isopen()) consoleForWindow->onchar(static_cast<char>(wParam));
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void applyautores(GameParams& params) {
  if (!params.autores) return;
  RECT desktop;
  if (GetWindowRect(GetDesktopWindow(), &desktop)) {
    params.width = desktop.right - desktop.left;
    params.height = desktop.bottom - desktop.top;
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  {
    GameParamsReader reader(".\\data\\config\\");
    std::pair<GameParams, CombatParams> loaded = reader.load();
    gameparams = loaded.first;
    combatparams = loaded.second;
  }

  WNDCLASSEXA wc{};
  wc.cbSize = 48;
  wc.style = CS_CLASSDC;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = windowClassName;
  RegisterClassExA(&wc);

  MainLoop loop;

  applyautores(gameparams);

  HWND window = CreateWindowExA(WS_EX_APPWINDOW, windowClassName, "Mossvale", WS_OVERLAPPEDWINDOW, 0,
                                0, gameparams.width, gameparams.height, nullptr, nullptr, instance,
                                nullptr);
  if (!window) {
    // Without a window nothing could ever end the loop below.
    OutputDebugStringA("The game window could not be created; ending.\n");
    return 1;
  }
  if (!createdevice(window)) {
    // Nothing can be drawn without the device: say so and end.
    MessageBoxA(nullptr, "The graphics device could not be created (OpenGL 4.5 is needed).", "Mossvale",
                MB_OK | MB_ICONERROR);
    UnregisterClassA(windowClassName, instance);
    return 1;
  }

  CStateManager& manager = CStateManager::getinstance();

  ShowWindow(window, SW_SHOWDEFAULT);
  UpdateWindow(window);

  loop.run(manager);
  // The window closed: the screen is left as a switch would leave it, so that
  // a level closed with the window is unloaded and its targets released.
  manager.leavecurrent();
  releasedevice();

  UnregisterClassA(windowClassName, instance);
  return 0;
}
