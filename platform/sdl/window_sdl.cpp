// Window class, window and message queue on SDL2. SDL events become window
// messages in a queue of our own, from which PeekMessageA takes one per call.
// As on Windows the queue holds at most one mouse move, and the cursor calls
// speak the back buffer's pixels when the window shows it stretched.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "platform/sdl/keymap_sdl.h"
#include "platform/sdl/sdl_window.h"
#include "platform/testing/autoplay.h"
#include "platform/testing/input_script.h"
#include "platform/timer.h"
#include "platform/win32.h"

struct HWND__ {
  SDL_Window* sdl = nullptr;
  WNDPROC proc = nullptr;
  std::string className;
  bool desktop = false;
  // The size of the picture drawn into the window (0 until a device says):
  // where it differs from the window's, the cursor is mapped between them.
  int backbufferwidth = 0;
  int backbufferheight = 0;
};

namespace {

struct WindowSystem {
  std::map<std::string, WNDCLASSEXA> classes;
  std::vector<std::unique_ptr<HWND__>> windows;
  std::deque<MSG> queue;
  bool injectedKeys[256] = {};
  int cursorCounter = 0;
  bool cursorInjected = false;
  POINT injectedCursor{0, 0};
  // The pointer in the first window's own pixels, as its last motion or
  // warp left it: a motion to that same point is no move.
  POINT pointer{-1, -1};
  // SetCursorPos's position, in the game's pixels, answered by GetCursorPos
  // until a newer motion of the pointer arrives: SDL's own mouse state learns
  // of a warp only when its event comes in.
  bool warped = false;
  POINT warpedCursor{0, 0};
  HWND__ desktopWindow;
  bool videoTried = false;
  bool videoReady = false;

