// State changes that scripts ask for. A controller ends the process on a state
// it never registered; a script's typo must not, so such a change is refused
// with a report first.
#pragma once

#include <string>

class aicontroller;

// False, with a red report naming the owner, when the controller has no such
// state. True otherwise, a missing controller included: the owner's own
// change then does what it does without one.
bool scriptacceptsstate(const aicontroller* controller, const std::string& owner, const std::string& state);
