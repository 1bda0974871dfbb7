// The game's animated-fragment hook: the fragment as the fragment system asks for it.
#include <new>

#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"

Kelvo_Entity_AnimatedFragment* Kelvo_Entity_AnimatedFragment::Project_Create(u32 uSkinID, u32 uAnimID,
																			 const Kelvo_Vector_3& xPosition,
																			 const Kelvo_Matrix_3x3& xOrientation)
{
	return new (std::nothrow) Kelvo_Entity_AnimatedFragment(uSkinID, uAnimID, xPosition, xOrientation);
}