  WindowSystem() { desktopWindow.desktop = true; }
};

WindowSystem& system() {
  static WindowSystem instance;
  return instance;
}

HWND windowOfSdl(Uint32 windowId) {
  for (auto& w : system().windows)
    if (w->sdl && SDL_GetWindowID(w->sdl) == windowId) return w.get();
  return nullptr;
}

HWND firstWindow() {
  for (auto& w : system().windows)
    if (w->sdl) return w.get();
  return nullptr;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = timeGetTime();
  auto& queue = system().queue;
  // At most one mouse move waits: a newer one gives it its position, so a
  // pointer moved every frame cannot fill the queue ahead of the keys.
  if (message == WM_MOUSEMOVE)
    for (MSG& waiting : queue)
      if (waiting.message == WM_MOUSEMOVE && waiting.hwnd == window) {
        waiting = msg;
        return;
      }
  queue.push_back(msg);
}

LPARAM packPoint(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

bool stretched(HWND window, int* w, int* h) {
  if (!window || !window->sdl || window->backbufferwidth <= 0 || window->backbufferheight <= 0) return false;
  SDL_GetWindowSize(window->sdl, w, h);
  return *w > 0 && *h > 0 && (*w != window->backbufferwidth || *h != window->backbufferheight);
}

// A point of the window in its own pixels, in the back buffer's pixels.
POINT toBackbuffer(HWND window, POINT p) {
  int w, h;
  if (!stretched(window, &w, &h)) return p;
  return POINT{static_cast<LONG>(static_cast<int64_t>(p.x) * window->backbufferwidth / w),
               static_cast<LONG>(static_cast<int64_t>(p.y) * window->backbufferheight / h)};
}

// A point of the back buffer, in the window's own pixels: the middle of the
// window pixels that show it, so that it maps back to itself.
POINT toWindow(HWND window, POINT p) {
  int w, h;
  if (!stretched(window, &w, &h)) return p;
  return POINT{static_cast<LONG>((2 * static_cast<int64_t>(p.x) + 1) * w / (2 * window->backbufferwidth)),
               static_cast<LONG>((2 * static_cast<int64_t>(p.y) + 1) * h / (2 * window->backbufferheight))};
}

POINT windowOrigin(HWND window) {
  int x = 0, y = 0;
  if (window && window->sdl) SDL_GetWindowPosition(window->sdl, &x, &y);
  return POINT{x, y};
}

// The pointer has moved to a point of the window, in its own pixels: a move
// message (in the game's pixels) unless it is where the pointer already was.
void pointerMoved(HWND window, int x, int y) {
  WindowSystem& s = system();
  if (window == firstWindow()) {
    if (s.pointer.x == x && s.pointer.y == y) return;
    s.pointer = POINT{x, y};
    s.warped = false;
  }
  POINT at = toBackbuffer(window, POINT{x, y});
  post(window, WM_MOUSEMOVE, 0, packPoint(at.x, at.y));
}

// The test's cursor moves to a point of the screen, in the game's pixels.
void injectedMoved(POINT to) {
  WindowSystem& s = system();
  if (s.injectedCursor.x == to.x && s.injectedCursor.y == to.y) return;
  s.injectedCursor = to;
  HWND w = firstWindow();
  POINT origin = windowOrigin(w);
  post(w, WM_MOUSEMOVE, 0, packPoint(to.x - origin.x, to.y - origin.y));
}

void appendLatin1Chars(HWND window, const char* utf8) {
  // Text reaches the game as 8-bit Latin-1 codes; characters beyond it are dropped.
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t code = 0;
    int extra = 0;
    if (*s < 0x80) code = *s;
    else if ((*s & 0xE0) == 0xC0) { code = *s & 0x1F; extra = 1; }
    else if ((*s & 0xF0) == 0xE0) { code = *s & 0x0F; extra = 2; }
    else { code = *s & 0x07; extra = 3; }
    ++s;
    for (int i = 0; i < extra && *s; ++i, ++s) code = (code << 6) | (*s & 0x3F);
    if (code < 256) post(window, WM_CHAR, code, 1);
  }
}

void translateEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (HWND w = firstWindow()) post(w, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT: {
      HWND w = windowOfSdl(e.window.windowID);
      if (!w) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) post(w, WM_CLOSE, 0, 0);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) post(w, WM_SETFOCUS, 0, 0);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) post(w, WM_KILLFOCUS, 0, 0);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = sdl_scancode_to_vk(e.key.keysym.scancode);
      if (vk == 0) break;
      HWND w = windowOfSdl(e.key.windowID);
      if (!w) w = firstWindow();
      LPARAM lParam = 1 | (e.key.repeat ? (1 << 30) : 0);
      post(w, e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), lParam);
      break;
    }
    case SDL_TEXTINPUT: {
      HWND w = windowOfSdl(e.text.windowID);
      appendLatin1Chars(w ? w : firstWindow(), e.text.text);
      break;
    }
    case SDL_MOUSEMOTION: {
      HWND w = windowOfSdl(e.motion.windowID);
      if (w) pointerMoved(w, e.motion.x, e.motion.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      HWND w = windowOfSdl(e.button.windowID);
      if (!w) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT message = 0;
      if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      POINT at = toBackbuffer(w, POINT{e.button.x, e.button.y});
      if (message) post(w, message, 0, packPoint(at.x, at.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      HWND w = windowOfSdl(e.wheel.windowID);
      if (w) post(w, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(e.wheel.y * 120)) << 16, 0);
      break;
    }
    default:
      break;
  }
}

void pumpEvents() {
  if (!system().videoReady) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translateEvent(e);
}

}  // namespace

bool sdl_video_ready() {
  WindowSystem& s = system();
  if (!s.videoTried) {
    s.videoTried = true;
    s.videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!s.videoReady) {
      std::string text = std::string("No display could be opened: ") + SDL_GetError() + "\n";
      OutputDebugStringA(text.c_str());
    }
  }
  return s.videoReady;
}

SDL_Window* sdl_window_of(HWND window) { return window ? window->sdl : nullptr; }

