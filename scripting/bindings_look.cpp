/*
 * Offers Lua the functions that set fog, light, colour and fades, joined into one scope that the
 * caller registers.
 */
#include "scripting/scriptbindings.h"
#include "scripting/scriptfunctions.h"

namespace scriptbindings {

luabind::scope lookfunctions() {
  using luabind::def;
  // Each address must name a single function: a second overload in scriptfunctions would make the
  // entry ambiguous and need a cast. Lua is case-sensitive, so activatePS must be called with that
  // spelling.
  return def("setfogcolor", &scriptfunctions::setfogcolor),
         def("setfogcolorinstantly", &scriptfunctions::setfogcolorinstantly),
         def("setfognearfar", &scriptfunctions::setfognearfar),
         def("setglowfogcolor", &scriptfunctions::setglowfogcolor),
         def("setglowfogcolorinstantly", &scriptfunctions::setglowfogcolorinstantly),
         def("setglowfognearfar", &scriptfunctions::setglowfognearfar),
         def("setambientlightcolor", &scriptfunctions::setambientlightcolor),
         def("setlightsintensity", &scriptfunctions::setlightsintensity),
         def("setcolorcor", &scriptfunctions::setcolorcor),
         def("setscreenluminosity", &scriptfunctions::setscreenluminosity),
         def("fade", &scriptfunctions::fade),
         def("fadeinstantly", &scriptfunctions::fadeinstantly),
         def("activatePS", &scriptfunctions::activatePS);
}

}  // namespace scriptbindings
