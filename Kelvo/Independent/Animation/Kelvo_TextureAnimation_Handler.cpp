#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_Handler.h"

bool Kelvo_TextureAnimation_Handler::GetAnimationState(u32, const Kelvo_TextureAnimationController*,
														Kelvo_TextureAnimationOutput*) const
{
	return false;
}

u32 Kelvo_TextureAnimation_Handler::GetMaterialFlags(u32, const Kelvo_TextureAnimationController*, u32 uFlags) const
{
	return uFlags;
}
