// Each visible bar is an ImGui window at its rectangle: its rows under
// collapsing headers by group, sliders where a row has a range, read-only
// rows as text, buttons calling back. ImGui 1.86 takes its input through the
// io fields, which the window messages fill; it writes no settings file.
#include "platform/imgui/tweakbar_imgui.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <cmath>
#include <string>

#include "platform/direct3d9.h"
#include "platform/gl/gl_device.h"
#include "platform/timer.h"
#include "platform/tweakbar.h"

namespace twimgui {

namespace {

// These variables are the one drawing session that the functions below share: start sets device
// and context together and stop clears them together, so a non-null context means both can be
// used. Between frames, event writes mouse, key and text input into ImGui's io. draw then builds
// and renders the visible bars through bar and row, and copies ImGui's wish for the mouse and
// keyboard into the two want flags. event and capturing answer from those flags, so their answers
// date from the last draw.
GLDevice* device = nullptr;
ImGuiContext* context = nullptr;
int width = 0, height = 0;
DWORD lastframe = 0;
bool wantmouse = false, wantkeyboard = false;

// ImGui looks a key up by the index in KeyMap, and event files KeysDown by virtual key code, so
// each pair leads from ImGui's key to that code. The letters serve the editing shortcuts of text
// fields, such as Ctrl+C.
constexpr int KEYS_TO_MAP[][2] = {
    {ImGuiKey_Tab, VK_TAB},         {ImGuiKey_LeftArrow, VK_LEFT},   {ImGuiKey_RightArrow, VK_RIGHT},
    {ImGuiKey_UpArrow, VK_UP},      {ImGuiKey_DownArrow, VK_DOWN},   {ImGuiKey_PageUp, VK_PRIOR},
    {ImGuiKey_PageDown, VK_NEXT},   {ImGuiKey_Home, VK_HOME},        {ImGuiKey_End, VK_END},
    {ImGuiKey_Insert, VK_INSERT},   {ImGuiKey_Delete, VK_DELETE},    {ImGuiKey_Backspace, VK_BACK},
    {ImGuiKey_Space, VK_SPACE},     {ImGuiKey_Enter, VK_RETURN},     {ImGuiKey_Escape, VK_ESCAPE},
    {ImGuiKey_A, 'A'},              {ImGuiKey_C, 'C'},               {ImGuiKey_V, 'V'},
    {ImGuiKey_X, 'X'},              {ImGuiKey_Y, 'Y'},               {ImGuiKey_Z, 'Z'},
};

// The row's address is its ImGui ID, so rows with equal labels stay apart; the address must stay
// the same between frames for a drag to go on.
void row(TwRow& r) {
  ImGui::PushID(&r);
  const char* label = r.label.c_str();
  // NaN in either bound means no range, and the row gets a drag field instead of a slider.
  const bool ranged = !std::isnan(r.min) && !std::isnan(r.max);
  if (r.button) {
    // The callback runs in the middle of the frame, while bar is still walking the rows.
    if (ImGui::Button(label) && r.callback) r.callback(r.clientdata);
  } else if (r.readonly || r.type == TW_TYPE_STDSTRING) {
    // A string row comes here even when it is not read-only, so strings are shown but never
    // edited.
    switch (r.type) {
      case TW_TYPE_BOOLCPP: ImGui::Text("%s: %s", label, *static_cast<bool*>(r.variable) ? "true" : "false"); break;
      case TW_TYPE_INT32: ImGui::Text("%s: %d", label, *static_cast<int*>(r.variable)); break;
      case TW_TYPE_FLOAT: ImGui::Text("%s: %g", label, *static_cast<float*>(r.variable)); break;
      case TW_TYPE_STDSTRING: ImGui::Text("%s: %s", label, static_cast<std::string*>(r.variable)->c_str()); break;
      default: ImGui::TextUnformatted(label); break;
    }
  } else if (r.type == TW_TYPE_BOOLCPP) {
    ImGui::Checkbox(label, static_cast<bool*>(r.variable));
  } else if (r.type == TW_TYPE_INT32) {
    int* v = static_cast<int*>(r.variable);
    if (ranged) ImGui::SliderInt(label, v, static_cast<int>(r.min), static_cast<int>(r.max));
    else ImGui::DragInt(label, v);
  } else if (r.type == TW_TYPE_FLOAT) {
    float* v = static_cast<float*>(r.variable);
    const float step = std::isnan(r.step) ? 0.01f : r.step;
    if (ranged) ImGui::SliderFloat(label, v, r.min, r.max, "%.3f");
    else ImGui::DragFloat(label, v, step);
  }
  // The help text goes through "%s" so that a percent sign in it is not read as a format.
  if (!r.help.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", r.help.c_str());
  const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
  // The rectangle is in ImGui's coordinates, from the top left; turnover changes only the draw
  // data, so it stays valid for either kind of target.
  r.area[0] = low.x;
  r.area[1] = low.y;
  r.area[2] = high.x;
  r.area[3] = high.y;
  ImGui::PopID();
}

void bar(TwBar& b) {
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(b.x), static_cast<float>(b.y)));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(b.width), static_cast<float>(b.height)));
  // ImGui makes the window's ID from the part after ### alone, so the label can change while the
  // window stays the same. Label Camera and name cam give Camera###cam.
  const std::string title = b.label + "###" + b.name;
  if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    std::string group;
    bool open = true;
    for (TwRow& r : b.rows) {
      // A row in a closed group is not drawn and keeps this empty rectangle.
      r.area[0] = r.area[1] = r.area[2] = r.area[3] = 0;
      // A header is drawn where the group differs from the row before, so the rows of one group
      // must be adjacent to share one. Groups A, A, B give two headers; A, B, A give three.
      if (r.group != group) {
        group = r.group;
        open = group.empty() || ImGui::CollapsingHeader(group.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
      }
      if (open) row(r);
    }
  }
  // ImGui wants End for every Begin, even one that returned false.
  ImGui::End();
}

