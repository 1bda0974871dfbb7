#pragma once
// The size of a page or an element in screen units (the 640 x 480 viewport).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_GUIMenu_Dims
{
	f32 width = 0.0f;
	f32 height = 0.0f;
};
