// Placeholder for the combat census, which the characters issue builds: no
// enemy reports its state yet, so there are no records to clear.
#pragma once

class CCombatCensus {
 public:
  static CCombatCensus& getinstance();
  // Placeholder: no records yet.
  void clear() { fighting = 0; }
  // Placeholder until the enemies report their states: whether any enemy
  // fights the heroine, which the heroine's stances ask.
  bool anyincombat() const { return fighting > 0; }
  // Placeholder for the records: the number of enemies that fight her.
  int fighting = 0;
};
