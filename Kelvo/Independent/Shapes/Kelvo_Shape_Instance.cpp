/*
 * Places one static shape or one animated skin in the world, then draws it, tests lines against it
 * and answers queries about it. Setting a shape deletes the animation and setting a skin drops the
 * shape; where both are present, the shape is the one drawn. For a shape, SetNewPosAndOri computes
 * the world box, CalculateModuleList derives the module list from that box, and Render uses both
 * to decide which cameras see it. After a move the two must therefore run in that order. An
 * animated instance skips those tests here, and Render advances its animation instead.
 */
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

namespace
{
// The tween when the same skin changes animation.
constexpr f32 kfSameSkinTween = 0.2f;

u32 SkinHash(const Kelvo_Animation& rxAnimation) { return rxAnimation.Skin ? rxAnimation.Skin->m_uNameHashID : 0; }
} // namespace

Kelvo_Shape_Instance::Kelvo_Shape_Instance() { m_xOri.Identity(); }

Kelvo_Shape_Instance::~Kelvo_Shape_Instance() { DestroyAnimation(); }

void Kelvo_Shape_Instance::DestroyAnimation()
{
	delete m_pxAnimation;
	m_pxAnimation = nullptr;
}

// The animation goes even when the hash is unchanged; only the tree lookup is skipped then.
void Kelvo_Shape_Instance::SetShape(u32 uShapeHashID)
{
	DestroyAnimation();
	if (uShapeHashID == m_uShapeHashID)
		return;
	m_uShapeHashID = uShapeHashID;
	m_pxTheShape = uShapeHashID ? Kelvo_Shape_System::s_xHandler.m_xShapeTree.GetDataByHash(uShapeHashID, true) : nullptr;
}

// The instance takes ownership and will delete the animation. Without the equality test, passing
// the current pointer again would delete the animation and then keep its dangling address.
void Kelvo_Shape_Instance::SetAnimationPointer(Kelvo_Animation* pxAnimation)
{
	if (pxAnimation == m_pxAnimation)
		return;
	DestroyAnimation();
	m_pxAnimation = pxAnimation;
}

// An animation that is new or changes skin starts the requested one with no tween, the same skin
// with another animation tweens over 0.2, and the same skin and animation is left running
// undisturbed. The initial time is passed on negated, so 1.5 arrives as -1.5.
void Kelvo_Shape_Instance::SetSkinAndAnimID(u32 uSkinID, u32 uAnimID, int iAnimFlags, f32 fInitialAnimTime)
{
	// Clearing the hash along with the pointer makes a later SetShape of the same hash look the
	// shape up again instead of returning early.
	m_uShapeHashID = 0;
	m_pxTheShape = nullptr;
	if (!m_pxAnimation)
	{
		m_pxAnimation = new Kelvo_Animation(uSkinID);
		m_pxAnimation->m_xPrimaryWrapper.StartAnim2(uAnimID, iAnimFlags, 0.0f, -fInitialAnimTime);
		return;
	}
	Kelvo_Animation_PrimaryWrapper& rxWrapper = m_pxAnimation->m_xPrimaryWrapper;
	if (SkinHash(*m_pxAnimation) != uSkinID)
	{
		m_pxAnimation->SetSkin(uSkinID, false);
		if (m_pxAnimation->Skin)
			rxWrapper.StartAnim2(uAnimID, iAnimFlags, 0.0f, -fInitialAnimTime);
	}
	else if (rxWrapper.GetPrimaryAnimHashID() != uAnimID)
		rxWrapper.StartAnim2(uAnimID, iAnimFlags, kfSameSkinTween, -fInitialAnimTime);
}

// Without an animation the request is dropped, not kept for one set later.
void Kelvo_Shape_Instance::ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration)
{
	if (m_pxAnimation)
		m_pxAnimation->m_xPrimaryWrapper.StartAnim2(uAnimID, iAnimFlags, fTweenDuration, 0.0f);
}

void Kelvo_Shape_Instance::ChangeAnimation(u32 uAnimID, int iAnimFlags, f32 fTweenDuration, f32 fStartTimer,
										   f32 fEndTimer)
{
	if (m_pxAnimation)
		m_pxAnimation->m_xPrimaryWrapper.PlayAnimToPos(uAnimID, fStartTimer, fEndTimer, iAnimFlags, fTweenDuration);
}

