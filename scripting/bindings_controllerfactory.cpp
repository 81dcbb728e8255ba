// The binding of the controller factory as the script function setcontroller.
#include "mechanisms/controllerfactory.h"
#include "scripting/scriptbindings.h"

namespace scriptbindings {

luabind::scope controllerfactoryfunctions() { return luabind::def("setcontroller", &::setcontroller); }

}  // namespace scriptbindings
