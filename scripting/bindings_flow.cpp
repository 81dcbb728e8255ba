/*
 * Offers Lua the free functions for text output, number conversion, script flow, warps and
 * toggles, under the names they have in C++. Calling flowfunctions only builds the list; scripts
 * can use it once the caller has registered it.
 */
#include "core/numbertext.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptfunctions.h"

namespace scriptbindings {

luabind::scope flowfunctions() {
  using luabind::def;
  // The commas are luabind's overloaded operator, which joins the entries into one scope; the
  // built-in comma would keep only the last.
  return def("write", &scriptfunctions::write),
         def("print", &scriptfunctions::print),
         def("itos", &::itos),
         def("ftos", &::ftos),
         def("exec", &scriptfunctions::exec),
         def("delay", &scriptfunctions::delay),
         def("getlevel", &scriptfunctions::getlevel),
         def("getwarppoint", &scriptfunctions::getwarppoint),
         def("warp", &scriptfunctions::warp),
         def("nextroom", &scriptfunctions::nextroom),
         def("youwin", &scriptfunctions::youwin),
         def("savecheckpoint", &scriptfunctions::savecheckpoint),
         def("togshaders", &scriptfunctions::togshaders),
         def("togstats", &scriptfunctions::togstats),
         def("togscene", &scriptfunctions::togscene),
         def("togenemies", &scriptfunctions::togenemies),
         def("explodeallminions", &scriptfunctions::explodeallminions);
}

}  // namespace scriptbindings