void sdl_setbackbuffersize(HWND window, int width, int height) {
  if (!window) return;
  window->backbufferwidth = width;
  window->backbufferheight = height;
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName) return 0;
  auto& classes = system().classes;
  if (classes.count(wc->lpszClassName)) return 0;
  classes[wc->lpszClassName] = *wc;
  return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  return system().classes.erase(className ? className : "") ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
  WindowSystem& s = system();
  auto found = s.classes.find(className ? className : "");
  if (found == s.classes.end()) return nullptr;
  if (!sdl_video_ready()) return nullptr;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  // The size given is the client area: it is the size of the back buffer.
  SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  if (!sdl) {
    std::string text = std::string("The window could not be created: ") + SDL_GetError() + "\n";
    OutputDebugStringA(text.c_str());
    return nullptr;
  }
  auto window = std::make_unique<HWND__>();
  window->sdl = sdl;
  window->proc = found->second.lpfnWndProc;
  window->className = found->first;
  HWND handle = window.get();
  s.windows.push_back(std::move(window));
  SDL_StartTextInput();
  return handle;
}

BOOL DestroyWindow(HWND window) {
  if (!window || !window->sdl) return FALSE;
  if (window->proc) window->proc(window, WM_DESTROY, 0, 0);
  SDL_DestroyWindow(window->sdl);
  window->sdl = nullptr;
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  if (!window || !window->sdl) return FALSE;
  bool wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
  if (command == SW_HIDE) SDL_HideWindow(window->sdl);
  else SDL_ShowWindow(window->sdl);
  return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) { return window && window->sdl ? TRUE : FALSE; }

HINSTANCE GetModuleHandleA(LPCSTR) {
  static char moduleTag;
  return reinterpret_cast<HINSTANCE>(&moduleTag);
}

HWND GetDesktopWindow() { return &system().desktopWindow; }

HWND GetForegroundWindow() {
  for (auto& w : system().windows)
    if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) return w.get();
  return nullptr;
}

int GetWindowTextA(HWND window, LPSTR text, int maxCount) {
  if (!window || !window->sdl || !text || maxCount <= 0) return 0;
  std::string title = SDL_GetWindowTitle(window->sdl);
  size_t n = std::min(title.size(), static_cast<size_t>(maxCount - 1));
  title.copy(text, n);
  text[n] = 0;
  return static_cast<int>(n);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!window || !rect) return FALSE;
  if (window->desktop) {
    SDL_DisplayMode mode;
    if (!sdl_video_ready() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return FALSE;
    *rect = RECT{0, 0, mode.w, mode.h};
    return TRUE;
  }
  if (!window->sdl) return FALSE;
  int x, y, w, h;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &w, &h);
  *rect = RECT{x, y, x + w, y + h};
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!window || !rect) return FALSE;
  if (window->desktop) return GetWindowRect(window, rect);
  if (!window->sdl) return FALSE;
  int w, h;
  SDL_GetWindowSize(window->sdl, &w, &h);
  *rect = RECT{0, 0, w, h};
  return TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  pumpEvents();
  autoplay_pass(firstWindow());
  auto& queue = system().queue;
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (window && it->hwnd != window) continue;
    if ((filterMin || filterMax) && (it->message < filterMin || it->message > filterMax)) continue;
    *msg = *it;
    if (removeFlags & PM_REMOVE) queue.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  // Text input brings printable characters; the control keys that Win32 turns
  // into characters are made here.
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      system().queue.push_front(MSG{msg->hwnd, WM_CHAR, msg->wParam, msg->lParam, msg->time, msg->pt});
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd || !msg->hwnd->proc) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

void PostQuitMessage(int exitCode) { post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  post(window, message, wParam, lParam);
  return TRUE;
}

