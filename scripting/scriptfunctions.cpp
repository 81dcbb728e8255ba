/*
 * Gives fadeinstantly an empty body, so calling it changes nothing.
 */
#include "scripting/scriptfunctions.h"

void fadeinstantly(float) {}
