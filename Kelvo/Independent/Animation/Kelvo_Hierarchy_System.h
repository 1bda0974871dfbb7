#pragma once
// The static service that draws animated models. This holds its lifecycle, which runs the game's
// hooks and then the platform's, its current skin (set by the rest-pose pass and, per model, by the
// render path), the game's skin allocation hook, through which every skin is made, and the least form
// of its render: a model's bones and sphere are brought up to date each frame, and it is queued while
// the sorted render queues, else handed to the game's draw function of its kind, for every active
// camera; culling and lighting come later.
//
// The bone workspace holds the bones of the model being drawn, entry b for bone b: world-space bones
// when s_bBonesInWorldspace is set, else model-space bones that the current render orientation and
// position place in the world. The mesh renderers read it through GetWorldspaceBonePos and
// GetWorldspaceBoneOri; tests and the pose pass fill it.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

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

	// A model's bone in the world: the workspace entry as it stands in world-space mode, else turned by
	// the current render orientation and moved by the current render position.
	static Kelvo_Vector_3 GetWorldspaceBonePos(u32 uBone);
	static Kelvo_Matrix_3x3 GetWorldspaceBoneOri(u32 uBone);

	// The game's draws of a smooth skin and a rigid hierarchy, used where no draw function is installed.
	static void Project_RenderSkin(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
								   const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);
	static void Project_RenderHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
										const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);
	// The platform's draws of the current skin's mesh for the cameras of the mask (only the current
	// camera while s_bJustRenderForCurCam is set); the other arguments are not used on this platform.
	static void Platform_RenderSkin(Kelvo_Animation* pxAnimation, f32 fAlpha, s32 iTexIDOverride, u32 uCamVisFlags,
									u32 uRenderFlags, const Kelvo_Vector_3& xBSCentre, f32 fBSRadius, void* pData);
	static void Platform_RenderHierarchy(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
										 const Kelvo_Vector_3& xBSCentre, f32 fBSRadius, s32 iTextureID, void* pData);

	static constexpr u32 kuWorkspaceBones = 45;
	static Kelvo_Vector_3 s_axBonePos[kuWorkspaceBones];
	static Kelvo_Matrix_3x3 s_axBoneOri[kuWorkspaceBones];
	static bool s_bBonesInWorldspace;
	static const Kelvo_Vector_3* s_pxPos;
	static const Kelvo_Matrix_3x3* s_pxOri;
	static bool s_bJustRenderForCurCam;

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
