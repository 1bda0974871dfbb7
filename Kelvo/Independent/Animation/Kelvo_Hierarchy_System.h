#pragma once
// The static service that draws animated models. This holds its lifecycle, which runs the game's
// hooks and then the platform's, its current skin (set by the rest-pose pass and, per model, by the
// render path), the game's skin allocation hook, through which every skin is made, and the render:
// each frame a model is culled against every camera, its bones are brought up to date, and it is
// queued while the sorted render queues, else its final pose is turned into the bone workspace, it is
// lit, and handed to the game's draw function of its kind.
//
// The bone workspace holds the bones of the model being drawn, entry b for bone b: world-space bones
// when s_bBonesInWorldspace is set, else model-space bones that the current render orientation and
// position place in the world. The mesh renderers and the game's drawing effects read it through
// GetWorldspaceBonePos and GetWorldspaceBoneOri between Render and the next model; the ragdoll may
// write it directly. Main thread only: one model is drawn at a time.
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_Animation;
class Kelvo_Hierarchy_Skin;
class Kelvo_Hierarchy_Tween;
class Kelvo_Matrix_3x3;
class Kelvo_Vector_3;

class Kelvo_Hierarchy_System
{
public:
	// Render flags read here besides the animation's 0x10000000 (no frustum test) and 0x08000000 (the
	// pose in world space).
	static constexpr u32 kuRenderFlagNoModuleTest = 0x20000000u;
	static constexpr u32 kuRenderFlagBonesOnly = 0x02000000u;		// bring the bones up to date, draw nothing
	static constexpr u32 kuRenderFlagUpdateBonesUnseen = 0x01000000u; // update the bones when no camera sees it
	// The game's draws of a model: the model, its camera mask, its render flags, its sphere's centre and
	// radius.
	typedef void (*RenderFunction)(Kelvo_Animation* pxAnimation, u32 uCamVisFlags, u32 uRenderFlags,
								   const Kelvo_Vector_3& xBSCentre, f32 fBSRadius);

	static void Initialise();
	static void Reset();
	static void Shutdown();

	// A model's frame: nothing without a skin; its sphere brought up to date; the cameras that see it
	// found, from the last to the first (bit c for camera c; camera 0 left current unless only the
	// current camera renders): active, not looking through the model's root entity, holding the sphere
	// in view and seeing a module the model touches (s_bNoCulling skips the last two tests). Unless no
	// camera sees it and render flag 0x01000000 is clear, its bones are brought up to date (once a
	// frame, while bone updates are on) and the pose marked made (in world space under render flag
	// 0x08000000); then, unless render flag 0x02000000 asks for the bones only, it is rendered.
	static void RenderAnimation(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition,
								const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags);

	// Nothing while "Render.Enable.Objects" is off; with bSetStatics the model's skin, final pose,
	// position and orientation become the current ones first; queued while the sorted render queues;
	// else the bones are turned into the workspace (nothing drawn when that fails), the model lit, and
	// a smooth skin (one with vertices) goes to s_pfnSkinRenderFunction and a rigid one to
	// s_pfnHierarchyRenderFunction (the game's hooks where none is set), each counted.
	static void Render(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrient,
					   u32 uCamVisFlags, u32 uRenderFlags, const Kelvo_Vector_3& xBSCentre, f32 fBSRadius,
					   bool bSetStatics);

	// The current final pose into the workspace: as it stands when the store holds world-space bones,
	// else composed parent before child into model space. False without a current skin or pose. At most
	// the workspace's bones are filled (skins are refused with more at load).
	static bool BonesToWorldspaceFromTweenStorage();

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
	static bool s_bNoCulling;

	static Kelvo_Hierarchy_Skin* s_pxSkin;
	static Kelvo_Hierarchy_Tween* s_pxTweenStorage;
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

private:
	// The visibility bits of the model for the cameras, bit c for camera c.
	static u32 CamerasSeeing(const Kelvo_Animation& rxAnimation, const Kelvo_Vector_3& xPosition,
							 const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags);
};
