#include "scripting/scriptfunctions.h"

#include "app/numbertext.h"
#include "render/device.h"
#include "scripting/console.h"

void fadeinstantly(float luminosity) {
  screenluminositytarget = luminosity;
  screenluminosity = luminosity;
  CConsole::getinstance().print("<OK> Faded to luminosity " + ftos(luminosity), 0, 255, 0);
}
