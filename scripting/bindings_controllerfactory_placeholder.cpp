// Placeholder: binds nothing until the controller factory is built; that work
// replaces this file with one that defines
// scriptbindings::controllerfactoryfunctions (setcontroller).
#include "scripting/scriptbindings.h"

namespace scriptbindings {

luabind::scope controllerfactoryfunctions() { return luabind::scope(); }

}  // namespace scriptbindings
