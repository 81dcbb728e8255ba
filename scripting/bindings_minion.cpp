// The enemies' script methods ("Minion"): those of every agent and the
// minion's own. "goto" is a reserved word of Lua: scripts call m["goto"](m, p).
#include "characters/minion.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptstatechange.h"

namespace scriptbindings {

namespace {

void changeminionstate(Minion& minion, const std::string& state) {
  if (scriptacceptsstate(minion.getaicontroller(), minion.name, state)) minion.changestate(state);
}

}  // namespace

luabind::scope minionclass() {
  using M = Minion;
  return luabind::class_<M>("Minion")
      .def("getstate", method<M, &GameAgentFSM::getstate>)
      .def("changestate", &changeminionstate)
      .def("changetexture", method<M, &GameAgent::changetexture>)
      .def("getpos", method<M, &CEntidad3D::getpos>)
      // The agent's virtual die.
      .def("die", method<M, &GameAgent::die>)
      .def("wander", method<M, &M::wander>)
      .def("goto", method<M, &M::gotoposition>)
      .def("stareatplayer", method<M, &M::stareatplayer>)
      .def("enableglow", method<M, &CEntidad3D::enableglow>)
      .def("disableglow", method<M, &CEntidad3D::disableglow>);
}

}  // namespace scriptbindings
