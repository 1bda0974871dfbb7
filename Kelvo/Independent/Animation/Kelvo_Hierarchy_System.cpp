/*
 * Draws one animated model at a time through static state. RenderAnimation records the model's
 * skin, pose store, position and orientation, culls it, refreshes its bones and marks its store;
 * Render then either queues it or composes the pose into the bone workspace and calls a draw
 * function. The bone getters read that same state, so their answers belong to whichever model was
 * set last.
 */
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"

#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"

Kelvo_Vector_3 Kelvo_Hierarchy_System::s_axBonePos[kuWorkspaceBones];
Kelvo_Matrix_3x3 Kelvo_Hierarchy_System::s_axBoneOri[kuWorkspaceBones];
bool Kelvo_Hierarchy_System::s_bBonesInWorldspace = false;
// The position and orientation are held by address, not copied, so the caller's objects must
// outlive every read of the bones.
const Kelvo_Vector_3* Kelvo_Hierarchy_System::s_pxPos = nullptr;
const Kelvo_Matrix_3x3* Kelvo_Hierarchy_System::s_pxOri = nullptr;
bool Kelvo_Hierarchy_System::s_bJustRenderForCurCam = false;
bool Kelvo_Hierarchy_System::s_bNoCulling = false;
Kelvo_Hierarchy_Skin* Kelvo_Hierarchy_System::s_pxSkin = nullptr;
Kelvo_Hierarchy_Tween* Kelvo_Hierarchy_System::s_pxTweenStorage = nullptr;
bool Kelvo_Hierarchy_System::s_bBoneUpdatesEnabled = true;
Kelvo_Hierarchy_System::RenderFunction Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = nullptr;
Kelvo_Hierarchy_System::RenderFunction Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = nullptr;

void Kelvo_Hierarchy_System::Initialise()
{
	Project_Initialise();
	Platform_Initialise();
}

void Kelvo_Hierarchy_System::Reset()
{
	Project_Reset();
	Platform_Reset();
}

void Kelvo_Hierarchy_System::Shutdown()
{
	Project_Shutdown();
	Platform_Shutdown();
}

void Kelvo_Hierarchy_System::Render(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition,
									const Kelvo_Matrix_3x3& xOrient, u32 uCamVisFlags, u32 uRenderFlags,
									const Kelvo_Vector_3& xBSCentre, f32 fBSRadius, bool bSetStatics)
{
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS])
		return;
	if (bSetStatics)
	{
		// RenderAnimation has already set these and passes false. A call for a model other than
		// the current one must pass true, or the previous model's bones would be drawn.
		s_pxSkin = pxAnimation->Skin;
		s_pxTweenStorage = pxAnimation->GetTweenStore();
		s_pxPos = &xPosition;
		s_pxOri = &xOrient;
	}
	if (Kelvo_SortedRender::IsActive())
	{
		// A queued model returns before the conversion, so the workspace keeps what it held
		// before.
		Kelvo_SortedRender::AddAnimation(pxAnimation, xPosition, xOrient, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
		return;
	}
	if (!BonesToWorldspaceFromTweenStorage())
		return;
	pxAnimation->UpdateLighting(uRenderFlags);
	const bool bSmooth = s_pxSkin->NumberOfVertices != 0;
	RenderFunction pfnDraw = bSmooth ? s_pfnSkinRenderFunction : s_pfnHierarchyRenderFunction;
	if (!pfnDraw)
		pfnDraw = bSmooth ? Project_RenderSkin : Project_RenderHierarchy;
	pfnDraw(pxAnimation, uCamVisFlags, uRenderFlags, xBSCentre, fBSRadius);
	++(bSmooth ? Kelvo_Render::s_uNumSmoothSkinsRendered : Kelvo_Render::s_uNumHierarchiesRendered);
}

u32 Kelvo_Hierarchy_System::CamerasSeeing(const Kelvo_Animation& rxAnimation, const Kelvo_Vector_3& xPosition,
										  const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags)
{
	const u32 uCurrent = Kelvo_Camera::s_uCameraIndex;
	const u32 uIgnored = rxAnimation.GetRootParentEntityGUID();
	u32 uCamVisFlags = 0;
	for (s32 iCamera = Kelvo_Camera::GetNumberOfCameras() - 1; iCamera >= 0; --iCamera)
	{
		// The shift comes before any test so that a rejected camera still takes up its bit. With
		// three cameras of which 2 and 0 see the model, the mask goes 1, 2, 5.
		uCamVisFlags <<= 1;
		if (s_bJustRenderForCurCam)
		{
			// The camera is not switched in this mode, so only the one already current can be
			// tested.
			if (u32(iCamera) != uCurrent)
				continue;
		}
		else
			Kelvo_Camera::SetCameraIndex(u32(iCamera));
		const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
		if (!rxCamera.m_bIsActive || rxCamera.EntityToIgnore == uIgnored)
			continue;
		if (!(uRenderFlags & Kelvo_Animation::kuRenderFlagNoFrustumTest) &&
			!Kelvo_Camera::IsSphereInView(rxAnimation.m_xBSCentre, rxAnimation.m_fBSRadius))
			continue;
		if (!(uRenderFlags & kuRenderFlagNoModuleTest) && !rxAnimation.IsInModuleVisibleToCurCam(xPosition, xOrientation))
			continue;
		uCamVisFlags |= 1u;
	}
	return uCamVisFlags;
}