void Kelvo_Shape_Instance::SetNewPosAndOri(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri)
{
	m_xPos = xPos;
	m_xOri = xOri;
	// Without a line-of-sight mesh the position is still stored, but the world box keeps its
	// previous values.
	if (!m_pxTheShape || !m_pxTheShape->m_pxLOSCollisionData)
		return;
	// The enclosing box of the turned box: per axis the centre turned, and the half sizes through the
	// absolute rotation.
	const Kelvo_Bounding_Box& b = m_pxTheShape->m_pxLOSCollisionData->m_xBoundingBox;
	const Kelvo_Vector_3 xCentre((b.MinX + b.MaxX) * 0.5f, (b.MinY + b.MaxY) * 0.5f, (b.MinZ + b.MaxZ) * 0.5f);
	const Kelvo_Vector_3 xHalf((b.MaxX - b.MinX) * 0.5f, (b.MaxY - b.MinY) * 0.5f, (b.MaxZ - b.MinZ) * 0.5f);
	const f32 aafRows[3][3] = {{xOri.e11, xOri.e12, xOri.e13}, {xOri.e21, xOri.e22, xOri.e23}, {xOri.e31, xOri.e32, xOri.e33}};
	const f32 afCentre[3] = {xCentre.x, xCentre.y, xCentre.z}, afHalf[3] = {xHalf.x, xHalf.y, xHalf.z};
	const f32 afPos[3] = {xPos.x, xPos.y, xPos.z};
	// With row {0.6, 0.8, 0}, centre (1, 0, 0), half sizes (2, 1, 1) and position 10, the centre
	// becomes 10.6 and the extent 1.2 + 0.8 = 2, so this axis spans 8.6 to 12.6. Without the
	// absolute values, terms of opposite sign would cancel and the box would come out too small.
	for (int a = 0; a < 3; ++a)
	{
		f32 fCentre = afPos[a], fExtent = 0.0f;
		for (int k = 0; k < 3; ++k)
		{
			fCentre += aafRows[a][k] * afCentre[k];
			fExtent += std::fabs(aafRows[a][k]) * afHalf[k];
		}
		// The box elements are pairs of minimum and maximum per axis: y, for a = 1, goes to
		// elements 2 and 3.
		m_xRotatedDisplacedBB.m_fElement[2 * a] = fCentre - fExtent;
		m_xRotatedDisplacedBB.m_fElement[2 * a + 1] = fCentre + fExtent;
	}
}

void Kelvo_Shape_Instance::CalculateModuleList()
{
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	rxModules.TestModuleTree(m_xRotatedDisplacedBB, Kelvo_Module_System::CullingListModuleCallback);
	rxModules.FillModuleList(m_ausModuleList);
}

// Requires a shape with a line-of-sight mesh, which Render checks before any camera is tested. The
// sphere sits at the centre of the mesh's box, not at the instance's origin.
bool Kelvo_Shape_Instance::SphereTest() const
{
	const Kelvo_CollisionMesh* pxMesh = m_pxTheShape->m_pxLOSCollisionData;
	const Kelvo_Bounding_Box& b = pxMesh->m_xBoundingBox;
	const Kelvo_Vector_3 xLocal((b.MinX + b.MaxX) * 0.5f, (b.MinY + b.MaxY) * 0.5f, (b.MinZ + b.MaxZ) * 0.5f);
	const Kelvo_Vector_3 xCentre = xLocal * m_xOri + m_xPos;
	return Kelvo_Camera::IsSphereInView(xCentre, pxMesh->m_fBoundingRadius);
}

// Makes camera c current and leaves it so, because the sphere test and the camera bit flag used
// below take no camera argument.
bool Kelvo_Shape_Instance::IsVisibleToCamera(u32 c)
{
	if (Kelvo_Camera::s_uCameraIndex != c)
		Kelvo_Camera::SetCameraIndex(c);
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	if (!rxCamera.m_bIsActive)
		return false;
	const u32 uViewer = rxCamera.EntityToIgnore;
	if (m_uRenderOnlyForThisPlayer != kuNoPlayer && m_uRenderOnlyForThisPlayer != uViewer)
		return false;
	if (m_pxParentAnimation)
	{
		// Climbs to the topmost animation, so something attached several levels deep is still
		// hidden from the camera that ignores the entity at the root.
		const Kelvo_Animation* pxRoot = m_pxParentAnimation;
		while (pxRoot->m_pxParent)
			pxRoot = pxRoot->m_pxParent;
		if (pxRoot->ParentEntityGuid == uViewer)
			return false;
	}
	if (m_uIgnoreForThisPlayer == uViewer)
		return false;
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	// A filled module list decides by itself; the box query at the end serves only instances whose
	// list is empty.
	if (m_ausModuleList[0] != kusNoModule)
	{
		if (!(m_uFlags & kuFlagSkipModuleTest))
		{
			bool bSeen = false;
			// The list ends at the first kusNoModule or after four entries, and one module marked
			// for this camera is enough. A null RenderList counts as not seen.
			for (u32 i = 0; i < 4 && m_ausModuleList[i] != kusNoModule && !bSeen; ++i)
				bSeen = rxModules.RenderList && (rxModules.RenderList[m_ausModuleList[i]] & Kelvo_Camera::s_ucCameraIndexBitFlag);
			if (!bSeen)
				return false;
		}
		return (m_uFlags & kuFlagSkipFrustumTest) || SphereTest();
	}
	if (!(m_uFlags & kuFlagSkipFrustumTest) && !SphereTest())
		return false;
	return (m_uFlags & kuFlagSkipModuleTest) || rxModules.DoesBBIntersectVisibleModule(m_xRotatedDisplacedBB, &m_iLastKnownModule);
}

