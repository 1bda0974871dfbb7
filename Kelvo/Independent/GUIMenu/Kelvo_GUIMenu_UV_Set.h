#pragma once
// Two texture-coordinate corners of a menu image (the upper-left, then the lower-right).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_GUIMenu_UV
{
	f32 u;
	f32 v;
};

struct Kelvo_GUIMenu_UV_Set
{
	Kelvo_GUIMenu_UV xUV0;
	Kelvo_GUIMenu_UV xUV1;
};
static_assert(sizeof(Kelvo_GUIMenu_UV_Set) == 16, "a UV set is four floats");
