#include "characters/combatcensus.h"

CCombatCensus& CCombatCensus::getinstance() {
  static CCombatCensus instance;
  return instance;
}
