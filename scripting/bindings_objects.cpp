// The bindings of the objects', controllers', trackers' and triggers' script
// functions; settracker's three kinds are told apart by their arguments. The
// objects they return reach Lua as their classes, which needs their whole types.
#include "characters/minion.h"
#include "characters/player.h"
#include "scripting/scriptbindings.h"
#include "scripting/scriptfunctions_objects.h"
#include "world/controllableobject.h"
#include "world/logicbox.h"
#include "world/logicobj.h"

namespace scriptbindings {

luabind::scope objectfunctions() {
  using luabind::def;
  namespace f = scriptfunctions;
  return def("getplayer", &f::getplayer), def("getminion", &f::getminion), def("getgeom", &f::getgeom),
         def("getcontroller", &f::getcontroller), def("getterrain", &f::getterrain),
         def("gettrigger", &f::gettrigger), def("erasecontroller", &f::erasecontroller),
         def("levertimespressed", &f::levertimespressed), def("settracker", &f::settrackerpoint),
         def("settracker", &f::settrackerobject), def("settracker", &f::settrackerpath),
         def("erasetracker", &f::erasetracker), def("changewptspeed", &f::changewptspeed),
         def("changewptrotspeed", &f::changewptrotspeed), def("changewptwait", &f::changewptwait);
}

}  // namespace scriptbindings
