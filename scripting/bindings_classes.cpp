/*
 * Describes the world's object classes to luabind so that Lua scripts can call their methods. Each
 * function builds a scope for one class, and its caller has to register that scope in a Lua state
 * before scripts see the class. Most entries wrap a member function through the method template,
 * naming the bound class first and then a member that may come from a base. The state change of
 * controllable objects takes a detour through a free function that tests the state first.
 */
#include "scripting/scriptbindings.h"
#include "scripting/scriptstatechange.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/logicbox.h"
#include "world/logicobj.h"

namespace scriptbindings {

namespace {

// luabind passes the object as the first argument of a free function, so object:changestate(state)
// in Lua arrives here. A state that scriptacceptsstate turns down never reaches the object.
void changecontrollablestate(ControllableObject& object, const std::string& state) {
  if (scriptacceptsstate(object.getcontroller(), object.name, state)) object.changestate(state);
}

}  // namespace

// The one constructor registered takes three numbers, so a script writes Point(1, 2, 3). The
// fields can be read and written directly.
luabind::scope pointclass() {
  return luabind::class_<D3DXVECTOR3>("Point")
      .def(luabind::constructor<float, float, float>())
      .def_readwrite("x", &D3DXVECTOR3::x)
      .def_readwrite("y", &D3DXVECTOR3::y)
      .def_readwrite("z", &D3DXVECTOR3::z);
}

luabind::scope logicboxclass() {
  using B = LogicBox;
  return luabind::class_<B>("LogicBox")
      .def("getcenter", method<B, &B::getcenter>)
      .def("on", method<B, &B::on>)
      .def("off", method<B, &B::off>)
      .def("onstayon", method<B, &B::onstayon>)
      .def("onstayoff", method<B, &B::onstayoff>);
}

luabind::scope gameobjclass() {
  using O = TGameObj;
  return luabind::class_<O>("TGameObj")
      .def("getpos", method<O, &CEntidad3D::getpos>)
      .def("move", method<O, &CEntidad3D::move>)
      .def("setlocation", method<O, &O::setlocation>)
      .def("rotate", method<O, &CEntidad3D::rotate>)
      .def("isvisible", method<O, &O::isvisible>)
      .def("setvisible", method<O, &O::setvisible>)
      .def("hide", method<O, &O::hide>)
      .def("unhide", method<O, &O::unhide>)
      .def("enableteleport", method<O, &O::enableteleport>)
      .def("disableteleport", method<O, &O::disableteleport>)
      .def("changeresponse", method<O, &O::changeresponse>)
      .def("enableglow", method<O, &CEntidad3D::enableglow>)
      .def("disableglow", method<O, &CEntidad3D::disableglow>);
}

// No base class is declared to luabind, so nothing is inherited from the TGameObj binding: a
// method added there must be listed here too before scripts can call it on these objects.
luabind::scope controllableclass() {
  using C = ControllableObject;
  return luabind::class_<C>("ControllableObject")
      .def("getpos", method<C, &CEntidad3D::getpos>)
      .def("move", method<C, &CEntidad3D::move>)
      .def("setlocation", method<C, &TGameObj::setlocation>)
      .def("getstate", method<C, &C::getstate>)
      .def("changestate", &changecontrollablestate)
      .def("enableteleport", method<C, &TGameObj::enableteleport>)
      .def("disableteleport", method<C, &TGameObj::disableteleport>)
      .def("enableglow", method<C, &CEntidad3D::enableglow>)
      .def("disableglow", method<C, &CEntidad3D::disableglow>);
}

luabind::scope terrainclass() {
  using T = TerrainObj;
  return luabind::class_<T>("TerrainOj")
      .def("activate", method<T, &TLogicObj::activate>)
      .def("deactivate", method<T, &TLogicObj::deactivate>);
}

}  // namespace scriptbindings