u32 Kelvo_Shape_Instance::AnimationRenderFlags()
{
	u32 uRenderFlags = 0;
	// Mid-grey wins over the entity ambient, which wins over the instance's own colour. The entity
	// ambient flag alone sets no colour here; it needs kuFlagTinted as well.
	if (m_uFlags & (kuFlagTinted | kuFlagMidGreyAmbient))
	{
		uRenderFlags |= kuAnimTinted;
		if (m_uFlags & kuFlagMidGreyAmbient)
			m_pxAnimation->SetRGB(0.5f, 0.5f, 0.5f, true);
		else
		{
			const u32 uRGB = (m_uFlags & kuFlagEntityAmbient) ? Kelvo_Lighting_System::s_uEntityAmbientRGB : m_uAmbientARGB;
			// Each byte is scaled to 0..1: 0xFF8000 becomes about 1.0, 0.502 and 0.0.
			m_pxAnimation->SetRGB(f32((uRGB >> 16) & 0xFF) / 255.0f, f32((uRGB >> 8) & 0xFF) / 255.0f, f32(uRGB & 0xFF) / 255.0f,
								  true);
		}
	}
	const struct
	{
		u32 m_uInstanceFlag, m_uRenderFlag;
	} axFlags[] = {{kuFlagNoShadow, kuAnimNoShadow},
				   {kuFlagSkipModuleTest, kuAnimNoModuleTest},
				   {kuFlagNoAttachmentFlag, kuAnimNotForAttachments},
				   {kuFlagSkipFrustumTest, kuAnimNoFrustumTest}};
	for (const auto& rxFlag : axFlags)
		if (m_uFlags & rxFlag.m_uInstanceFlag)
			uRenderFlags |= rxFlag.m_uRenderFlag;
	return uRenderFlags;
}

void Kelvo_Shape_Instance::RootMovement(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri, Kelvo_Vector_3& rxPos,
										Kelvo_Matrix_3x3& rxOri) const
{
	Kelvo_Animation& rxAnimation = *m_pxAnimation;
	Kelvo_AnimationController_Group& rxRoot = rxAnimation.m_xRootControllerGroup;
	// The frame stamp limits the bounding box blend to once a frame, however many updates and line
	// tests ask for the root movement.
	if (rxAnimation.Skin && rxAnimation.m_uFrameOfLastBoundingBoxUpdate != Kelvo_Timers::s_uFrameNumber)
	{
		if (rxRoot.IsActive())
			rxRoot.BlendBoundingBox(*rxAnimation.Skin, 1.0f, nullptr);
		rxAnimation.m_uFrameOfLastBoundingBoxUpdate = Kelvo_Timers::s_uFrameNumber;
	}
	Kelvo_Vector_3 xOffset;
	Kelvo_Quat xTurn;
	// On this return the outputs are untouched, so callers must fill them with the plain position
	// and orientation beforehand.
	if (!rxRoot.GetMovementOffset(&xOffset, &xTurn))
		return;
	Kelvo_Matrix_3x3 xTurnMatrix;
	xTurn.ToMatrix(xTurnMatrix);
	rxPos = xPos + xOffset * xOri;
	rxOri = xOri * xTurnMatrix;
}

void Kelvo_Shape_Instance::AnimationStep()
{
	const u32 uRenderFlags = AnimationRenderFlags();
	// A picture being taken freezes the animation for the update.
	const f32 fTimeStep = m_fAnimTimestep;
	if (Kelvo_ScreenShot_System::s_bTakeScreenShot || Kelvo_ScreenShot_System::s_bTakingHiResScreenshot ||
		Kelvo_ScreenShot_System::s_bWaitingForHiResShotInput)
		m_fAnimTimestep = 0.0f;
	m_pxAnimation->SetAlpha(m_fAlpha, false);
	// Root movement alters only these copies; the instance's stored placement stays as it was.
	Kelvo_Vector_3 xPos = m_xPos;
	Kelvo_Matrix_3x3 xOri = m_xOri;
	if (m_uFlags & kuFlagRootMovement)
		RootMovement(m_xPos, m_xOri, xPos, xOri);
	m_pxAnimation->Update(xPos, xOri, m_fAnimTimestep, uRenderFlags);
	// Restoring the step lets the animation go on at its old speed once the picture is done.
	m_fAnimTimestep = fTimeStep;
}

