// The number-to-text conversions of every report line (also script functions).
#pragma once

#include <cstdint>
#include <string>

// "%d".
std::string itos(int32_t n);
// "%f": six decimals.
std::string ftos(float x);