void Kelvo_Hierarchy_System::RenderAnimation(Kelvo_Animation* pxAnimation, const Kelvo_Vector_3& xPosition,
											 const Kelvo_Matrix_3x3& xOrientation, u32 uRenderFlags)
{
	Kelvo_Hierarchy_Skin* pxSkin = pxAnimation->Skin;
	if (!pxSkin)
		return;
	s_pxSkin = pxSkin;
	s_pxTweenStorage = pxAnimation->GetTweenStore();
	s_pxPos = &xPosition;
	s_pxOri = &xOrientation;
	const u32 uFrame = Kelvo_Timers::s_uFrameNumber;
	pxAnimation->UpdateBoundingBox(xPosition, xOrientation);
	if (s_bNoCulling)
		uRenderFlags |= Kelvo_Animation::kuRenderFlagNoFrustumTest | kuRenderFlagNoModuleTest;
	const u32 uCamVisFlags = CamerasSeeing(*pxAnimation, xPosition, xOrientation, uRenderFlags);
	if (uCamVisFlags == 0 && !(uRenderFlags & kuRenderFlagUpdateBonesUnseen))
		return;
	// The frame stamp makes a second render of the model in one frame reuse the pose. While
	// updates are off the stamp stays old, so turning them on again in mid-frame still refreshes
	// the bones.
	if (s_bBoneUpdatesEnabled && pxAnimation->m_uFrameOfLastBoneUpdate != uFrame)
	{
		// Bone 0 is left out of the range, and a skin with one bone has no range to update.
		if (pxSkin->NumberOfBones > 1)
			pxAnimation->UpdateBoneData(1, u32(pxSkin->NumberOfBones - 1));
		pxAnimation->ForceLastBonesUpdateFrameStamp(uFrame);
	}
	Kelvo_Hierarchy_Tween& rxStore = *s_pxTweenStorage;
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid, true);
	// Written both ways each time, so that a world-space mark from an earlier frame cannot make
	// parent-relative bones skip the composition.
	rxStore.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace,
					(uRenderFlags & Kelvo_Animation::kuRenderFlagBonesInWorldspace) != 0);
	if ((uRenderFlags & kuRenderFlagBonesOnly) || uCamVisFlags == 0)
		return;
	Render(pxAnimation, xPosition, xOrientation, uCamVisFlags, uRenderFlags, pxAnimation->m_xBSCentre,
		   pxAnimation->m_fBSRadius, false);
}

bool Kelvo_Hierarchy_System::BonesToWorldspaceFromTweenStorage()
{
	// On failure the workspace and its mode flag keep their previous contents.
	if (!s_pxSkin || !s_pxTweenStorage || !s_pxTweenStorage->m_pxPosition)
		return false;
	const Kelvo_Hierarchy_Tween& rxStore = *s_pxTweenStorage;
	const Kelvo_Hierarchy_Skin& rxSkin = *s_pxSkin;
	// A store made for another skin holds fewer records: only those are read.
	const u32 uBones = std::min({u32(std::max(rxSkin.NumberOfBones, 0)), rxStore.GetNumberOfBones(), kuWorkspaceBones});
	const bool bInWorld = rxStore.HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace);
	for (u32 b = 0; b < uBones; ++b)
	{
		const Kelvo_Hierarchy_Bone_RestFrame& rxBone = rxStore.m_pxPosition[b];
		Kelvo_Matrix_3x3 xRotation;
		rxBone.Quat.ToMatrix(xRotation);
		if (bInWorld || b == 0)
		{
			s_axBonePos[b] = rxBone.Position;
			s_axBoneOri[b] = xRotation;
			continue;
		}
		// The parent's entry is read back from the workspace, so a parent needs a lower index than
		// its child; otherwise the entry would be a leftover from an earlier pose.
		const u32 uParent = u32(rxSkin.ParentBone[b]);
		// An unrotated parent at (0, 2, 0) puts a child with offset (1, 0, 0) at (1, 2, 0).
		s_axBonePos[b] = rxBone.Position * s_axBoneOri[uParent] + s_axBonePos[uParent];
		s_axBoneOri[b] = s_axBoneOri[uParent] * xRotation;
	}
	s_bBonesInWorldspace = bInWorld;
	return true;
}

Kelvo_Vector_3 Kelvo_Hierarchy_System::GetWorldspaceBonePos(u32 uBone)
{
	// uBone must lie within the bones last written, since entries past them are leftovers.
	const Kelvo_Vector_3& rxPos = s_axBonePos[uBone];
	if (s_bBonesInWorldspace || !s_pxPos || !s_pxOri)
		return rxPos;
	return rxPos * *s_pxOri + *s_pxPos;
}

Kelvo_Matrix_3x3 Kelvo_Hierarchy_System::GetWorldspaceBoneOri(u32 uBone)
{
	const Kelvo_Matrix_3x3& rxOri = s_axBoneOri[uBone];
	if (s_bBonesInWorldspace || !s_pxOri)
		return rxOri;
	return *s_pxOri * rxOri;
}
