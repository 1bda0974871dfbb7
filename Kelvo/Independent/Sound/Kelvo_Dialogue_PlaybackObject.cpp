/*
 * Runs one playback through the controller it takes from the pool: Play records who started it and
 * who speaks, Update drives the controller and reports the end, and Stop returns the controller
 * and puts the fields back to their defaults. Objects are reused, so Play for a single line relies
 * on an earlier Stop having cleared the instance GUID and mappings.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"

#include <new>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_CharacterMapping.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Controller.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"

void Kelvo_Dialogue_PlaybackObject::Play(Kelvo_Dialogue_Event& rxEvent, const Kelvo_Dialogue_CharacterMappingList* pxMappings,
										 u32 uSpeakerGuid, u16 usMessageBlock, u32 uInstanceGuid, u32 uInstanceHandlerID)
{
	m_uInstanceGuid = uInstanceGuid;
	m_uInstanceHandlerID = uInstanceHandlerID;
	m_usMessageBlockFromInstance = usMessageBlock;
	m_uSpeakerGuid = uSpeakerGuid;
	// The old list goes before pxMappings is read, so a caller must not pass this object's own
	// list.
	delete m_pxCharacterMapping;
	m_pxCharacterMapping = nullptr;
	if (pxMappings)
	{
		m_pxCharacterMapping = new (std::nothrow) Kelvo_Dialogue_CharacterMappingList;
		const u32 uCount = pxMappings->m_xMappings.m_uArraySize;
		if (m_pxCharacterMapping && m_pxCharacterMapping->m_xMappings.Allocate(uCount))
			for (u32 i = 0; i < uCount; ++i)
				m_pxCharacterMapping->m_xMappings[i] = pxMappings->m_xMappings[i];
	}
	// Stays true even when no controller is free, so the next Update sees the playback end and
	// still tells the starter.
	m_bPlaying = true;
	m_pxFirstController = Kelvo_Dialogue_Controller::Take();
	if (!m_pxFirstController)
		return;
	// The event reads its context from this object, so the speaker, mappings and instance fields
	// are filled in by now.
	rxEvent.TriggerMessages(rxEvent.m_uInitialMessage, kuNoGuid, this);
	m_pxFirstController->Play(rxEvent.GetPlayableIndex(), rxEvent, *this);
}

void Kelvo_Dialogue_PlaybackObject::Play(Kelvo_Dialogue_Line& rxLine, u32 uSpeakerGuid)
{
	m_bPlaying = true;
	m_pxFirstController = Kelvo_Dialogue_Controller::Take();
	if (!m_pxFirstController)
		return;
	// A lone line has no event to step through, so the controller's own Play is bypassed and its
	// owner, speaker and active flag are set by hand.
	m_pxFirstController->m_pxOwner = this;
	m_pxFirstController->m_uCurrentSpeaker = uSpeakerGuid;
	m_pxFirstController->CreateSound(rxLine);
	m_pxFirstController->m_bActive = true;
}

bool Kelvo_Dialogue_PlaybackObject::Update()
{
	m_bPlaying = m_pxFirstController && m_pxFirstController->Update();
	if (m_bPlaying)
		return true;
	// Sent before Stop, which resets the instance GUID the message is addressed to.
	if (m_uInstanceGuid != kuNoGuid && Kelvo_Network::s_pfnProject_ServerMessageHandler)
	{
		if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_EVENT_FINISHED, 0, 0, nullptr))
		{
			pxMsg->SetToGuid(m_uInstanceGuid);
			pxMsg->SetFromGuid(kuNoGuid);
			Kelvo_Network::Send(pxMsg, true, true);
		}
	}
	Stop();
	return false;
}

void Kelvo_Dialogue_PlaybackObject::Stop()
{
	m_bPlaying = false;
	m_uInstanceGuid = kuNoGuid;
	m_uInstanceHandlerID = 0;
	m_usMessageBlockFromInstance = kusNoMessageBlock;
	m_uSpeakerGuid = kuNoGuid;
	Kelvo_Dialogue_Controller::Release(m_pxFirstController);
	m_pxFirstController = nullptr;
	delete m_pxCharacterMapping;
	m_pxCharacterMapping = nullptr;
}

u32 Kelvo_Dialogue_PlaybackObject::FindSpeaker(u32 uCharacterHashID) const
{
	if (!m_pxCharacterMapping)
		return m_uSpeakerGuid;
	const Kelvo_HeapArray<Kelvo_Dialogue_CharacterMapping>& rxMappings = m_pxCharacterMapping->m_xMappings;
	for (u32 i = 0; i < rxMappings.m_uArraySize; ++i)
		if (rxMappings[i].m_uCharacterHashID == uCharacterHashID)
			return rxMappings[i].m_uCharacterGuid;
	return kuNoGuid;
}
