/*
 * Owns the single animation store and applies the server's sequence and speed to an animation's
 * own controller, which GetAnimationState reads when it is given no other.
 */
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_TextureAnimation_Handler Kelvo_TextureAnimation_System::s_xHandler;

void Kelvo_TextureAnimation_System::Initialise() {}
void Kelvo_TextureAnimation_System::Reset() { s_xHandler.ReleaseAll(); }
void Kelvo_TextureAnimation_System::Shutdown() { s_xHandler.ReleaseAll(); }

void Kelvo_TextureAnimation_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_Message_EnvironmentTextureAnimation::kusMessageID || !pxMsg->GetData())
		return;
	const auto* pxData = pxMsg->GetPayload<Kelvo_Message_EnvironmentTextureAnimation>();
	if (!pxData)
		return;
	const Kelvo_Message_EnvironmentTextureAnimation& rxData = *pxData;
	Kelvo_TextureAnimation* pxAnim = s_xHandler.GetAnimation(rxData.m_uAnimHash);
	if (!pxAnim)
		return;
	pxAnim->m_xAnimController.SetSequence(rxData.m_ucSequence);
	// The speed travels in hundredths: 150 becomes 1.5, and -50 becomes -0.5, which runs the timer
	// backwards.
	pxAnim->m_xAnimController.m_fSpeed = f32(s16(rxData.m_sSpeed)) / 100.0f;
}
