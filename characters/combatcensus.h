// Placeholder for the combat census, which the characters issue builds: no
// enemy reports its state yet, so there are no records to clear.
#pragma once

class CCombatCensus {
 public:
  static CCombatCensus& getinstance();
  // Placeholder: no records yet.
  void clear() {}
};
