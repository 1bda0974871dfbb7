#pragma once
// Plain structures of the graphics library that other libraries share (the fatal screen takes its
// colours as GXColor).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct GXColor
{
	u8 r, g, b, a;
};
