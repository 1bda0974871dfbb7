/*
 * Carries dialogue items through delay, playback and end, using controllers linked through
 * m_pxNextController. Play sets up a line or takes a sub-controller for a nested event, and Update
 * then advances the item each frame. A parent updates its child first and stays busy while that
 * child is active. EndItem clears m_bActive and Play may set it again for the next item, so the
 * flag tells Update whether the event's final message is due.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Controller.h"

#include <algorithm>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line_Template.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Mixer_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

namespace
{
constexpr u32 kuNoGuid = Kelvo_Dialogue_PlaybackObject::kuNoGuid;
constexpr f32 kfCharactersPerSecond = 12.0f;

Kelvo_Mempool g_xDialogueControllerMempool(int(sizeof(Kelvo_Dialogue_Controller)), Kelvo_Dialogue_Controller::kiPoolSize);

u32 TextLength(const char16_t* wszText)
{
	u32 uLength = 0;
	while (wszText && wszText[uLength])
		++uLength;
	return uLength;
}
} // namespace

Kelvo_Dialogue_Controller* Kelvo_Dialogue_Controller::Take()
{
	void* pBlock = g_xDialogueControllerMempool.Allocate();
	return pBlock ? new (pBlock) Kelvo_Dialogue_Controller() : nullptr;
}

void Kelvo_Dialogue_Controller::Release(Kelvo_Dialogue_Controller* pxController)
{
	if (!pxController)
		return;
	// Stopping comes first because EndItem releases the sub-controller, which does the same for
	// its own. The destructor is called by hand, as the object was built by placement new in pool
	// memory.
	pxController->StopPlaying();
	pxController->~Kelvo_Dialogue_Controller();
	g_xDialogueControllerMempool.Free(pxController);
}

int Kelvo_Dialogue_Controller::GetNumInUse() { return g_xDialogueControllerMempool.GetNumAllocated(); }

void Kelvo_Dialogue_Controller::Play(s32 iIndex, Kelvo_Dialogue_Event& rxEvent, Kelvo_Dialogue_PlaybackObject& rxOwner)
{
	// An event without items gives -1. A fresh sub-controller then stays inactive, so its parent
	// does not wait for it.
	if (iIndex < 0)
		return;
	const u32 uIndex = u32(iIndex);
	Kelvo_Dialogue_Playable* pxItem = rxEvent.GetPlayable(uIndex);
	if (!pxItem)
		return;
	m_uEndMessageID = rxEvent.m_xEndMessageList[uIndex];
	const u32 uStartMessage = rxEvent.m_xStartMessageList[uIndex];
	m_pxEvent = &rxEvent;
	m_pxOwner = &rxOwner;
	m_fVolumeScale = 1.0f;
	if (pxItem->IsLine())
	{
		Kelvo_Dialogue_Line& rxLine = static_cast<Kelvo_Dialogue_Line&>(*pxItem);
		m_uCurrentSpeaker = rxOwner.FindSpeaker(rxLine.m_xCharacterID);
		// The start message and the animation go out now, before the item's delay has run; only
		// the sample and subtitle wait for it.
		rxEvent.TriggerMessages(uStartMessage, m_uCurrentSpeaker, &rxOwner);
		if (m_uCurrentSpeaker != kuNoGuid && rxLine.m_uAnimation != 0)
			Kelvo_Dialogue_System::TriggerAnimation(m_uCurrentSpeaker, rxLine.m_uAnimation);
		m_pxDialogueLine = &rxLine;
		// Must be set before CreateSound, which starts the line at once only when the delay is
		// exactly 0.
		m_fRemainingDelayTime = rxEvent.m_xDelayList[uIndex];
		CreateSound(rxLine);
	}
	else
	{
		Kelvo_Dialogue_Event& rxSubEvent = static_cast<Kelvo_Dialogue_Event&>(*pxItem);
		m_pxDialogueLine = nullptr;
		// A failed roll drops the end message, but the item is still marked active below with no
		// sub-controller to wait for, so Update can go on to a sequential event's next item.
		if (!Kelvo_Dialogue_RollProbability(rxSubEvent.m_ucPlayProbability))
			m_uEndMessageID = 0;
		else if ((m_pxNextController = Take()) != nullptr)
		{
			rxEvent.TriggerMessages(uStartMessage, m_uCurrentSpeaker, &rxOwner);
			rxSubEvent.TriggerMessages(rxSubEvent.m_uInitialMessage, kuNoGuid, &rxOwner);
			m_pxNextController->Play(rxSubEvent.GetPlayableIndex(), rxSubEvent, rxOwner);
		}
	}
	m_bActive = true;
}

// Runs at creation and again on busy frames with a sample, so mixer changes and a moving speaker
// are followed. A scale of 1, a gain of 0.8 and a mixer volume of 0.5 give 0.4.
void Kelvo_Dialogue_Controller::ApplySoundSettings(bool bRadius)
{
	Kelvo_Dialogue_Line_Template* pxTemplate = m_pxDialogueLine ? m_pxDialogueLine->m_pxTemplate : nullptr;
	f32 fVolume = m_fVolumeScale;
	if (pxTemplate)
	{
		Kelvo_Sound_Mixer_Channel* pxChannel = pxTemplate->GetMixerChannel();
		fVolume *= pxTemplate->m_fGain * Kelvo_Sound_Mixer_System::GetMixerVolume(pxChannel);
		if (Kelvo_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel))
			Kelvo_Sound_System::SetSoundPitchUsesTimeScale(m_iSoundSystemHandle, false, 1.0f);
	}
	Kelvo_Sound_System::SetSoundVolume(m_iSoundSystemHandle, fVolume);
	if (!pxTemplate || pxTemplate->m_bVoiceover || m_uCurrentSpeaker == kuNoGuid)
		return;
	const Kelvo_Entity_Renderable* pxSpeaker = Kelvo_Entity_Renderable::FindEntity(m_uCurrentSpeaker);
	if (!pxSpeaker)
		return;
	Kelvo_Sound_System::SetSoundPosition(m_iSoundSystemHandle, pxSpeaker->GetCurrentPosition(),
										 Kelvo_Sound_System::s_b3dSoundEQDefault);
	if (bRadius)
		Kelvo_Sound_System::SetSoundRadius(m_iSoundSystemHandle, pxTemplate->m_fInnerRange, pxTemplate->m_fOuterRange);
}

void Kelvo_Dialogue_Controller::CreateSound(Kelvo_Dialogue_Line& rxLine)
{
	m_pxDialogueLine = &rxLine;
	m_iSoundSystemHandle = Kelvo_Sound_System::CreateSound(rxLine.GetSoundID());
	if (m_iSoundSystemHandle >= 0)
		ApplySoundSettings(true);
	if (m_fRemainingDelayTime == 0.0f)
		StartLine();
}

// A line with no length shows its subtitle a second per twelve characters, and at least a second.
void Kelvo_Dialogue_Controller::StartLine()
{
	if (m_iSoundSystemHandle >= 0)
		Kelvo_Sound_System::PlaySound(m_iSoundSystemHandle, false);
	const Kelvo_Dialogue_Line& rxLine = *m_pxDialogueLine;
	const u32 uLength = TextLength(rxLine.m_wszText);
	if ((rxLine.m_pxTemplate && rxLine.m_pxTemplate->m_bNoSubtitle) || uLength == 0)
		return;
	// Without a sound length, 30 characters give 2.5 seconds; 6 would give 0.5 and are raised to
	// 1.
	const f32 fDuration =
		rxLine.m_fSoundLength != 0.0f ? rxLine.m_fSoundLength : std::max(1.0f, f32(uLength) / kfCharactersPerSecond);
	Kelvo_Dialogue_System::SetCurrentDialogueLine(m_pxDialogueLine, m_uCurrentSpeaker, fDuration);
	// A playing sample keeps Update busy by itself; without one this timer must, or the subtitle
	// would be removed too early.
	if (m_iSoundSystemHandle < 0)
		m_fSubtitleTimer = fDuration;
}

void Kelvo_Dialogue_Controller::EndItem()
{
	Release(m_pxNextController);
	m_pxNextController = nullptr;
	Kelvo_Sound_System::DestroySound(m_iSoundSystemHandle);
	m_iSoundSystemHandle = -1;
	if (m_pxDialogueLine)
	{
		if (m_uCurrentSpeaker != kuNoGuid && m_pxDialogueLine->m_uAnimation != 0)
			Kelvo_Dialogue_System::TriggerAnimation(m_uCurrentSpeaker, 0);
		Kelvo_Dialogue_System::RemoveCurrentDialogueLine(m_pxDialogueLine);
	}
	m_fSubtitleTimer = 0.0f;
	m_bActive = false;
	m_fVolumeScale = 1.0f;
}

bool Kelvo_Dialogue_Controller::Update()
{
	if (m_pxNextController)
		m_pxNextController->Update();
	if (!m_bActive)
		return false;
	const bool bBusy = m_pxNextController ? m_pxNextController->m_bActive
										  : m_fSubtitleTimer > 0.0f || Kelvo_Sound_System::SoundIsPlaying(m_iSoundSystemHandle);
	if (bBusy)
	{
		if (m_iSoundSystemHandle >= 0)
			ApplySoundSettings(false);
		m_fSubtitleTimer -= Kelvo_Timers::s_fGameTime;
		return true;
	}
	// A delayed sample exists but is not playing yet, so the busy test fails and control comes
	// here. With 0.05 left and frames of 0.02 the line starts on the third frame. The exact 0
	// stored then lets a later Update reach EndItem.
	if (m_fRemainingDelayTime != 0.0f)
	{
		m_fRemainingDelayTime -= Kelvo_Timers::s_fFrameTime;
		if (m_fRemainingDelayTime <= 0.0f)
		{
			m_fRemainingDelayTime = 0.0f;
			StartLine();
		}
		return true;
	}
	EndItem();
	// A line played without an event has no messages or successor, and EndItem has already cleared
	// m_bActive, so this returns false.
	if (!m_pxEvent)
		return m_bActive;
	m_pxEvent->TriggerMessages(m_uEndMessageID, m_uCurrentSpeaker, m_pxOwner);
	// A sequential event begins with item 0, which m_uCurrentItem already holds, so the increment
	// comes first: of 3 items, 1 and 2 are started here.
	if (m_pxEvent->m_ePlaybackType == KELVO_DPT_ALLSEQUENTIAL && m_uCurrentItem + 1 < m_pxEvent->GetNumItems())
		Play(s32(++m_uCurrentItem), *m_pxEvent, *m_pxOwner);
	if (!m_bActive)
		m_pxEvent->TriggerMessages(m_pxEvent->m_uFinalMessage, kuNoGuid, m_pxOwner);
	return m_bActive;
}

void Kelvo_Dialogue_Controller::StopPlaying() { EndItem(); }
