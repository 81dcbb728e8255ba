#include "scripting/console.h"

#include <cstdlib>

#include "scripting/scriptmanager.h"

CConsole& CConsole::getinstance() {
  static CConsole instance;
  return instance;
}

void CConsole::init() {
  open = false;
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
  if (history.size() >= maxhistory) history.clear();
  history.push_back(input);
  // Lines join without a separator: a statement typed over several lines runs
  // whole once one of them holds ";".
  pending += input;
  bool runs = input.find(';') != std::string::npos;
  input.clear();
  if (runs) {
    std::string chunk;
    chunk.swap(pending);
    CScriptManager::getinstance().executestring(chunk);
  }
}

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
  auto place = [&texts](const std::string& text, const RECT& area, LONG row, float r, float g, float b) {
    RECT rect = area;
    rect.top += row * lineheight;
    texts.push_back(TConsoleText{text, rect, r, g, b});
  };
  for (size_t i = 0; i < lines.size(); ++i)
    place(lines[i].text, outputrect, static_cast<LONG>(i), lines[i].r, lines[i].g, lines[i].b);
  LONG row = 0;
  if (!pending.empty()) place(pending, inputrect, row++, 160, 160, 160);
  place("> " + input + "_", inputrect, row, 255, 255, 255);
  return texts;
}
