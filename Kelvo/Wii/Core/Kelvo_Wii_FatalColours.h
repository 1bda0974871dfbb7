#pragma once
// The fatal screen's colours: white text on dark red.
#include "Host/GX/GXStruct.h"

inline constexpr GXColor skFatalFg = {255, 255, 255, 0};
inline constexpr GXColor skFatalBg = {128, 0, 0, 0};
