#pragma once
// The part of the logical screen that the display shows.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"

class Kelvo_DisplayLimits
{
public:
	static Kelvo_Bounding_Rectangle Platform_GetBoundingRectangle();
};
