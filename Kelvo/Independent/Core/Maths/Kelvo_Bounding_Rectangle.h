#pragma once
// A 2D rectangle in screen pixels of the 640 x 480 logical screen (unless a caller says otherwise).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Bounding_Rectangle
{
public:
	f32 MinX, MinY, MaxX, MaxY;
};
