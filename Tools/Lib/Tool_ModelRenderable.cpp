/*
 * Shows a model in a fixed pose: each Render copies the caller's bones into the animation's tween
 * store, flags them as valid world-space data and submits the animation to the hierarchy system.
 * The bones can therefore change between renders, even in number.
 */
#include "Tools/Lib/Tool_ModelRenderable.h"

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"

Tool_ModelRenderable::Tool_ModelRenderable(u32 uGuid, Kelvo_Hierarchy_Skin& rxSkin, const Kelvo_Vector_3& xPos)
	: Kelvo_Entity_Renderable(uGuid), m_xAnimation(0u), m_xPos(xPos)
{
	Classification = kusClassification;
	m_xAnimation.Skin = &rxSkin;
	m_xOri.Identity();
}

void Tool_ModelRenderable::Render()
{
	Kelvo_Hierarchy_Tween& rxPose = *m_xAnimation.GetTweenStore();
	if (rxPose.GetNumberOfBones() != m_axBones.size())
		rxPose.SetNumberOfBones(u32(m_axBones.size()));
	for (size_t b = 0; b < m_axBones.size(); ++b)
	{
		rxPose.m_pxPosition[b].Position = m_axBones[b].first;
		rxPose.m_pxPosition[b].Quat.FromMatrix(m_axBones[b].second);
	}
	rxPose.SetFlag(Kelvo_Hierarchy_Tween::kuPositionDataValid | Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace, true);
	u32 uMask = 0;
	// Counting down leaves camera 0 in bit 0: with cameras 0 and 2 of three active, the mask is 5.
	for (s32 c = Kelvo_Camera::GetNumberOfCameras() - 1; c >= 0; --c)
		uMask = uMask << 1 | (Kelvo_Camera::IsCameraActive(u32(c)) ? 1u : 0u);
	Kelvo_Hierarchy_System::Render(&m_xAnimation, m_xPos, m_xOri, uMask, 0, m_xPos, 2.0f, true);
}
