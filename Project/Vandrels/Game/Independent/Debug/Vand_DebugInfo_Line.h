#pragma once
// A line from start to end shown in the debug overlay for a time (id 0: a new unnamed entry). The
// overlay keeps nothing yet, so a line submitted now is dropped.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_RGBA;
class Kelvo_Vector_3;

class Vand_DebugInfo_Line
{
public:
	static void Create(const Kelvo_Vector_3&, const Kelvo_Vector_3&, const Kelvo_RGBA&, f32, u32) {}
};
