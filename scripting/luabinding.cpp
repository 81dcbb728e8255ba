#include "scripting/luabinding.h"

#include <cmath>
#include <limits>

#include "cameras/gamecamera.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/logicobj.h"

namespace scriptnumbers {

int32_t toint(lua_Number value) {
  value = std::trunc(value);
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

uint32_t tounsigned(lua_Number value) {
  value = std::trunc(value);
  if (std::isnan(value) || value >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  // Negative numbers as their 32-bit two's complement, the way a signed value
  // becomes an unsigned one; below the int range they stay far above any room.
  if (value < 0) return static_cast<uint32_t>(toint(value));
  return static_cast<uint32_t>(value);
}

bool isconvertible(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TNUMBER && !std::isnan(lua_tonumber(L, index));
}

}  // namespace scriptnumbers

namespace luabind {
namespace detail {

namespace {

// The object as the class it was declared as, with no look at its dynamic type.
template <class T>
std::pair<class_id, void*> asdeclared(T* object) {
  return std::make_pair(registered_class<T>::id, static_cast<void*>(object));
}

}  // namespace

template <>
std::pair<class_id, void*> get_dynamic_class<TGameObj>(lua_State*, TGameObj* object) {
  return asdeclared(object);
}
template <>
std::pair<class_id, void*> get_dynamic_class<ControllableObject>(lua_State*, ControllableObject* object) {
  return asdeclared(object);
}
template <>
std::pair<class_id, void*> get_dynamic_class<TerrainObj>(lua_State*, TerrainObj* object) {
  return asdeclared(object);
}
template <>
std::pair<class_id, void*> get_dynamic_class<Player>(lua_State*, Player* object) {
  return asdeclared(object);
}
template <>
std::pair<class_id, void*> get_dynamic_class<Minion>(lua_State*, Minion* object) {
  return asdeclared(object);
}
template <>
std::pair<class_id, void*> get_dynamic_class<GameCamera>(lua_State*, GameCamera* object) {
  return asdeclared(object);
}

}  // namespace detail
}  // namespace luabind
