// The game's hooks of the hierarchy system and the animation tables: plain skins, nothing of its own
// to start, reset or shut down, its draws of a model left to the platform's, and page 0 for every
// animation state.
#include <new>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::Project_AllocateSkin() { return new (std::nothrow) Kelvo_Hierarchy_Skin; }
void Kelvo_Hierarchy_System::Project_Initialise() {}
void Kelvo_Hierarchy_System::Project_Reset() {}
void Kelvo_Hierarchy_System::Project_Shutdown() {}

// Every state hash fills page 0 in this game.
s32 Kelvo_AnimTable_System::Project_ConvertHashToAnimState(u32) { return 0; }

void Kelvo_Hierarchy_System::Project_RenderSkin(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
												const Kelvo_Vector_3& xBSCentre, f32 fBSRadius)
{
	Platform_RenderSkin(pxAnimation, 1.0f, -1, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius, nullptr);
}

void Kelvo_Hierarchy_System::Project_RenderHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags,
													 u32 uRenderFlags, const Kelvo_Vector_3& xBSCentre, f32 fBSRadius)
{
	Platform_RenderHierarchy(pxAnimation, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius, -1, nullptr);
}
