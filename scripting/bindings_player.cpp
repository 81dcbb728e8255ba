// The heroine's script methods that her agent has so far; the heroine's agent
// adds the others of the interface here as it brings them (getenemieskilled,
// resetenemieskilled, revive, settracker, setlife, setburiedspeed,
// setburiedrotspeed, setpowerupspeed, setteleportdistance, isburied).
#include "characters/player.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptstatechange.h"

namespace scriptbindings {

namespace {

void changeplayerstate(Player& player, const std::string& state) {
  if (scriptacceptsstate(player.getaicontroller(), player.name, state)) player.changestate(state);
}

}  // namespace

luabind::scope playerclass() {
  using P = Player;
  return luabind::class_<P>("Player")
      .def("getstate", method<P, &GameAgentFSM::getstate>)
      .def("changestate", &changeplayerstate)
      .def("getpos", method<P, &CEntidad3D::getpos>)
      .def("changetexture", method<P, &GameAgent::changetexture>)
      .def("activatepowerup", method<P, &P::activatepowerup>)
      .def("deactivatepowerup", method<P, &P::deactivatepowerup>)
      .def("getlife", method<P, &P::getlife>)
      .def("getmaxlife", method<P, &P::getmaxlife>)
      .def("getspecial", method<P, &P::getspecial>)
      .def("getmaxspecial", method<P, &P::getmaxspecial>)
      .def("enableglow", method<P, &CEntidad3D::enableglow>)
      .def("disableglow", method<P, &CEntidad3D::disableglow>);
}

}  // namespace scriptbindings