// A back buffer in its texture has rows from the top, OpenGL's run from the
// bottom: each vertex and clip rectangle is turned over the picture's middle
// line. Drawn in the window, the bars need no turning.
void turnover(ImDrawData* data) {
  // With a height of 600, a vertex at y 100 moves to 500. A clip rectangle from 100 to 150 becomes
  // 450 to 500: its edges trade places, so the old top is saved before it is overwritten.
  const float h = data->DisplaySize.y;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    ImDrawList* list = data->CmdLists[l];
    for (ImDrawVert& v : list->VtxBuffer) v.pos.y = h - v.pos.y;
    for (ImDrawCmd& c : list->CmdBuffer) {
      const float top = c.ClipRect.y;
      c.ClipRect.y = h - c.ClipRect.w;
      c.ClipRect.w = h - top;
    }
  }
}

}  // namespace

// The pointer must have been an IDirect3DDevice9 pointer before it became void, since the cast
// back cannot check it. Calling stop first lets a second start replace the session without leaking
// its context.
bool start(void* given) {
  stop();
  auto* d3d = static_cast<IDirect3DDevice9*>(given);
  device = dynamic_cast<GLDevice*>(d3d);
  if (!device || !device->makecurrent()) {
    device = nullptr;
    return false;
  }
  context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  for (const auto& k : KEYS_TO_MAP) io.KeyMap[k[0]] = k[1];
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    // Both pointers go back to null, so running reports false and a later stop has nothing to
    // undo.
    ImGui::DestroyContext(context);
    context = nullptr;
    device = nullptr;
    return false;
  }
  lastframe = timeGetTime();
  return true;
}

void stop() {
  if (context) {
    // The backend's shutdown needs both a current OpenGL context and the ImGui context, so it
    // comes before DestroyContext.
    if (device && device->makecurrent()) {
      ImGui_ImplOpenGL3_Shutdown();
    } else {
      // The window is gone (closed in a level), so no OpenGL call may be made
      // and the backend's objects went with the context; its own record, plain
      // data that the library allocated, is still freed.
      ImGuiIO& io = ImGui::GetIO();
      ImGui::MemFree(io.BackendRendererUserData);
      io.BackendRendererUserData = nullptr;
      io.BackendRendererName = nullptr;
    }
    ImGui::DestroyContext(context);
  }
  context = nullptr;
  device = nullptr;
  wantmouse = wantkeyboard = false;
}

