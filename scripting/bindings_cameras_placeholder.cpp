// Placeholder: binds nothing until the cameras' script functions are built;
// that work replaces this file with one that defines
// scriptbindings::camerafunctions (the camera functions and the "GameCamera"
// class with its methods).
#include "scripting/scriptbindings.h"

namespace scriptbindings {

luabind::scope camerafunctions() { return luabind::scope(); }

}  // namespace scriptbindings
