#pragma once
// The screen viewport, set once by main: 640x480 centred at (320, 240).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Viewport
{
public:
	static s32 Width;
	static s32 Height;
	static f32 CentreX;
	static f32 CentreY;
};