// Screen coordinates here are the window's origin plus the game's pixels in it.
BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  WindowSystem& s = system();
  if (s.cursorInjected) {
    *point = s.injectedCursor;
    return TRUE;
  }
  // Motions up to now, so that a newer one than the last warp counts.
  pumpEvents();
  if (s.warped) {
    *point = s.warpedCursor;
    return TRUE;
  }
  POINT at{0, 0};
  HWND w = firstWindow();
  if (s.videoReady) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    at = toBackbuffer(w, POINT{x, y});
    POINT origin = windowOrigin(w);
    at.x += origin.x;
    at.y += origin.y;
  }
  *point = at;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  WindowSystem& s = system();
  if (s.cursorInjected) {
    injectedMoved(POINT{x, y});
    return TRUE;
  }
  HWND w = firstWindow();
  if (!w) return FALSE;
  // Motions from before the warp come in first, so that none of them is
  // taken for a newer one.
  pumpEvents();
  POINT origin = windowOrigin(w);
  POINT to = toWindow(w, POINT{x - origin.x, y - origin.y});
  if (s.pointer.x != to.x || s.pointer.y != to.y) {
    SDL_WarpMouseInWindow(w->sdl, to.x, to.y);
    pointerMoved(w, to.x, to.y);
  }
  s.warped = true;
  s.warpedCursor = POINT{x, y};
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!window || !window->sdl || !point) return FALSE;
  int wx, wy;
  SDL_GetWindowPosition(window->sdl, &wx, &wy);
  point->x -= wx;
  point->y -= wy;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!window || !window->sdl || !point) return FALSE;
  int wx, wy;
  SDL_GetWindowPosition(window->sdl, &wx, &wy);
  point->x += wx;
  point->y += wy;
  return TRUE;
}

int ShowCursor(BOOL show) {
  // Win32's display counter: the cursor shows while it is zero or more.
  int& counter = system().cursorCounter;
  counter += show ? 1 : -1;
  if (system().videoReady) SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return counter;
}

SHORT GetAsyncKeyState(int virtualKey) {
  virtualKey &= 0xFF;
  WindowSystem& s = system();
  bool down = s.injectedKeys[virtualKey];
  if (!down && s.videoReady) {
    SDL_PumpEvents();
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON) {
      Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
      Uint32 mask = virtualKey == VK_LBUTTON   ? SDL_BUTTON(SDL_BUTTON_LEFT)
                    : virtualKey == VK_RBUTTON ? SDL_BUTTON(SDL_BUTTON_RIGHT)
                                               : SDL_BUTTON(SDL_BUTTON_MIDDLE);
      down = (buttons & mask) != 0;
    } else {
      const Uint8* keys = SDL_GetKeyboardState(nullptr);
      for (SDL_Scancode code : sdl_vk_to_scancodes(virtualKey)) down = down || keys[code];
    }
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  std::string line = std::string(caption ? caption : "") + ": " + (text ? text : "") + "\n";
  OutputDebugStringA(line.c_str());
  // Where nobody can answer a dialog, the box is not shown and the call fails.
  const char* noDialogs = std::getenv("MOSSVALE_NO_DIALOGS");
  if ((noDialogs && *noDialogs && *noDialogs != '0') || !sdl_video_ready()) return 0;
  Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "", nullptr) != 0) return 0;
  return IDOK;
}

void testing_postmessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  post(window, message, wParam, lParam);
}

void testing_setkey(int virtualKey, bool down) { system().injectedKeys[virtualKey & 0xFF] = down; }

void testing_clearkeys() {
  for (bool& key : system().injectedKeys) key = false;
}

void testing_setcursor(bool on, int x, int y) {
  system().cursorInjected = on;
  system().injectedCursor = POINT{x, y};
}

void testing_movepointer(HWND window, int x, int y) {
  WindowSystem& s = system();
  if (s.cursorInjected) {
    POINT origin = windowOrigin(window);
    injectedMoved(POINT{origin.x + x, origin.y + y});
    return;
  }
  if (!window || !window->sdl) return;
  SDL_WarpMouseInWindow(window->sdl, x, y);
  pointerMoved(window, x, y);
}

size_t testing_queuedmessages() { return system().queue.size(); }
