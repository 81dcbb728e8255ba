#include "scripting/console.h"

CConsole& CConsole::getinstance() {
  static CConsole instance;
  return instance;
}

void CConsole::print(const std::string& text, float r, float g, float b) {
  if (!open) return;
  lines.push_back(TConsoleLine{text, r, g, b});
  if (lines.size() > maxlines) lines.erase(lines.begin());
}
