/*
 * Gathers typed characters into Lua text and keeps the latest report lines, drawing both as one
 * overlay. Characters collect in input; Return moves them to pending, which goes to CScriptManager
 * once a line holds a semicolon. init needs a working device for the font, while layout computes
 * every position without one and render draws the result.
 */
#include "scripting/console.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/debugprint.h"
#include "render/device.h"
#include "scripting/scriptmanager.h"

CConsole& CConsole::getinstance() {
  static CConsole instance;
  return instance;
}

void CConsole::init() {
  open = false;
  releasefont();
  if (FAILED(D3DXCreateFontA(getdevice(), 13, 0, FW_HEAVY, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             PROOF_QUALITY, DEFAULT_PITCH, "Arial", &font))) {
    font = nullptr;
    debugprint("The console font could not be created; the console draws nothing.\n");
  }
  outputrect = RECT{10, 500, 850, 950};
  inputrect = RECT{10, 650, 850, 950};
  input.clear();
  pending.clear();
  historyindex = 0;
}

void CConsole::clear() {
  history.clear();
  lines.clear();
  // Closed between levels, so nothing typed on the menus reaches Lua.
  close();
  releasefont();
}

void CConsole::releasefont() {
  if (font) font->Release();
  font = nullptr;
}

void CConsole::close() {
  open = false;
  input.clear();
  pending.clear();
}

void CConsole::toggle() {
  if (open)
    close();
  else
    open = true;
}

void CConsole::print(const std::string& text, float r, float g, float b) {
  if (onprint) onprint(TConsoleLine{text, r, g, b});
  if (!open) return;
  lines.push_back(TConsoleLine{text, r, g, b});
  if (lines.size() > maxlines) lines.erase(lines.begin());
}

void CConsole::onchar(char c) {
  switch (c) {
    case '\r':
      enterline();
      return;
    case '\b':
      if (!input.empty()) input.pop_back();
      return;
    case '\t':
      toggle();
      return;
    default:
      // Other control characters (Escape, for one) would only put invisible
      // bytes into the Lua text.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return;
      input += c;
  }
}

void CConsole::enterline() {
  if (input == "close") {
    toggle();
    return;
  }
  if (input == "exit") std::exit(-1);
  if (input == "clear") {
    history.clear();
    lines.clear();
    pending.clear();
    input.clear();
    return;
  }
  // A full history is emptied whole, not shifted: with seven lines stored, the eighth becomes the
  // only one.
  if (history.size() >= maxhistory) history.clear();
  history.push_back(input);
  // Lines join without a separator: a statement typed over several lines runs
  // whole once one of them holds ";".
  pending += input;
  bool runs = input.find(';') != std::string::npos;
  input.clear();
  if (runs) {
    // The swap leaves pending empty before Lua starts, so a chunk that fails is not joined to the
    // next line typed.
    std::string chunk;
    chunk.swap(pending);
    CScriptManager::getinstance().executestring(chunk);
  }
}

// Recall runs from oldest to newest, then gives an empty line and starts over: with two lines
// stored, four calls give first, second, empty, first. The size test also covers an index left
// over from a history emptied since.
void CConsole::nexthistory() {
  if (historyindex < history.size()) {
    input = history[historyindex];
    ++historyindex;
  } else {
    input.clear();
    historyindex = 0;
  }
}

std::vector<TConsoleText> CConsole::layout() const {
  std::vector<TConsoleText> texts;
  if (!open) return texts;
  // Row 5, the last of six output lines, starts at 500 + 5 * 15 = 575, above the input rectangle's
  // 650.
  auto place = [&texts](const std::string& text, const RECT& area, LONG row, float r, float g, float b) {
    RECT rect = area;
    rect.top += row * lineheight;
    texts.push_back(TConsoleText{text, rect, r, g, b});
  };
  for (size_t i = 0; i < lines.size(); ++i)
    place(lines[i].text, outputrect, static_cast<LONG>(i), lines[i].r, lines[i].g, lines[i].b);
  LONG row = 0;
  // Pending text takes row 0 and moves the typed line from 650 down to 665.
  if (!pending.empty()) place(pending, inputrect, row++, 160, 160, 160);
  place("> " + input + "_", inputrect, row, 255, 255, 255);
  return texts;
}

void CConsole::render() {
  if (!font) return;
  // Clamping is needed because D3DCOLOR_XRGB keeps just the low eight bits: 256 would turn into 0.
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  for (TConsoleText& t : layout())
    font->DrawTextA(nullptr, t.text.c_str(), -1, &t.rect, DT_LEFT | DT_TOP,
                    D3DCOLOR_XRGB(channel(t.r), channel(t.g), channel(t.b)));
}
