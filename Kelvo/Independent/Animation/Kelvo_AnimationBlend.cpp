/*
 * Holds the weight between two chained controllers and passes messages on to the later one. Each
 * update can send that controller the earlier one's hash and the time step, so that their clocks
 * agree. Deleting a blend deletes the controller after it.
 */
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"

#include "Kelvo/Independent/Animation/Kelvo_AnimationController.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"

Kelvo_AnimationBlend::~Kelvo_AnimationBlend() { delete m_pxNextController; }

void Kelvo_AnimationBlend::Update(f32 fTimeStep, Kelvo_AnimationController& rxPreviousController)
{
	if (m_bSyncToNext)
		SyncNext(fTimeStep, rxPreviousController);
}

Kelvo_AnimationBlend* Kelvo_AnimationBlend::Duplicate() const { return new Kelvo_AnimationBlend(m_fWeight, m_bSyncToNext); }

void Kelvo_AnimationBlend::PrintDebugInfo(u32& uRow, u32& uCol) const { PrintWeight(uRow, uCol, "> Blend (weight: %1.2f)"); }

void Kelvo_AnimationBlend::SyncNext(f32 fTimeStep, const Kelvo_AnimationController& rxPreviousController) const
{
	if (!m_pxNextController)
		return;
	// The message lives on the stack, so a receiver must copy what it wants to keep. The hash
	// tells it which controller to follow.
	Kelvo_AnimationMessage_SyncTimerTo xSync{rxPreviousController.m_uControllerHash, fTimeStep};
	m_pxNextController->HandleMessage(KELVO_ANIMATIONCONTROLLER_MESSAGE_SYNC_TIMER_TO, &xSync);
}

bool Kelvo_AnimationBlend::TellNext(u32 uMessage) const
{
	return m_pxNextController && m_pxNextController->HandleMessage(uMessage, nullptr);
}

void Kelvo_AnimationBlend::PrintWeight(u32& uRow, u32 uCol, const char* szFormat) const
{
	Kelvo_DebugText::AddTextBlock(uCol, uRow, 0xFFFFFFFF, 0, szFormat, m_fWeight);
	++uRow;
}
