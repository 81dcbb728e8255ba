// The tuning bars: named bars of variables bound by address and buttons, laid
// out by definition strings (" Bar label='...' position='x y' size='w h' ",
// "group='G' label='l' min=0 max=1 step=0.01 help='...' "), drawn over the
// frame by TwDraw and fed by the window procedure through TwEventWin. A bar
// starts hidden; " Bar visible=true " shows it. Without a real drawing device
// the bars exist but draw nothing and take no message.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

struct TwBar;

enum TwGraphAPI { TW_OPENGL = 1, TW_DIRECT3D9 = 2 };
enum TwType { TW_TYPE_UNDEF = 0, TW_TYPE_BOOLCPP, TW_TYPE_INT32, TW_TYPE_FLOAT, TW_TYPE_STDSTRING };
typedef void (*TwButtonCallback)(void* clientdata);

// 1 on success, 0 on failure, as the tuning-bar library's calls answer.
int TwInit(TwGraphAPI api, void* device);
// Deletes every bar: handles to them are no longer valid.
int TwTerminate();
int TwWindowSize(int width, int height);
TwBar* TwNewBar(const char* name);
int TwDeleteBar(TwBar* bar);
// " BarName attribute=value ... ": label, position, size, visible (the others are kept as given).
int TwDefine(const char* definition);
int TwAddVarRW(TwBar* bar, const char* name, TwType type, void* variable, const char* definition);
int TwAddVarRO(TwBar* bar, const char* name, TwType type, void* variable, const char* definition);
int TwAddButton(TwBar* bar, const char* name, TwButtonCallback callback, void* clientdata, const char* definition);
// Draws the visible bars over what the back buffer holds.
int TwDraw();
// 1 when a visible bar takes the message (a click or key on it); window
// destruction, closing and focus messages are never taken.
int TwEventWin(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 while a shown bar holds the mouse or the keyboard: the game then takes neither.
int TwCapturesInput();

// What a bar holds, for the tests and for the drawing.
struct TwRow {
  std::string name;
  std::string definition;
  TwType type = TW_TYPE_UNDEF;
  void* variable = nullptr;
  bool readonly = false;
  bool button = false;
  TwButtonCallback callback = nullptr;
  void* clientdata = nullptr;
  // From the definition; empty or NaN when not given.
  std::string group, label, help;
  float min, max, step;
  // Where the row's control was last drawn, in window pixels (x0, y0, x1, y1); 0 when not drawn.
  float area[4] = {0, 0, 0, 0};
};
struct TwBar {
  std::string name;
  std::string definition;
  std::string label;
  int x = 16, y = 16, width = 200, height = 320;
  bool visible = false;
  std::vector<TwRow> rows;
};
// The bars in creation order.
const std::vector<TwBar*>& TwBars();
// Whether the bars draw and take input (a real device was given to TwInit).
bool TwDrawing();
