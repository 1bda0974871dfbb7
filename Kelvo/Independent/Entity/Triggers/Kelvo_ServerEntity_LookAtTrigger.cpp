/*
 * Turns a count of viewers looking at a point into one trigger and one untrigger event per change
 * of state. Update has StepCount refresh the count and run the remaining time down, and
 * IsTriggered and IsUnTriggered compare both with the requirement and flip m_bTriggered. The count
 * joins two sources: a running client total, changed by messages in HandleMessage, and the actors
 * that CountActors finds. SendCreationData and MakeClientUpdateMessage pass the settings and the
 * active state to the client side. ReadPart and FillInChunkBuffer must keep the same field order,
 * as the record carries no field tags.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LookAtTrigger.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_LookAtTrigger.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateLookAtTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_LookAtTrigger(rxData.GetGuid(), rxData.Cursor());
}

Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// x and y go through locals because C++ leaves the evaluation order of function arguments
	// open; three reads inside the call could swap the components.
	const f32 fX = rxCursor.ReadF32();
	const f32 fY = rxCursor.ReadF32();
	return Kelvo_Vector_3(fX, fY, rxCursor.ReadF32());
}

void Put(char*& rpcCursor, u32 uBits)
{
	Kelvo_Endian::Store<u32>(rpcCursor, uBits);
	rpcCursor += 4;
}

void Put(char*& rpcCursor, f32 f)
{
	Kelvo_Endian::Store<f32>(rpcCursor, f);
	rpcCursor += 4;
}

u32 Flag(bool bSet, u32 uMask) { return bSet ? uMask : 0u; }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_LookAtTrigger::CLASSIFICATION,
							  CreateLookAtTrigger);

Kelvo_ServerEntity_LookAtTrigger::Kelvo_ServerEntity_LookAtTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	ReadPart(rxCursor);
	m_iNumberCurrentlyTriggering = 0;
	// Has to follow ReadPart, which supplies m_fTime. The record holds no remaining time, so a
	// loaded trigger starts with the full time.
	m_fTimeRemaining = m_fTime;
	// The random first phase spreads the actor tests of triggers created together over different
	// frames.
	m_fUpdateTimer = kfTestInterval * Kelvo_Random::s_xSeededGenerator.NextUnit();
	m_iClientNumberCurrentlyTriggering = 0;
	SetAlwaysUpdateClient(true);
}

void Kelvo_ServerEntity_LookAtTrigger::ReadPart(Kelvo_BE_Cursor& rxCursor)
{
	// Any other version stops after the four version bytes; the triggering types then stay 0, so
	// no actor is ever tested.
	if (rxCursor.ReadS32() != kiVersion)
		return;
	m_fMaxDistance = rxCursor.ReadF32();
	m_fMinDistance = rxCursor.ReadF32();
	m_fCosMaxAngle = rxCursor.ReadF32();
	m_fCosMinAngle = rxCursor.ReadF32();
	m_fScreenEdgeDeadzone = rxCursor.ReadF32();
	m_fScreenCentreDeadzone = rxCursor.ReadF32();
	m_fTime = rxCursor.ReadF32();
	m_fInwardConeCosMaxAngle = rxCursor.ReadF32();
	m_uTriggeringTypes = rxCursor.ReadU32();
	m_iSpecifiedPlayer = rxCursor.ReadS32();
	m_iNumberRequired = rxCursor.ReadS32();
	m_xPosition = ReadVector(rxCursor);
	m_xDirection = ReadVector(rxCursor);
	const u32 uFlags = rxCursor.ReadU32();
	m_bUseScreenArea = (uFlags & kuFlagUseScreenArea) != 0;
	m_bUseLOS = (uFlags & kuFlagUseLOS) != 0;
	m_bResetTimeOnEarlyLookAway = (uFlags & kuFlagResetTimeOnEarlyLookAway) != 0;
	m_bAdjustForFOV = (uFlags & kuFlagAdjustForFOV) != 0;
	m_bTriggerOnNotLooking = (uFlags & kuFlagTriggerOnNotLooking) != 0;
}

// kuPartSize has to match what FillInChunkBuffer writes: a 4-byte version and 18 fields of 4
// bytes, 4 + 72 = 76.
u32 Kelvo_ServerEntity_LookAtTrigger::GetChunkBufferSize() { return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + kuPartSize; }

void Kelvo_ServerEntity_LookAtTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	Put(rpcCursor, u32(kiVersion));
	Put(rpcCursor, std::max(m_fMaxDistance, m_fMinDistance));
	Put(rpcCursor, std::min(m_fMaxDistance, m_fMinDistance));
	// The cosine falls as the angle grows, so the smaller one belongs to the largest angle: 60
	// degrees gives 0.5, 10 degrees about 0.98. Swapped limits are thus put right on writing.
	Put(rpcCursor, std::min(m_fCosMaxAngle, m_fCosMinAngle));
	Put(rpcCursor, std::max(m_fCosMaxAngle, m_fCosMinAngle));
	for (f32 f : {m_fScreenEdgeDeadzone, m_fScreenCentreDeadzone, m_fTime, m_fInwardConeCosMaxAngle})
		Put(rpcCursor, f);
	Put(rpcCursor, m_uTriggeringTypes);
	Put(rpcCursor, u32(m_iSpecifiedPlayer));
	Put(rpcCursor, u32(m_iNumberRequired));
	for (f32 f : {m_xPosition.x, m_xPosition.y, m_xPosition.z, m_xDirection.x, m_xDirection.y, m_xDirection.z})
		Put(rpcCursor, f);
	Put(rpcCursor, Flag(m_bUseScreenArea, kuFlagUseScreenArea) | Flag(m_bUseLOS, kuFlagUseLOS) |
					   Flag(m_bResetTimeOnEarlyLookAway, kuFlagResetTimeOnEarlyLookAway) |
					   Flag(m_bAdjustForFOV, kuFlagAdjustForFOV) | Flag(m_bTriggerOnNotLooking, kuFlagTriggerOnNotLooking));
}

f32 Kelvo_ServerEntity_LookAtTrigger::DirectionTo(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo,
												  Kelvo_Vector_3& rxDirection)
{
	rxDirection = xTo - xFrom;
	const f32 fDistance = rxDirection.Magnitude();
	// The guard avoids a division by zero. The zero direction that remains gives a cosine of 0
	// against every axis, which the angle and cone tests then judge like any other.
	if (fDistance != 0.0f)
		rxDirection.Set(rxDirection.x / fDistance, rxDirection.y / fDistance, rxDirection.z / fDistance);
	return fDistance;
}

bool Kelvo_ServerEntity_LookAtTrigger::PassesConeAndSight(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xDirection,
														  f32 fDistance, const Kelvo_Vector_3& xConeAxis, f32 fConeCos,
														  bool bUseLOS)
{
	// xDirection runs from viewer to point, so its negative points back at the viewer, and the
	// product with a unit axis is the cosine of the viewer's angle off that axis. With fConeCos
	// 0.5, a viewer on the axis gives 1 and passes, one at right angles gives 0 and fails.
	if (fConeCos < 1.0f && (-xDirection) * xConeAxis < fConeCos)
		return false;
	if (!bUseLOS)
		return true;
	// The ray comes last, so only viewers that passed the cone pay for it. It ends at fDistance,
	// which keeps geometry behind the point from blocking the view.
	Kelvo_LOS_InputData xInput;
	xInput.Initialise(xFrom, xDirection, Kelvo_LOS_InputData::kuNoEntity, fDistance);
	return !Kelvo_LOS::TestAgainstEnvironment(&xInput)->m_bHitEnvironment;
}

bool Kelvo_ServerEntity_LookAtTrigger::IsLooking(const Kelvo_Vector_3& xViewer, const Kelvo_Vector_3& xForward) const
{
	Kelvo_Vector_3 xDirection;
	const f32 fDistance = DirectionTo(xViewer, m_xPosition, xDirection);
	if (fDistance < m_fMinDistance || fDistance > m_fMaxDistance)
		return false;
	// Both vectors need unit length for this to be a cosine. With limits 0.5 and 0.9, a viewer
	// turned 45 degrees away gives about 0.71 and looks; one facing the point exactly gives 1 and
	// does not.
	const f32 fCos = xForward * xDirection;
	if (fCos < m_fCosMaxAngle || fCos > m_fCosMinAngle)
		return false;
	return PassesConeAndSight(xViewer, xDirection, fDistance, m_xDirection, m_fInwardConeCosMaxAngle, m_bUseLOS);
}

void Kelvo_ServerEntity_LookAtTrigger::CountActors()
{
	for (Kelvo_Hashed_List_It<Kelvo_ServerEntity_PhysicalObject> xIt(Kelvo_ServerEntity_Actor::s_xList); !xIt.Done();
		 xIt.Next())
	{
		const Kelvo_ServerEntity_PhysicalObject* pxActor = xIt.GetCurrent();
		if (pxActor->GetGuid() <= kuLastNonActorGuid || !(pxActor->m_fHealth > 0.0f))
			continue;
		// The comparison inverts the result when non-lookers are wanted. A live actor outside the
		// distance limits then counts too, since IsLooking is false for it.
		if (IsLooking(pxActor->GetPosition(), pxActor->GetOrientation().GetColumn3()) != m_bTriggerOnNotLooking)
			++m_iNumberCurrentlyTriggering;
	}
}

void Kelvo_ServerEntity_LookAtTrigger::StepCount()
{
	const f32 fDt = Kelvo_Timers::s_fGameTime;
	m_fUpdateTimer -= fDt;
	if (m_fUpdateTimer < 0.0f)
	{
		// Each test starts again from the client total, so actors are never added twice and client
		// changes show up only at the next test.
		m_iNumberCurrentlyTriggering = m_iClientNumberCurrentlyTriggering;
		// Adding the interval instead of setting it carries the overshoot over: 0.05 left and a
		// frame of 0.1 give -0.05, then 0.15.
		m_fUpdateTimer += kfTestInterval;
		if ((m_uTriggeringTypes & kuTypeActors) && !m_bUseScreenArea)
			CountActors();
	}
	// Runs every frame on the count of the last test. Without the reset flag, looking away only
	// pauses the time: of 3 seconds, 2 spent looking leave 1 for the next look.
	if (m_iNumberCurrentlyTriggering >= m_iNumberRequired)
		m_fTimeRemaining -= fDt;
	else if (m_bResetTimeOnEarlyLookAway)
		m_fTimeRemaining = m_fTime;
}

void Kelvo_ServerEntity_LookAtTrigger::Update()
{
	// An inactive trigger keeps its count and time frozen, yet the per-frame test still runs.
	if (m_bActive)
		StepCount();
	RunPerFrameTest(*this);
}

bool Kelvo_ServerEntity_LookAtTrigger::IsTriggered()
{
	// m_bTriggered is a latch: this returns true once, then not again until IsUnTriggered has
	// cleared it. Calling it therefore changes state.
	if (m_bTriggered || m_iNumberCurrentlyTriggering < m_iNumberRequired || m_fTimeRemaining > 0.0f)
		return false;
	m_bTriggered = true;
	return true;
}

bool Kelvo_ServerEntity_LookAtTrigger::IsUnTriggered()
{
	// The exact opposite of the firing condition, so losing the count or regaining time is enough
	// to release the latch.
	if (!m_bTriggered || (m_iNumberCurrentlyTriggering >= m_iNumberRequired && !(m_fTimeRemaining > 0.0f)))
		return false;
	m_bTriggered = false;
	return true;
}

void Kelvo_ServerEntity_LookAtTrigger::SendCreationData() const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CREATE, sizeof(Kelvo_Message_LookAtTrigger_Create), Classification, nullptr);
	if (!pxMsg)
		return;
	auto* pxData = pxMsg->GetPayloadToFill<Kelvo_Message_LookAtTrigger_Create>();
	// Clears padding and any field not assigned below, so no stale memory is sent.
	std::memset(static_cast<void*>(pxData), 0, sizeof(*pxData));
	pxData->m_ucActive = m_bActive ? 1 : 0;
	pxData->m_fMaxDistance = m_fMaxDistance;
	pxData->m_fMinDistance = m_fMinDistance;
	pxData->m_ucUseScreenArea = m_bUseScreenArea ? 1 : 0;
	// The two floats change meaning with m_ucUseScreenArea: dead zones when it is set, angle
	// cosines otherwise.
	pxData->m_fFirstFloat = m_bUseScreenArea ? m_fScreenEdgeDeadzone : m_fCosMaxAngle;
	pxData->m_fSecondFloat = m_bUseScreenArea ? m_fScreenCentreDeadzone : m_fCosMinAngle;
	pxData->m_ucUseLOS = m_bUseLOS ? 1 : 0;
	pxData->m_ucTriggerOnNotLooking = m_bTriggerOnNotLooking ? 1 : 0;
	pxData->m_fInwardConeCosMaxAngle = m_fInwardConeCosMaxAngle;
	pxData->m_ucAdjustForFOV = m_bAdjustForFOV ? 1 : 0;
	// The specified player counts only when the types equal 4 exactly. Types 1, 3 and 5 give -1;
	// types 2 and 6 give -2.
	pxData->m_iSpecifiedPlayer = m_uTriggeringTypes == kuTypeSpecifiedPlayer ? m_iSpecifiedPlayer
								 : (m_uTriggeringTypes & kuTypePlayers)	   ? -1
																		   : -2;
	const f32 afPosition[3] = {m_xPosition.x, m_xPosition.y, m_xPosition.z};
	const f32 afDirection[3] = {m_xDirection.x, m_xDirection.y, m_xDirection.z};
	for (u32 i = 0; i < 3; ++i)
	{
		pxData->m_afPosition[i] = afPosition[i];
		pxData->m_afDirection[i] = afDirection[i];
	}
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_LookAtTrigger::MakeClientUpdateMessage()
{
	if (m_uTriggeringTypes != kuTypeSpecifiedPlayer && !(m_uTriggeringTypes & kuTypePlayers))
		return;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Kelvo_Message_LookAtTrigger_Update),
														Classification, nullptr);
	if (!pxMsg)
		return;
	pxMsg->GetPayloadToFill<Kelvo_Message_LookAtTrigger_Update>()->m_ucActive = m_bActive ? 1 : 0;
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

bool Kelvo_ServerEntity_LookAtTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || IsReadyToBeDestroyed())
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_REQUEST_CREATE:
		SendCreationData();
		return true;
	case MSG_ACTIVATE:
	case MSG_DEACTIVATE:
	{
		const bool bActivate = pxMsg->GetMsgID() == MSG_ACTIVATE;
		// A repeated switch is swallowed here, so the activation hooks and the client update run
		// only on a real change.
		if (m_bActive == bActivate)
			return true;
		// The hooks run before SetActive and so still find the old state in m_bActive.
		if (bActivate)
			OnActivation();
		else
			OnDeactivation();
		SetActive(bActivate);
		RequestClientUpdate();
		return true;
	}
	case MSG_COUNT_CHANGED:
		// Each report carries the sender's old and new count, and only the difference is added, so
		// several clients share one total: at 2, a report from 0 to 1 makes 3.
		if (const auto* pxCount = pxMsg->GetPayload<Kelvo_Message_LookAtTrigger_Count>())
			// Summed as sent; the sum wraps rather than overflows on counts from outside.
			m_iClientNumberCurrentlyTriggering =
				s32(u32(m_iClientNumberCurrentlyTriggering) + u32(s32(pxCount->m_iNew)) - u32(s32(pxCount->m_iPrevious)));
		return true;
	default:
		return Kelvo_ServerEntity_Trigger::HandleMessage(pxMsg);
	}
}
