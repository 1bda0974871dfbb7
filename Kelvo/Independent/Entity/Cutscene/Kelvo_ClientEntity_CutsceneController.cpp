/*
 * Plays a cutscene on the client at the request of server messages. A start message creates the
 * entity, and handling one binds it to a cutscene by hash, prepares it and, if needed, advances it
 * to the requested time. From then on Update and Render drive the cutscene until it ends by itself
 * or is stopped. The cutscene belongs to the cutscene system's handler; this entity only points at
 * it and keeps its own playing flag in step.
 */
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ClientEntity_CutsceneController.h"

#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_Msg_ActivateCutscene.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
typedef Kelvo_ServerEntity_CutsceneController Server;

// Only the sender's identifier is used here; the payload is read when the message is handled by
// Start.
Kelvo_Entity_Client* CreateFromStart(const Kelvo_Message* pxMsg) { return new Kelvo_ClientEntity_CutsceneController(pxMsg->From); }
Kelvo_Entity_Client* CreateFromProfiledStart(const Kelvo_Message* pxMsg) { return CreateFromStart(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Entity_System::s_xClientCreatorsByMessage, Server::MSG_ACTIVATE, CreateFromStart);
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Entity_System::s_xClientCreatorsByMessage, Server::MSG_ACTIVATE_PROFILED,
							  CreateFromProfiledStart);

Kelvo_ClientEntity_CutsceneController::Kelvo_ClientEntity_CutsceneController(u32 uGuid) : Kelvo_Entity_Renderable(uGuid)
{
	Classification = CLASSIFICATION;
	AddToUpdateableList();
}

Kelvo_ClientEntity_CutsceneController::~Kelvo_ClientEntity_CutsceneController()
{
	// Looked up again by hash instead of through m_pxCutscene, so a cutscene the handler no longer
	// finds is left alone.
	if (m_uCutsceneHash != 0)
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(m_uCutsceneHash);
		if (pxCutscene && pxCutscene->Playing)
			pxCutscene->Finish();
	}
	RemoveFromUpdateableList();
}

bool Kelvo_ClientEntity_CutsceneController::Start(const Kelvo_Message& rxMsg)
{
	const auto* pxData = rxMsg.GetPayload<Kelvo_Msg_ActivateCutscene>();
	if (!pxData)
		return false;
	// Only the first successful start reads the hash; later ones replay the same cutscene whatever
	// hash they carry. A failed lookup leaves m_bInitialised false, so another start message can
	// try again.
	if (!m_bInitialised)
	{
		m_uCutsceneHash = pxData->m_uHash;
		m_pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(m_uCutsceneHash);
		if (!m_pxCutscene)
			return false;
		m_bInitialised = true;
	}
	Kelvo_Cutscene& rxCutscene = *m_pxCutscene;
	// A repeated start is accepted without restarting the cutscene or changing its enabled events.
	if (rxCutscene.Playing)
		return true;
	const bool bProfiled = rxMsg.GetMsgID() == Server::MSG_ACTIVATE_PROFILED;
	const float fStart = bProfiled ? 0.0f : float(pxData->m_fTimer);
	const bool bResume = (pxData->m_ucFlags & KELVO_ACTIVATECUTSCENE_SKIP_MESSAGES_AFTER_LOAD) != 0;
	// A cutscene resumed at or past its end plays out without its sound or the camera.
	const bool bUseSoundTrack = rxCutscene.UseSoundTrack;
	// Disable is shared by the camera actors, so its value is saved here and put back after the
	// advance.
	const bool bDisable = Kelvo_ClientCutscene_Actor_Camera::Disable;
	// With an end time of 30, resuming at 30 or later takes this branch; a looping cutscene or an
	// end time of 0 does not.
	if (bResume && fStart >= rxCutscene.CutsceneEndTime && rxCutscene.CutsceneEndTime != 0.0f &&
		!(rxCutscene.m_iCutsceneFlags & KELVO_CUTSCENE_FLAG_LOOP))
	{
		rxCutscene.UseSoundTrack = false;
		Kelvo_ClientCutscene_Actor_Camera::Disable = true;
	}
	rxCutscene.Initialise();
	rxCutscene.m_uEnabledEvents = pxData->m_uEnabledEvents;
	rxCutscene.SetProfiling(bProfiled);
	m_bPlaying = true;
	if (fStart != 0.0f)
	{
		// Set only around the jump, so that later updates run with the flag off.
		rxCutscene.m_bSkipMessagesAfterLoad = bResume;
		rxCutscene.AdvanceToTime(fStart);
		rxCutscene.m_bSkipMessagesAfterLoad = false;
	}
	if (bResume)
	{
		rxCutscene.UseSoundTrack = bUseSoundTrack;
		Kelvo_ClientCutscene_Actor_Camera::Disable = bDisable;
	}
	return true;
}

bool Kelvo_ClientEntity_CutsceneController::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case Server::MSG_ACTIVATE:
	case Server::MSG_ACTIVATE_PROFILED:
		return Start(*pxMsg);
	case Server::MSG_STOP:
		// Fails only if no cutscene was ever bound; stopping one that has already ended still
		// counts as handled.
		if (!m_pxCutscene)
			return false;
		if (m_pxCutscene->Playing)
		{
			m_pxCutscene->Finish();
			m_bPlaying = false;
		}
		return true;
	case Server::MSG_CHANGE_CAMERA:
	{
		const auto* pxHash = pxMsg->GetPayload<Kelvo_BE<u32>>();
		if (pxHash && m_pxCutscene && m_pxCutscene->Playing && *pxHash != 0)
			m_pxCutscene->SetActiveCameraByHash(*pxHash);
		return true;
	}
	case Server::MSG_IGNORED:
		return true;
	case Server::MSG_ENABLED_EVENTS:
	{
		const auto* pxMask = pxMsg->GetPayload<Kelvo_BE<u32>>();
		if (pxMask && m_pxCutscene)
			m_pxCutscene->m_uEnabledEvents = *pxMask;
		return true;
	}
	default:
		return false;
	}
}

bool Kelvo_ClientEntity_CutsceneController::StillPlaying()
{
	if (!m_bPlaying)
		return false;
	// The cutscene can finish without a stop message. The flag then drops here and stays down
	// until the next start.
	if (m_pxCutscene && m_pxCutscene->Playing)
		return true;
	m_bPlaying = false;
	return false;
}

void Kelvo_ClientEntity_CutsceneController::Update()
{
	// StillPlaying returns true only with a bound cutscene, so the pointer needs no check of its
	// own.
	if (StillPlaying())
		m_pxCutscene->Update(-1.0f);
}

void Kelvo_ClientEntity_CutsceneController::Render()
{
	if (StillPlaying())
		m_pxCutscene->Render();
}