bool running() { return context != nullptr; }

void resize(int w, int h) {
  width = w;
  height = h;
}

void draw(const std::vector<TwBar*>& bars) {
  bool shown = false;
  for (TwBar* b : bars) shown = shown || b->visible;
  // With nothing to show the flags are cleared, or the last frame's answer would go on claiming
  // input for hidden bars.
  if (!context || !shown) {
    wantmouse = wantkeyboard = false;
    return;
  }
  device->drawonbackbuffer([&](int w, int h, bool rowsfromtop) {
    ImGuiIO& io = ImGui::GetIO();
    // A positive size from resize wins over the back buffer's own, separately for width and
    // height.
    io.DisplaySize = ImVec2(static_cast<float>(width > 0 ? width : w), static_cast<float>(height > 0 ? height : h));
    const DWORD now = timeGetTime();
    // ImGui needs a time step above zero, so two draws within the same millisecond count as 1/60
    // second; 16 ms apart gives 0.016.
    io.DeltaTime = now > lastframe ? (now - lastframe) / 1000.0f : 1.0f / 60;
    lastframe = now;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    for (TwBar* b : bars)
      if (b->visible) bar(*b);
    ImGui::Render();
    // The draw data exists only after Render, and must be turned before the backend draws it.
    if (rowsfromtop) turnover(ImGui::GetDrawData());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    wantmouse = io.WantCaptureMouse;
    wantkeyboard = io.WantCaptureKeyboard;
  });
}

bool event(UINT message, WPARAM wParam, LPARAM lParam, bool shown) {
  if (!context) return false;
  ImGuiIO& io = ImGui::GetIO();
  // The cursor's x and y in the low and high words of the message's parameter.
  const float x = static_cast<float>(static_cast<short>(lParam & 0xffff));
  // The cast to short keeps the sign, so a cursor left of or above the window gives negative
  // coordinates: 0xffff is -1.
  const float y = static_cast<float>(static_cast<short>((lParam >> 16) & 0xffff));
  switch (message) {
    case WM_MOUSEMOVE:
      io.MousePos = ImVec2(x, y);
      return shown && wantmouse;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      io.MousePos = ImVec2(x, y);
      // A press counts only while bars are shown, but a release is always taken, so no button
      // stays down after the bars are hidden.
      io.MouseDown[message == WM_LBUTTONDOWN ? 0 : message == WM_RBUTTONDOWN ? 1 : 2] = shown;
      return shown && wantmouse;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      io.MouseDown[message == WM_LBUTTONUP ? 0 : message == WM_RBUTTONUP ? 1 : 2] = false;
      return shown && wantmouse;
    case WM_MOUSEWHEEL:
      // One wheel notch is 120 and the word is signed: -240 adds -2. Messages between two frames
      // add up.
      io.MouseWheel += static_cast<short>((wParam >> 16) & 0xffff) / 120.0f;
      return shown && wantmouse;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // KeysDown has 512 entries, which the bound protects. Releases are stored even when the bars
      // are hidden.
      if (wParam < 512) io.KeysDown[wParam] = message == WM_KEYDOWN && shown;
      if (wParam == VK_SHIFT) io.KeyShift = message == WM_KEYDOWN;
      if (wParam == VK_CONTROL) io.KeyCtrl = message == WM_KEYDOWN;
      return shown && wantkeyboard;
    case WM_CHAR:
      if (shown && wantkeyboard) io.AddInputCharacter(static_cast<unsigned int>(wParam));
      return shown && wantkeyboard;
    default:
      return false;
  }
}

bool capturing() { return context && (wantmouse || wantkeyboard); }

}  // namespace twimgui