// An alpha of 0.5 rounds from 127.5 to 128, so with mid-grey the word is 0x80808080. The clamp
// keeps alpha within its byte, and the mask strips the top byte of the stored colour, which would
// otherwise mix into it.
u32 Kelvo_Shape_Instance::GetAmbientColourWord() const
{
	const u32 uAlpha = u32(std::lround(255.0f * std::clamp(m_fAlpha, 0.0f, 1.0f)));
	const u32 uRGB = (m_uFlags & kuFlagMidGreyAmbient)	? 0x808080u
					 : (m_uFlags & kuFlagEntityAmbient) ? Kelvo_Lighting_System::s_uEntityAmbientRGB
														: m_uAmbientARGB;
	return uAlpha << 24 | (uRGB & 0xFFFFFF);
}

void Kelvo_Shape_Instance::Render(u32 uCamVisFlags)
{
	if ((!m_pxTheShape && !m_pxAnimation) || m_xPos.x == kfNotPlaced)
		return;
	if (!m_pxTheShape)
	{
		AnimationStep();
		return;
	}
	if (!Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] || (m_pxTheShape->m_uFlags & Kelvo_Shape::kuFlagHidden))
		return;
	// A mask other than 0 is taken as it stands, with no visibility test; 0 asks for the mask to
	// be worked out here.
	u32 uMask = uCamVisFlags;
	if (uMask == 0)
	{
		// The tests need the shape's bounds, its line-of-sight mesh.
		if (!m_pxTheShape->m_pxLOSCollisionData)
		{
			if (!m_pxTheShape->m_bReportedNoBounds)
				__Kelvo_OutputToDebugger("Shape 0x%08X has no line-of-sight mesh to bound it: its instances are not drawn\n",
										 m_pxTheShape->m_uHashID);
			m_pxTheShape->m_bReportedNoBounds = true;
			return;
		}
		// Counting down puts camera 0 in bit 0: with three cameras, of which 2 and 0 see the
		// instance, the mask grows 1, 2, 5.
		for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
			uMask = uMask << 1 | (IsVisibleToCamera(u32(c)) ? 1u : 0u);
	}
	if (uMask == 0)
		return;
	if (Kelvo_SortedRender::IsActive())
	{
		Kelvo_SortedRender::AddShape(this, uMask);
		return;
	}
	m_pxTheShape->Project_Render(this, GetAmbientColourWord(), uMask);
}

// Tests at the placement passed in, not the stored one, and root movement is applied to that
// placement too. A shape without a line-of-sight mesh falls through to the animation, if there is
// one.
bool Kelvo_Shape_Instance::LOSTest(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri,
								   const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	if (m_pxTheShape && m_pxTheShape->m_pxLOSCollisionData)
		return m_pxTheShape->m_pxLOSCollisionData->LOSTest(xPos, xOri, *pxInput, *pxOutput);
	if (!m_pxAnimation)
		return false;
	Kelvo_Vector_3 xTestPos = xPos;
	Kelvo_Matrix_3x3 xTestOri = xOri;
	if (m_uFlags & kuFlagRootMovement)
		RootMovement(xPos, xOri, xTestPos, xTestOri);
	return m_pxAnimation->LOSTest(xTestPos, xTestOri, pxInput, pxOutput);
}

// Markers come from the animation alone, so a purely static instance answers false and leaves the
// outputs untouched.
bool Kelvo_Shape_Instance::GetMarkerLocationFromHash(u32 uMarkerHash, Kelvo_Vector_3* pxOutputPosition,
													 Kelvo_Matrix_3x3* pxOutputMatrix, bool bWorldSpace, int iAttachID) const
{
	return m_pxAnimation &&
		   m_pxAnimation->GetMarkerLocationFromHash(uMarkerHash, pxOutputPosition, pxOutputMatrix, bWorldSpace, iAttachID);
}

u32 Kelvo_Shape_Instance::GetShapeOrSkinHashID() const
{
	// The pointer decides, not the hash: a hash whose shape was not found is not reported.
	if (m_pxTheShape)
		return m_uShapeHashID;
	return m_pxAnimation ? SkinHash(*m_pxAnimation) : 0;
}

// The sequence is held in the animation's own controller, so it is lost when the animation is
// deleted.
void Kelvo_Shape_Instance::SetTextureAnimSequence(u32 uSequence)
{
	if (m_pxAnimation)
		m_pxAnimation->m_xTextureAnimController.SetSequence(uSequence);
}

void Kelvo_Shape_Instance::SetTextureAnimSpeed(f32 fSpeed)
{
	if (m_pxAnimation)
		m_pxAnimation->m_xTextureAnimController.m_fSpeed = fSpeed;
}
