#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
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

void Kelvo_Shape_Instance::SetShape(u32 uShapeHashID)
{
	DestroyAnimation();
	if (uShapeHashID == m_uShapeHashID)
		return;
	m_uShapeHashID = uShapeHashID;
	m_pxTheShape = uShapeHashID ? Kelvo_Shape_System::s_xHandler.m_xShapeTree.GetDataByHash(uShapeHashID, true) : nullptr;
}

void Kelvo_Shape_Instance::SetSkinAndAnimID(u32 uSkinID, u32 uAnimID, int iAnimFlags, f32 fInitialAnimTime)
{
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
}

void Kelvo_Shape_Instance::CalculateModuleList() {}

void Kelvo_Shape_Instance::Render(u32 uCamVisFlags)
{
	if ((!m_pxTheShape && !m_pxAnimation) || m_xPos.x == kfNotPlaced)
		return;
	if (!m_pxTheShape)
	{
		m_pxAnimation->m_xPosition = m_xPos;
		m_pxAnimation->m_xOrient = Kelvo_Quat(m_xOri);
		m_pxAnimation->CarryAttachments();
		return;
	}
	// Until the visibility tests come, a shape is drawn only for the cameras its caller names.
	if ((m_pxTheShape->m_uFlags & Kelvo_Shape::kuFlagHidden) || uCamVisFlags == 0)
		return;
	if (Kelvo_SortedRender::IsActive())
		Kelvo_SortedRender::AddShape(this, uCamVisFlags);
}

bool Kelvo_Shape_Instance::LOSTest(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri,
								   const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	if (!m_pxTheShape || !m_pxTheShape->m_pxLOSCollisionData)
		return false;
	return m_pxTheShape->m_pxLOSCollisionData->LOSTest(xPos, xOri, *pxInput, *pxOutput);
}

u32 Kelvo_Shape_Instance::GetShapeOrSkinHashID() const
{
	if (m_pxTheShape)
		return m_uShapeHashID;
	return m_pxAnimation ? SkinHash(*m_pxAnimation) : 0;
}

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
