#pragma once
// The static service that draws animated models. This holds its lifecycle, which runs the game's
// hooks and then the platform's, its current skin (set by the rest-pose pass and, per model, by the
// render path), the game's skin allocation hook, through which every skin is made, and the least form
// of its render: a model's bones and sphere are brought up to date each frame, and it is queued while
// the sorted render queues, else handed to the game's draw function of its kind, for every active
// camera; culling, the bone workspace, lighting and the engine's own draws come later.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Animation;
class Kelvo_Hierarchy_Skin;
class Kelvo_Matrix_3x3;
class Kelvo_Vector_3;

class Kelvo_Hierarchy_System
{
public:
	// Render flag: bring the bones up to date but draw nothing.
	static constexpr u32 kuRenderFlagBonesOnly = 0x02000000u;
	// The game's draws of a model: the model, its camera mask, its render flags, its sphere's centre and
	// radius.
	typedef void (*RenderFunction)(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
								   const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);

	static void Initialise();
	static void Reset();
	static void Shutdown();

	// A model's frame: nothing without a skin; its sphere brought up to date, then its bones (once a
	// frame, while bone updates are on), the pose marked made (in world space under render flag
	// 0x08000000); then, unless render flag 0x02000000 asks for the bones only, drawn for every active
	// camera.
	static void RenderAnimation(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition,
								const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags);

	// Nothing while "Render.Enable.Objects" is off; with bMakeCurrent the model's skin becomes the
	// current one first; queued while the sorted render queues; else a smooth skin (one with vertices)
	// goes to s_pfnSkinRenderFunction and a rigid one to s_pfnHierarchyRenderFunction, each counted.
	static void Render(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient,
					   u32 uCamVisFlags, u32 uRenderFlags, const Kelvo_Vector_3& xBSCentre, f32 fBSRadius,
					   bool bMakeCurrent);

	static Kelvo_Hierarchy_Skin* s_pxSkin;
	static bool s_bBoneUpdatesEnabled;
	static RenderFunction s_pfnSkinRenderFunction;
	static RenderFunction s_pfnHierarchyRenderFunction;

	// The game's hooks (the game defines them).
	static Kelvo_Hierarchy_Skin* Project_AllocateSkin();
	static void Project_Initialise();
	static void Project_Reset();
	static void Project_Shutdown();

	// The platform's hooks.
	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();
};
