// Placeholder for the tuning bars of a level, which the tuning-bar issue
// builds: the library is started on the device and the bars are built on
// entry, and the library is closed on leaving.
#include "app/gsengine.h"

void GSEngine::starttweakbars() {}
void GSEngine::stoptweakbars() {}
