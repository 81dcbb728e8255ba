// How the script interface meets the binding library. Every file that binds
// game functions or classes for Lua includes this header in place of
// luabind's own, so that all of them convert and push values the same way:
//
//  - Numbers for int, unsigned int and unsigned long parameters are truncated
//    toward zero without undefined behaviour: an int saturates at its range;
//    an unsigned takes a negative number as its 32-bit two's complement (so a
//    negative room counts as above every room) and saturates at 2^32 - 1.
//    unsigned long is 32 bits wide in the interface, as it was where the
//    interface was first written, and converts like unsigned int. A NaN
//    matches no parameter, so the call raises a Lua error.
//  - A class's methods are bound through method<Class, &Declarer::name>,
//    so that a method that Class inherits from Declarer takes a Class as its
//    object: bound as it is, it would ask for a Declarer, a class that Lua
//    does not know.
//  - A game object reaches Lua as the class that the function declares it
//    returns. The binding library would otherwise look up the object's
//    dynamic type and hand a TGameObj that is really a ControllableObject to
//    Lua as a ControllableObject, on which no TGameObj method can be called,
//    since the interface declares no base classes.
#pragma once

#include <cstdint>
#include <utility>

#include <lua.hpp>
#include <luabind/luabind.hpp>

class ControllableObject;
class GameCamera;
class Minion;
class Player;
class TerrainObj;
class TGameObj;

namespace scriptnumbers {

int32_t toint(lua_Number value);
uint32_t tounsigned(lua_Number value);
// A number that some parameter can take: anything but NaN.
bool isconvertible(lua_State* L, int index);

}  // namespace scriptnumbers

// method<Class, &Declarer::name>: a free function (Class&, arguments...) that
// calls the method, for binding on Class.
template <class Self, auto Method>
struct methodof;
template <class Self, class Declarer, class R, class... A, R (Declarer::*Method)(A...)>
struct methodof<Self, Method> {
  static R call(Self& self, A... arguments) { return (self.*Method)(arguments...); }
};
template <class Self, class Declarer, class R, class... A, R (Declarer::*Method)(A...) const>
struct methodof<Self, Method> {
  static R call(const Self& self, A... arguments) { return (self.*Method)(arguments...); }
};
template <class Self, auto Method>
constexpr auto method = &methodof<Self, Method>::call;

namespace luabind {

namespace detail {

template <>
std::pair<class_id, void*> get_dynamic_class<TGameObj>(lua_State*, TGameObj* object);
template <>
std::pair<class_id, void*> get_dynamic_class<ControllableObject>(lua_State*, ControllableObject* object);
template <>
std::pair<class_id, void*> get_dynamic_class<TerrainObj>(lua_State*, TerrainObj* object);
template <>
std::pair<class_id, void*> get_dynamic_class<Player>(lua_State*, Player* object);
template <>
std::pair<class_id, void*> get_dynamic_class<Minion>(lua_State*, Minion* object);
template <>
std::pair<class_id, void*> get_dynamic_class<GameCamera>(lua_State*, GameCamera* object);

}  // namespace detail

// One converter for a whole-number parameter type; Convert turns a Lua number
// into it.
template <class T, T (*Convert)(lua_Number)>
struct script_integer_converter : native_converter_base<T> {
  static int compute_score(lua_State* L, int index) { return scriptnumbers::isconvertible(L, index) ? 0 : -1; }
  T from(lua_State* L, int index) { return Convert(lua_tonumber(L, index)); }
  void to(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};

namespace detail {
inline unsigned long tounsignedlong(lua_Number value) { return scriptnumbers::tounsigned(value); }
}  // namespace detail

template <>
struct default_converter<int> : script_integer_converter<int, &scriptnumbers::toint> {};
template <>
struct default_converter<int const> : default_converter<int> {};
template <>
struct default_converter<int const&> : default_converter<int> {};

template <>
struct default_converter<unsigned int> : script_integer_converter<unsigned int, &scriptnumbers::tounsigned> {};
template <>
struct default_converter<unsigned int const> : default_converter<unsigned int> {};
template <>
struct default_converter<unsigned int const&> : default_converter<unsigned int> {};

template <>
struct default_converter<unsigned long> : script_integer_converter<unsigned long, &detail::tounsignedlong> {};
template <>
struct default_converter<unsigned long const> : default_converter<unsigned long> {};
template <>
struct default_converter<unsigned long const&> : default_converter<unsigned long> {};

}  // namespace luabind
