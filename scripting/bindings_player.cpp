// The heroine's script methods ("Player"): those of every agent (getstate,
// changestate, changetexture, getpos, enableglow, disableglow) and her own.
#include "characters/player.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptstatechange.h"

namespace scriptbindings {

namespace {

// Asks scriptacceptsstate with the player's controller and name before passing the state on; a
// state it turns down leaves the player as she was. luabind fills the first argument with the
// object the method is called on.
void changeplayerstate(Player& player, const std::string& state) {
  if (scriptacceptsstate(player.getaicontroller(), player.name, state)) player.changestate(state);
}

}  // namespace

// Members of GameAgentFSM, CEntidad3D and GameAgent are all wrapped for P, so the Lua object is a
// Player in every entry. No base is declared to luabind, so a base method missing from this list
// cannot be called from a script.
luabind::scope playerclass() {
  using P = Player;
  // Binding the player's own changestate here would skip the test in changeplayerstate. settracker
  // is a method, apart from the global script functions of that name.
  return luabind::class_<P>("Player")
      .def("getstate", method<P, &GameAgentFSM::getstate>)
      .def("changestate", &changeplayerstate)
      .def("getpos", method<P, &CEntidad3D::getpos>)
      .def("changetexture", method<P, &GameAgent::changetexture>)
      .def("enableglow", method<P, &CEntidad3D::enableglow>)
      .def("disableglow", method<P, &CEntidad3D::disableglow>)
      .def("getlife", method<P, &P::getlife>)
      .def("getmaxlife", method<P, &P::getmaxlife>)
      .def("getspecial", method<P, &P::getspecial>)
      .def("getmaxspecial", method<P, &P::getmaxspecial>)
      .def("setlife", method<P, &P::setlife>)
      .def("getenemieskilled", method<P, &P::getenemieskilled>)
      .def("resetenemieskilled", method<P, &P::resetenemieskilled>)
      .def("settracker", method<P, &P::settracker>)
      .def("revive", method<P, &P::revive>)
      .def("activatepowerup", method<P, &P::activatepowerup>)
      .def("deactivatepowerup", method<P, &P::deactivatepowerup>)
      .def("setburiedspeed", method<P, &P::setburiedspeed>)
      .def("setburiedrotspeed", method<P, &P::setburiedrotspeed>)
      .def("setpowerupspeed", method<P, &P::setpowerupspeed>)
      .def("setteleportdistance", method<P, &P::setteleportdistance>)
      .def("isburied", method<P, &P::isburied>);
}

}  // namespace scriptbindings
