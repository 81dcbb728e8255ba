/*
 * Offers Lua the functions for sounds, music, the HUD and tips; soundfunctions returns one scope,
 * which has no effect until the caller registers it.
 */
#include "scripting/scriptbindings.h"
#include "scripting/scriptfunctions.h"

namespace scriptbindings {

luabind::scope soundfunctions() {
  using luabind::def;
  // A new function needs its own entry in this chain, because luabind finds nothing by itself.
  return def("playsound", &scriptfunctions::playsound),
         def("pausesound", &scriptfunctions::pausesound),
         def("playmusic", &scriptfunctions::playmusic),
         def("setmusiclevel", &scriptfunctions::setmusiclevel),
         def("showhud", &scriptfunctions::showhud),
         def("hidehud", &scriptfunctions::hidehud),
         def("showrollercoasterhud", &scriptfunctions::showrollercoasterhud),
         def("hiderollercoasterhud", &scriptfunctions::hiderollercoasterhud),
         def("showtips", &scriptfunctions::showtips),
         def("hidetips", &scriptfunctions::hidetips),
         def("addtips", &scriptfunctions::addtips);
}

}  // namespace scriptbindings
