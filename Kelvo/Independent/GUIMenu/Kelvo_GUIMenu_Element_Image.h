#pragma once
// The image element. Its texture flags are given to every texture a menu image or a texture-index
// modifier registers.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GUIMenu_Element_Image
{
public:
	static constexpr s32 s_iDefaultTextureFlags = 0x6028;
};
