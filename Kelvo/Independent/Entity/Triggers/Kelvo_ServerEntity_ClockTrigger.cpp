/*
 * Polls the system date and time, compares each reading with the previous one and fires the block
 * of each enabled event that began in between. Update counts game time down to the next reading,
 * then lets FireEvents and TurnHands use the old reading before replacing it. A new hour can also
 * start the dong countdown, which UpdateHourRepeat advances on each Update rather than at each
 * reading.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ClockTrigger.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

f32 Kelvo_ServerEntity_ClockTrigger::s_fUpdatePeriod = 1.0f;

namespace
{
Kelvo_Entity_Server* CreateClockTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return new Kelvo_ServerEntity_ClockTrigger(rxData.GetGuid(), rxData.Cursor());
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_ClockTrigger::CLASSIFICATION,
							  CreateClockTrigger);

// The previous reading starts as the current time, so the first Update does not mistake the
// present hour for a new one.
Kelvo_ServerEntity_ClockTrigger::Kelvo_ServerEntity_ClockTrigger(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ServerEntity_Trigger(uGuid, rxCursor), m_xPrevTime(Kelvo_Time_System::GetCurrentDateAndTime())
{
	Classification = CLASSIFICATION;
	// The array has no initialiser, and ReadClockPart leaves it alone for an unknown version.
	for (u16& rusBlock : m_ausTriggerMessageBlocks)
		rusBlock = Kelvo_StaticMessage_Handler::NO_BLOCK;
	ReadClockPart(rxCursor);
	TurnHands(m_xPrevTime, true, true);
}

void Kelvo_ServerEntity_ClockTrigger::ReadClockPart(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	// Only the version word has been consumed at this point; the layout behind it is unknown, so
	// nothing more is read.
	if (iVersion != 0 && iVersion != 1)
		return;
	m_iTriggerType = rxCursor.ReadS32();
	m_bIncludeHourCount = rxCursor.ReadU8() != 0;
	rxCursor.Skip(3);
	m_fRepeatDelay = rxCursor.ReadF32();
	m_fTimeBetweenRepeats = rxCursor.ReadF32();
	m_iSpecifiedTimeHour = rxCursor.ReadS32();
	m_iSpecifiedTimeMinute = rxCursor.ReadS32();
	m_iSpecifiedTimeSecond = rxCursor.ReadS32();
	if (iVersion == 1)
	{
		m_uHourHandObjectGuid = rxCursor.ReadU32();
		m_uMinuteHandObjectGuid = rxCursor.ReadU32();
	}
	for (u16& rusBlock : m_ausTriggerMessageBlocks)
		rusBlock = rxCursor.ReadU16();
}

u32 Kelvo_ServerEntity_ClockTrigger::GetChunkBufferSize() { return Kelvo_ServerEntity_Trigger::GetChunkBufferSize() + kuPartSize; }

void Kelvo_ServerEntity_ClockTrigger::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Trigger::FillInChunkBuffer(rpcCursor);
	// The argument's type decides how many bytes are written, so the casts below matter; the
	// fields add up to kuPartSize, 52 bytes.
	auto Put = [&](auto xValue) {
		Kelvo_Endian::Store(rpcCursor, xValue);
		rpcCursor += sizeof(xValue);
	};
	Put(kiVersion);
	Put(m_iTriggerType);
	Put(u8(m_bIncludeHourCount ? 1 : 0));
	Put(u8(0));
	Put(u16(0));
	Put(m_fRepeatDelay);
	Put(m_fTimeBetweenRepeats);
	Put(m_iSpecifiedTimeHour);
	Put(m_iSpecifiedTimeMinute);
	Put(m_iSpecifiedTimeSecond);
	Put(m_uHourHandObjectGuid);
	Put(m_uMinuteHandObjectGuid);
	for (u16 usBlock : m_ausTriggerMessageBlocks)
		Put(usBlock);
}

bool Kelvo_ServerEntity_ClockTrigger::IsSpecifiedTime(const Kelvo_Time& rxTime) const
{
	return rxTime.m_ucHour == m_iSpecifiedTimeHour && rxTime.m_ucMinute == m_iSpecifiedTimeMinute &&
		   rxTime.m_ucSecond == m_iSpecifiedTimeSecond;
}

// The events that hold between the last reading and this one, in their table's order.
void Kelvo_ServerEntity_ClockTrigger::FireEvents(const Kelvo_Time& rxNow)
{
	const Kelvo_Time& rxPrev = m_xPrevTime;
	// The quarter events need readings in two adjacent minutes: 14 then 15 fires, 13 then 15 does
	// not. The specified time fires on entering its second, so two readings within that second
	// fire it once.
	const bool abHappened[] = {
		rxNow.m_ucMinute == 15 && rxPrev.m_ucMinute == 14,
		rxNow.m_ucMinute == 30 && rxPrev.m_ucMinute == 29,
		rxNow.m_ucMinute == 45 && rxPrev.m_ucMinute == 44,
		rxNow.m_ucHour != rxPrev.m_ucHour,
		IsSpecifiedTime(rxNow) && !IsSpecifiedTime(rxPrev),
	};
	const EVENT aeEvents[] = {EVENT_QUARTER_PAST, EVENT_HALF_PAST, EVENT_QUARTER_TO, EVENT_HOUR, EVENT_SPECIFIED_TIME};
	for (u32 i = 0; i < 5; ++i)
	{
		// The bit is the row number, while the block slot is the event's value. They differ in the
		// last row: the specified time is enabled by bit 4 but fires slot 5, because slot 4 holds
		// the dong block.
		if (!abHappened[i] || !(m_iTriggerType & (1 << i)))
			continue;
		FireBlock(m_ausTriggerMessageBlocks[aeEvents[i]]);
		if (aeEvents[i] == EVENT_HOUR && m_bIncludeHourCount)
		{
			m_eHourRepeatState = INITIAL_PAUSE;
			// Twelve-hour count: 15 gives 3 dongs, and 0 and 12 both give 12. A new hour
			// overwrites any count still running.
			m_ucNumHourRepeats = u8(rxNow.m_ucHour % 12 != 0 ? rxNow.m_ucHour % 12 : 12);
			m_fHourRepeatTimer = m_fRepeatDelay;
		}
	}
}

void Kelvo_ServerEntity_ClockTrigger::Update()
{
	if (IsReadyToBeDestroyed())
		return;
	m_fUpdateTimer -= Kelvo_Timers::s_fGameTime;
	if (m_fUpdateTimer <= 0.0f)
	{
		// Adding the period keeps the overshoot, so readings do not drift: at -0.02 the next wait
		// is 0.98 seconds. At most one reading is taken per call.
		m_fUpdateTimer += s_fUpdatePeriod;
		const Kelvo_Time xNow = Kelvo_Time_System::GetCurrentDateAndTime();
		FireEvents(xNow);
		// Must come before m_xPrevTime is replaced, or neither hand would ever be seen to change.
		TurnHands(xNow, xNow.m_ucHour != m_xPrevTime.m_ucHour, xNow.m_ucMinute != m_xPrevTime.m_ucMinute);
		m_xPrevTime = xNow;
	}
	UpdateHourRepeat();
}

void Kelvo_ServerEntity_ClockTrigger::UpdateHourRepeat()
{
	if (m_eHourRepeatState == UNSET)
		return;
	// Also runs in the frame that started the count, so that frame's time already comes off the
	// first delay.
	m_fHourRepeatTimer -= Kelvo_Timers::s_fGameTime;
	if (m_fHourRepeatTimer > 0.0f)
		return;
	FireBlock(m_ausTriggerMessageBlocks[EVENT_DONG]);
	// Guards the unsigned byte against wrapping from 0 to 255.
	if (m_ucNumHourRepeats != 0)
		--m_ucNumHourRepeats;
	if (m_ucNumHourRepeats != 0)
	{
		m_eHourRepeatState = MID_DONG_PAUSE;
		// The overshoot carries over here too: with a delay of 2, a gap of 1.5 and 3 dongs, they
		// are due at 2, 3.5 and 5 seconds.
		m_fHourRepeatTimer += m_fTimeBetweenRepeats;
	}
	else
		m_eHourRepeatState = UNSET;
}

void Kelvo_ServerEntity_ClockTrigger::TurnHands(const Kelvo_Time& rxNow, bool bHour, bool bMinute) const
{
	// The hour hand steps only with the hour: 15:00 and 15:40 both give 3 * 0.5235988, about 1.571
	// radians.
	if (bHour)
		TurnHand(m_uHourHandObjectGuid, f32(rxNow.m_ucHour % 12) * kfRadiansPerHour);
	if (bMinute)
		TurnHand(m_uMinuteHandObjectGuid, f32(rxNow.m_ucMinute) * kfRadiansPerMinute);
}

// The hand keeps its other two angles; its twins are asked to learn the change.
void Kelvo_ServerEntity_ClockTrigger::TurnHand(u32 uGuid, f32 fAngle)
{
	Kelvo_ServerEntity_PhysicalObject* pxHand = Kelvo_ServerEntity_PhysicalObject::FindEntity(uGuid);
	if (!pxHand)
		return;
	// The matrix goes through Euler angles so that z alone can be replaced; the angle is absolute,
	// so repeated turns do not accumulate error in z.
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(pxHand->GetOrientation());
	xAngles.z = fAngle;
	Kelvo_Matrix_3x3 xOrientation;
	xAngles.ToMatrix(xOrientation);
	pxHand->SetOrientation(xOrientation);
	pxHand->RequestClientUpdate();
}
