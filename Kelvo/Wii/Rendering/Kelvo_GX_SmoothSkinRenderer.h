#pragma once
// The platform's smooth-skin mesh renderer. Least form: no skins are loaded yet, so nothing is drawn,
// no skin has a material and a level reset has nothing to free.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GX_SmoothSkinRenderer
{
public:
	static void RenderSmoothSkin(u32 uHashID, u32 uCamVisFlags, s32 iTexIDOverride);
	static s32 GetMaterialIndex(u32 uHash);
	static void Reset();
};
