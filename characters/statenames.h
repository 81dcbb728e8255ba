// Tests of a controller's state name against the lists of names that the
// enemies' controllers, the census and their queries decide by.
#pragma once

#include <initializer_list>
#include <string>

// The state is one of the names.
inline bool isstatein(const std::string& state, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (state == name) return true;
  return false;
}

// One of the four states of a minion sent flying by a counter.
inline bool iscounterflystate(const std::string& state) {
  return isstatein(state, {"counterflylongfront", "counterflylongback", "counterflyshortfront", "counterflyshortback"});
}
