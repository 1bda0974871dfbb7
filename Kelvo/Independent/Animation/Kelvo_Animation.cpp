#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Kelvo_Animation::Kelvo_Animation(u32 uHashSkin)
	: m_xRootControllerGroup(kuRootControllerHash, kuRootControllerFlags, kuRootControllerPriority)
{
	m_xRootControllerGroup.m_pxKelvoAnimation = this;
	SetSkin(uHashSkin);
}

Kelvo_Animation::Kelvo_Animation(const char* szSkinName) : Kelvo_Animation(Kelvo_GetHashID(szSkinName)) {}

Kelvo_Animation::~Kelvo_Animation()
{
	if (m_pxParent)
		m_pxParent->UnlinkAnimation(this);
	while (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment)
	{
		m_pxFirstAttachment = pxAttachment->m_pxNext;
		if (pxAttachment->m_pxAnimation)
			pxAttachment->m_pxAnimation->m_pxParent = nullptr;
		delete pxAttachment;
	}
}

void Kelvo_Animation::AddAttachment(Kelvo_AnimationAttachment* pxAttachment)
{
	pxAttachment->m_pxNext = m_pxFirstAttachment;
	m_pxFirstAttachment = pxAttachment;
	pxAttachment->m_pxAnimation->m_pxParent = this;
}

bool Kelvo_Animation::LinkAnimation_BoneRelativeObjectSpace(Kelvo_Animation* pxChild, const Kelvo_Vector_3& xOffset,
															const Kelvo_Quat& xRotation, s32 iBone, bool, int)
{
	auto* pxAttachment = new Kelvo_AnimationAttachment(pxChild, false);
	pxAttachment->m_iBone = iBone;
	pxAttachment->m_xOffset = xOffset;
	pxAttachment->m_xRotation = xRotation;
	if (pxAttachment->LinkAttachment(this, 0, true))
		return true;
	delete pxAttachment;
	return false;
}

