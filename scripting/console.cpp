#include "scripting/console.h"

CConsole& CConsole::getinstance() {
  static CConsole instance;
  return instance;
}
