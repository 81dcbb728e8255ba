#include "render/physicsdebugdrawer.h"

#include <cstdio>

void DXDebugDrawer::reportErrorWarning(const char* text) { std::printf("%s\n", text); }