bool Kelvo_Animation::UnlinkAnimation(Kelvo_Animation* pxChild)
{
	for (Kelvo_AnimationAttachment** ppxLink = &m_pxFirstAttachment; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
	{
		Kelvo_AnimationAttachment* pxAttachment = *ppxLink;
		if (pxAttachment->m_pxAnimation != pxChild)
			continue;
		*ppxLink = pxAttachment->m_pxNext;
		pxChild->m_pxParent = nullptr;
		pxAttachment->m_bDeleteAnimation = false;
		delete pxAttachment;
		return true;
	}
	return false;
}

void Kelvo_Animation::CarryAttachments()
{
	for (Kelvo_AnimationAttachment* pxAttachment = m_pxFirstAttachment; pxAttachment; pxAttachment = pxAttachment->m_pxNext)
	{
		Kelvo_Animation& rxChild = *pxAttachment->m_pxAnimation;
		Kelvo_Vector_3 xOffset;
		m_xOrient.RotateVector(pxAttachment->m_xOffset, xOffset);
		rxChild.m_xPosition = m_xPosition + xOffset;
		rxChild.m_xOrient = m_xOrient * pxAttachment->m_xRotation;
		rxChild.CarryAttachments();
	}
}

void Kelvo_Animation::SetSkin(u32 uHashSkin, bool)
{
	Skin = uHashSkin ? Kelvo_Animation_System::s_xHandler.GetSkinByHash(uHashSkin) : nullptr;
}

template <class Controller, class Make>
Controller* Kelvo_Animation::Create(Kelvo_TemplateHashTree<Controller*>& rxRegistry, u32 uControllerHash, u32 uInitialFlags,
									Kelvo_AnimationBlend* pxBlend, Kelvo_AnimationController_Group* pxParentGroup, Make&& fnMake)
{
	u32 uHash = uControllerHash;
	bool bFree = !rxRegistry.IsTraversalInProgress();
	if (bFree && (uInitialFlags & KELVO_ANIMATIONCONTROLLER_FLAG_UNIQUE_HASH))
	{
		for (uHash = uHash ? uHash : 1; rxRegistry.GetDataByHash(uHash, false); uHash = uHash + 1 ? uHash + 1 : 1)
		{
		}
	}
	else if (bFree)
		bFree = !rxRegistry.GetDataByHash(uHash, false);
	Controller* pxController = bFree ? fnMake(uHash) : nullptr;
	if (!pxController || !rxRegistry.Add(uHash, pxController))
	{
		delete pxController;
		delete pxBlend;
		return nullptr;
	}
	pxController->m_pxKelvoAnimation = this;
	Kelvo_AnimationController_Group& rxParent = pxParentGroup ? *pxParentGroup : m_xRootControllerGroup;
	rxParent.AddChildController(*pxController, pxBlend);
	return pxController;
}

Kelvo_AnimationController_Group* Kelvo_Animation::CreateControllerGroup(u32 uControllerHash, u32 uInitialFlags, u32 uPriority,
																		Kelvo_AnimationBlend* pxBlend,
																		Kelvo_AnimationController_Group* pxParentGroup)
{
	return Create(m_xControllerGroupContainer, uControllerHash, uInitialFlags, pxBlend, pxParentGroup,
				  [&](u32 uHash) { return new Kelvo_AnimationController_Group(uHash, uInitialFlags, uPriority); });
}

Kelvo_AnimationController_Animation* Kelvo_Animation::CreateControllerAnimation(u32 uControllerHash, u32 uInitialFlags,
																				u32 uPriority, u32 uAnimationHash,
																				Kelvo_AnimationBlend* pxBlend,
																				Kelvo_AnimationController_Group* pxParentGroup)
{
	return Create(m_xControllerAnimationContainer, uControllerHash, uInitialFlags, pxBlend, pxParentGroup,
				  [&](u32 uHash)
				  { return new Kelvo_AnimationController_Animation(uHash, uInitialFlags, uPriority, uAnimationHash); });
}

Kelvo_AnimationController_Group& Kelvo_Animation::ParentOf(const Kelvo_AnimationController& rxController)
{
	Kelvo_AnimationController_Group* const* ppxParent =
		m_xControllerGroupContainer.GetDataByHash(rxController.m_uParentControllerHash, false);
	return ppxParent ? **ppxParent : m_xRootControllerGroup;
}

bool Kelvo_Animation::DestroyController(u32 uControllerHash)
{
	if (Kelvo_AnimationController_Group* const* ppxGroup = m_xControllerGroupContainer.GetDataByHash(uControllerHash, false))
		return ParentOf(**ppxGroup).DestroyChildController(*ppxGroup);
	Kelvo_AnimationController_Animation* const* ppxController = m_xControllerAnimationContainer.GetDataByHash(uControllerHash, false);
	return ppxController && ParentOf(**ppxController).DestroyChildController(*ppxController);
}

void Kelvo_Animation::SetRGB(f32 fR, f32 fG, f32 fB, bool)
{
	m_xRGBA.m_fR = fR;
	m_xRGBA.m_fG = fG;
	m_xRGBA.m_fB = fB;
}

void Kelvo_Animation::SetAlpha(f32 fA, bool) { m_xRGBA.m_fA = fA; }

void Kelvo_Animation::Update(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fTimeStep,
							 u32 uRenderFlags)
{
	m_xRootControllerGroup.UpdateTimers(fTimeStep < 0.0f ? Kelvo_Timers::s_fFrameTime : fTimeStep, false);
	m_xPosition = xPosition;
	m_xOrient = Kelvo_Quat(xOrientation);
	CarryAttachments();
	u32 uMask = 0;
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
		uMask = uMask << 1 | (Kelvo_Camera::IsCameraActive(u32(c)) ? 1u : 0u);
	const f32 fRadius = Skin ? Skin->m_xBB.CalculateRadius() : 0.0f;
	Kelvo_Hierarchy_System::Render(this, xPosition, xOrientation, uMask, uRenderFlags, xPosition, fRadius, true);
}
