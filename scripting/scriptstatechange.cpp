/*
 * Lets a missing controller pass before hasstate is called, and reports a refused change with its
 * owner and state.
 */
#include "scripting/scriptstatechange.h"

#include "scripting/reportlines.h"
#include "world/aicontroller.h"

bool scriptacceptsstate(const aicontroller* controller, const std::string& owner, const std::string& state) {
  if (!controller || controller->hasstate(state)) return true;
  reportfailed("The controller of '" + owner + "' has no state '" + state + "'");
  return false;
}
