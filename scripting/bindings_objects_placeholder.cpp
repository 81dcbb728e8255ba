// Placeholder: binds nothing until the script functions of objects,
// controllers, trackers and triggers are built; that work replaces this file
// with one that defines scriptbindings::objectfunctions.
#include "scripting/scriptbindings.h"

namespace scriptbindings {

luabind::scope objectfunctions() { return luabind::scope(); }

}  // namespace scriptbindings
