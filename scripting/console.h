// The in-game developer console: the last report lines of the script
// interface with their colours, a short history of typed lines, and Lua text
// typed over one or more lines that runs once a line holds ";".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/win32.h"

// One output line; the colour is on a 0 to 255 scale.
struct TConsoleLine {
  std::string text;
  float r = 0, g = 0, b = 0;
};

// A piece of console text placed on the screen, as drawing puts it.
struct TConsoleText {
  std::string text;
  RECT rect;
  float r, g, b;
};

class CConsole {
 public:
  static CConsole& getinstance();

  // The key the window procedure uses to open and close the console. The
  // console itself only hears keys while open, so opening needs a key of its
  // own; F1 types no character and no game action uses it.
  static constexpr int togglekey = VK_F1;
  static constexpr size_t maxlines = 6;
  static constexpr size_t maxhistory = 7;
  // Pixels from one text line to the next with the 13-pixel console font.
  static constexpr LONG lineheight = 15;

  // At every level load: closed, fresh font on the game's device, empty input
  // and pending text. History and lines stay as they are.
  void init();
  // At level unload: forget the history and the lines, close, release the font.
  void clear();

  bool isopen() const { return open; }
  void toggle();
  // Appends a line while the console is open; a closed console drops it.
  void print(const std::string& text, float r, float g, float b);
  // One typed character (Return, Backspace and Tab included).
  void onchar(char c);
  // The up and down arrow keys: recall the next history line.
  void nexthistory();

  // What an open console shows: the output lines in their colours from the
  // top of the output rectangle, then in the input rectangle the pending Lua
  // text (grey) and the line being typed (white). Nothing while closed.
  std::vector<TConsoleText> layout() const;
  // Draws the layout with the console font into the current target; the
  // caller is inside the frame's scene, before it presents.
  void render();

  std::vector<std::string> history;
  std::vector<TConsoleLine> lines;
  RECT outputrect{10, 500, 850, 950};
  RECT inputrect{10, 650, 850, 950};
  bool open = false;
  std::string input;
  std::string pending;
  uint32_t historyindex = 0;
  LPD3DXFONT font = nullptr;
  // Seam for tests: told every line printed, whether the console is open or not.
  std::function<void(const TConsoleLine&)> onprint;

 private:
  void releasefont();
  void enterline();
  void close();
};
