/*
 * Runs two separate kinds of teleport. TeleportEntity moves one server entity at once, while the
 * players' teleport is a state machine held in statics: HandleClientMessages hands the payload to
 * BeginPlayerTeleport, which only records it and requests a state, and Update carries it out over
 * the following frames. Changes of state go through s_eNewState and take effect at the start of
 * the next Update.
 */
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_TeleportDestination.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_Teleport_System::State Kelvo_Teleport_System::s_eCurrentState = UNUSED;
Kelvo_Teleport_System::State Kelvo_Teleport_System::s_eNewState = MAX_STATES;
u32 Kelvo_Teleport_System::s_uCurrentFadeColour = 0xFF000000u;
f32 Kelvo_Teleport_System::s_fTimeInState = 0.0f;
f32 Kelvo_Teleport_System::s_fFadeInDuration = 0.0f;
f32 Kelvo_Teleport_System::s_fFadeOutDuration = 0.0f;
u32 Kelvo_Teleport_System::s_uTargetFadeColour = 0;
Kelvo_Teleport_System::TeleportHook Kelvo_Teleport_System::s_pfnProjectTeleportServerEntity = nullptr;
Kelvo_TeleportedPlayerData Kelvo_Teleport_System::s_axTeleportedPlayerData[1] = {
	{Kelvo_Entity::NO_GUID, Kelvo_Vector_3(0.0f, 0.0f, 0.0f), Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f)}};
bool Kelvo_Teleport_System::s_bPlayerDestinationGiven = false;

// Idle, nothing requested, the fade black and opaque, nobody teleported.
void Kelvo_Teleport_System::Initialise()
{
	s_eCurrentState = UNUSED;
	s_eNewState = MAX_STATES;
	s_uCurrentFadeColour = 0xFF000000u;
	s_fTimeInState = 0.0f;
	s_axTeleportedPlayerData[0].m_uPlayerGuid = Kelvo_Entity::NO_GUID;
	s_bPlayerDestinationGiven = false;
}

// Drops a players' teleport in progress; the game's hook stays registered.
void Kelvo_Teleport_System::Reset() { Initialise(); }

void Kelvo_Teleport_System::Shutdown() {}

void Kelvo_Teleport_System::TeleportEntity(u32 uEntityGuid, u32 uDestinationGuid)
{
	const Kelvo_ServerEntity_TeleportDestination* pxDestination =
		Kelvo_ServerEntity_TeleportDestination::FindDestination(uDestinationGuid);
	if (!pxDestination)
		return;
	// The hook has first refusal: only when it is unset or returns false is the GUID looked up as
	// a physical object.
	if (s_pfnProjectTeleportServerEntity &&
		s_pfnProjectTeleportServerEntity(uEntityGuid, pxDestination->m_xPosition, pxDestination->m_xOrientation))
		return;
	Kelvo_ServerEntity_PhysicalObject* pxEntity = Kelvo_ServerEntity_PhysicalObject::FindEntity(uEntityGuid);
	if (!pxEntity)
		return;
	Kelvo_Matrix_3x3 xMatrix;
	pxDestination->m_xOrientation.ToMatrix(xMatrix);
	pxEntity->TeleportTo(pxDestination->m_xPosition, xMatrix, true);
}

bool Kelvo_Teleport_System::HandleClientMessages(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_BEGIN_PLAYER_TELEPORT)
		return false;
	if (const Kelvo_Message_BeginPlayerTeleport* pxData = pxMsg->GetPayload<Kelvo_Message_BeginPlayerTeleport>())
		BeginPlayerTeleport(*pxData);
	return true;
}

void Kelvo_Teleport_System::BeginPlayerTeleport(const Kelvo_Message_BeginPlayerTeleport& rxData)
{
	if (s_eCurrentState != UNUSED)
		return;
	s_uTargetFadeColour = rxData.m_uFadeColour;
	// Colour 0 zeroes both durations, so the teleport goes from TELEPORTING straight back to
	// UNUSED and leaves the current fade colour alone.
	s_fFadeInDuration = s_uTargetFadeColour != 0 ? f32(rxData.m_fFadeInDuration) : 0.0f;
	s_fFadeOutDuration = s_uTargetFadeColour != 0 ? f32(rxData.m_fFadeOutDuration) : 0.0f;
	s_bPlayerDestinationGiven = (rxData.m_uMask & Kelvo_Message_BeginPlayerTeleport::MASK_DESTINATION) != 0;
	if (s_bPlayerDestinationGiven)
	{
		s_axTeleportedPlayerData[0].m_xPosition = rxData.m_xPosition.Get();
		s_axTeleportedPlayerData[0].m_xOrientation = rxData.m_xOrientation.Get();
	}
	s_eNewState = s_fFadeInDuration != 0.0f ? FADE_OUT : TELEPORTING;
}

u32 Kelvo_Teleport_System::FadeColour(f32 fFraction)
{
	// The clamp absorbs the last frame's overshoot, which would otherwise push the alpha outside
	// its byte. A target of 0xFF102030 at 0.5 gives 127.5, rounded to 128, so 0x80102030.
	const f32 fAlpha = f32(s_uTargetFadeColour >> 24) * std::clamp(fFraction, 0.0f, 1.0f);
	return (u32(fAlpha + 0.5f) << 24) | (s_uTargetFadeColour & 0x00FFFFFFu);
}

void Kelvo_Teleport_System::Update()
{
	// The frame that adopts a state adds no game time, so each state's first pass runs at time 0.
	if (s_eNewState != MAX_STATES)
	{
		s_eCurrentState = s_eNewState;
		s_eNewState = MAX_STATES;
		s_fTimeInState = 0.0f;
	}
	else if (s_eCurrentState != UNUSED)
		s_fTimeInState += Kelvo_Timers::s_fGameTime;

	switch (s_eCurrentState)
	{
	case FADE_OUT:
	{
		// A duration of 0 counts as already complete, which also avoids dividing by it.
		const f32 fFraction = s_fFadeOutDuration > 0.0f ? s_fTimeInState / s_fFadeOutDuration : 1.0f;
		s_uCurrentFadeColour = FadeColour(fFraction);
		// The full target colour is set in this frame and the players move in the next Update, so
		// the move happens behind the finished fade.
		if (fFraction >= 1.0f)
			s_eNewState = TELEPORTING;
		break;
	}
	case TELEPORTING:
		if (s_bPlayerDestinationGiven && s_pfnProjectTeleportServerEntity)
		{
			// GUIDs 2020 to 2023 are all offered the same destination, and the hook's answers are
			// ignored.
			const Kelvo_TeleportedPlayerData& rxTo = s_axTeleportedPlayerData[0];
			for (u32 i = 0; i < NUM_PLAYER_META_GUIDS; ++i)
				s_pfnProjectTeleportServerEntity(FIRST_PLAYER_META_GUID + i, rxTo.m_xPosition, rxTo.m_xOrientation);
		}
		s_eNewState = s_fFadeInDuration > 0.0f ? FADE_IN : UNUSED;
		break;
	case FADE_IN:
	{
		// The division needs no guard, since this state is entered only with a duration above 0.
		// With 2 seconds, 0.5 seconds in gives 0.25, so the alpha stands at three quarters of the
		// target's.
		const f32 fFraction = s_fTimeInState / s_fFadeInDuration;
		s_uCurrentFadeColour = FadeColour(1.0f - fFraction);
		// The alpha has just been set to 0, and UNUSED leaves it there.
		if (fFraction >= 1.0f)
			s_eNewState = UNUSED;
		break;
	}
	default:
		break;
	}
}
