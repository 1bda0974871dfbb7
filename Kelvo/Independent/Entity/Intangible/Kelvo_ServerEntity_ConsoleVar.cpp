/*
 * Stands in on the server for a console variable whose value lives with the client twin. Loading
 * and saving go through the chunk stream, and incoming changes are passed on to the twin. Each
 * frame Update can read a tracked trigger and hand its value to SetData, which finds the variable
 * through the live twin of the same GUID, compares, and has SendChangeMessage send only a real
 * difference. Forwarded and own changes stamp the same time, which spaces out the unguaranteed
 * ones.
 */
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ConsoleVar.h"

#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_Message_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
typedef Kelvo_CommandConsole_VarRepository::Var Var;

Kelvo_Entity_Server* CreateConsoleVar(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxEntity = new Kelvo_ServerEntity_ConsoleVar(rxData.GetGuid());
	pxEntity->ReadFromChunkStream(rxData.Stream());
	return pxEntity;
}

const Kelvo_Entity_Server* FindLiveServerEntity(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	// Entities marked for destruction are passed over, so a trigger on its way out is no longer
	// mirrored.
	return Kelvo_Entity_Server::s_xList.Find(uGuid, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); });
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_ConsoleVar::CLASSIFICATION,
							  CreateConsoleVar);

Kelvo_Hashed_List<Kelvo_ServerEntity_ConsoleVar> Kelvo_ServerEntity_ConsoleVar::s_xList(kuHashSize);

Kelvo_ServerEntity_ConsoleVar::Kelvo_ServerEntity_ConsoleVar(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ServerEntity_ConsoleVar::~Kelvo_ServerEntity_ConsoleVar() { s_xList.Remove(this); }

void Kelvo_ServerEntity_ConsoleVar::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = -1;
	rxStream >> iVersion;
	Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	// A negative version has neither the type and name nor the tracking fields, but the server
	// entity's part is read whatever the version.
	if (iVersion >= 0)
	{
		s32 iType = Kelvo_ClientEntity_ConsoleVar::TYPE_INVALID;
		u32 uLength = 0;
		rxStream >> iType >> uLength;
		m_eType = iType >= Kelvo_ClientEntity_ConsoleVar::TYPE_BOOL && iType <= Kelvo_ClientEntity_ConsoleVar::TYPE_FLOAT
					  ? TYPE(iType)
					  : Kelvo_ClientEntity_ConsoleVar::TYPE_INVALID;
		// The length comes from the data, so it is checked before the skip. On failure the type
		// has already been set, while the tracked GUID and the flags keep their values.
		if (uLength > rxStream.GetBytesLeft())
		{
			rxStream.MarkReadFailed();
			return;
		}
		if (uLength)
		{
			rxStream.Skip(uLength);
			// The padding depends on the stream's position, not on the name's length: at 21 it is
			// (4 - 21) & 3 = 3, which leads to 24, and at 24 it is 0. A zero length has no
			// padding, just as the writer leaves none.
			rxStream.SkipPadding(u32(4 - rxStream.GetChunkSize()) & 3);
		}
	}
	if (iVersion >= 1)
		rxStream >> m_uEntityToTrackGuid >> m_uFlags;
}

void Kelvo_ServerEntity_ConsoleVar::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << s32(m_eType);
	// The name was skipped on reading, so saving needs the client twin to be alive still.
	const Kelvo_ClientEntity_ConsoleVar* pxTwin = Kelvo_ClientEntity_ConsoleVar::FindLive(Guid);
	const char* szName = pxTwin ? pxTwin->GetVarName() : nullptr;
	if (!szName)
		rxStream << u32(0);
	else
	{
		// The zero is counted and written with the name: "door" gives 5.
		const u32 uLength = u32(std::strlen(szName)) + 1;
		rxStream << uLength;
		rxStream.Write(uLength, szName);
		rxStream.WritePadding(u32(4 - rxStream.GetChunkSize()) & 3, Kelvo_Chunk_Stream::s_ucPaddingValue);
	}
	rxStream << m_uEntityToTrackGuid << m_uFlags;
}

bool Kelvo_ServerEntity_ConsoleVar::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != Kelvo_Message_Change_ConsoleVar::MSG_ID)
		return Kelvo_Entity_Server::HandleMessage(pxMsg);
	Kelvo_Network::Forward(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY, Guid, true);
	// A forwarded change counts as a sent one, so a mirrored time waits out the interval after it
	// too.
	m_fTimeOfLastChangeMessage = Kelvo_Timers::s_fServerAbsoluteTime;
	return true;
}

void Kelvo_ServerEntity_ConsoleVar::Update()
{
	Kelvo_Entity::Update();
	if (m_uEntityToTrackGuid != NO_GUID)
		UpdateFromTrackedEntity();
}

void Kelvo_ServerEntity_ConsoleVar::UpdateFromTrackedEntity()
{
	// The GUID is looked up afresh on each call and no pointer is kept, so the tracked entity may
	// go at any time; the variable then stays at its last value.
	const Kelvo_Entity_Server* pxTracked = FindLiveServerEntity(m_uEntityToTrackGuid);
	if (!pxTracked)
		return;
	if (pxTracked->GetClassification() == Kelvo_ServerEntity_CountedTrigger::CLASSIFICATION)
	{
		if (const auto* pxCounted = dynamic_cast<const Kelvo_ServerEntity_CountedTrigger*>(pxTracked))
			SetData(int(pxCounted->m_iCounter));
	}
	else if (pxTracked->GetClassification() == Kelvo_ServerEntity_TimeTrigger::CLASSIFICATION)
	{
		// With a Time of 30 and 12 remaining, flag bit 0 sends 18 and otherwise 12 is sent. The
		// true marks a value that changes every frame, which makes the message unguaranteed.
		if (const auto* pxTime = dynamic_cast<const Kelvo_ServerEntity_TimeTrigger*>(pxTracked))
			SetData(m_uFlags & kuFlagTrackElapsedTime ? pxTime->Time - pxTime->m_fTimeRemaining : pxTime->m_fTimeRemaining, true);
	}
}

Var* Kelvo_ServerEntity_ConsoleVar::FindTwinsVar(u32 uGuid)
{
	const Kelvo_ClientEntity_ConsoleVar* pxTwin = Kelvo_ClientEntity_ConsoleVar::FindLive(uGuid);
	if (!pxTwin || !pxTwin->GetVarName())
		return nullptr;
	Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(pxTwin->GetVarNameHash());
	// A variable without storage counts as none, so both SetData methods can read through its data
	// pointer unchecked.
	return pxVar && pxVar->m_xData.uPtrVal != 0 ? pxVar : nullptr;
}

void Kelvo_ServerEntity_ConsoleVar::SetData(int iData)
{
	const Var* pxVar = FindTwinsVar(Guid);
	if (!pxVar)
		return;
	// The comparison is made in the variable's own type: a boolean that is true already matches a
	// count of 5, so nothing is sent. A variable of another type never differs.
	bool bDiffers = false;
	if (pxVar->m_eType == Var::TYPE_INT)
		bDiffers = *pxVar->m_xData.piData != iData;
	else if (pxVar->m_eType == Var::TYPE_BOOL)
		bDiffers = *pxVar->m_xData.pbData != (iData != 0);
	else if (pxVar->m_eType == Var::TYPE_FLOAT)
		bDiffers = *pxVar->m_xData.pfData != f32(iData);
	if (bDiffers)
		SendChangeMessage(f32(iData), true);
}

// A time that is not a number changes nothing, so none is sent.
void Kelvo_ServerEntity_ConsoleVar::SetData(float fData, bool bChangesEveryFrame)
{
	const Var* pxVar = FindTwinsVar(Guid);
	f64 dRounded = 0.0;
	if (!pxVar || !Kelvo_ClientEntity_ConsoleVar::RoundHalfAway(fData, dRounded))
		return;
	bool bDiffers = false;
	// An integer variable is compared with the rounded time, so while it holds 12, times of 12.4
	// and 11.5 send nothing and 11.4 does. Comparing as f64 avoids converting a large time to an
	// integer. The message still carries the unrounded time.
	if (pxVar->m_eType == Var::TYPE_INT)
		bDiffers = f64(*pxVar->m_xData.piData) != dRounded;
	else if (pxVar->m_eType == Var::TYPE_FLOAT)
		bDiffers = *pxVar->m_xData.pfData != fData;
	else if (pxVar->m_eType == Var::TYPE_BOOL)
		bDiffers = *pxVar->m_xData.pbData != (fData != 0.0f);
	if (bDiffers)
		SendChangeMessage(fData, !bChangesEveryFrame);
}

void Kelvo_ServerEntity_ConsoleVar::SendChangeMessage(float fData, bool bGuarantee)
{
	const f32 fNow = Kelvo_Timers::s_fServerAbsoluteTime;
	const f32 fSince = fNow - m_fTimeOfLastChangeMessage;
	// A change dropped here is not queued: the variable still differs, so a later frame tries
	// again. After a send at 10.0, one at 10.05 is dropped and one at 10.125 goes out. A negative
	// gap, when the clock has gone back, does not hold the change up.
	if (!bGuarantee && Kelvo_Network::s_bExternalNetworkActive && fSince >= 0.0f && fSince < kfMinChangeInterval)
		return;
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(Kelvo_Message_Change_ConsoleVar::MSG_ID, sizeof(Kelvo_Message_Change_ConsoleVar), 0, nullptr);
	if (!pxMsg)
		return;
	auto* pxChange = pxMsg->GetPayloadToFill<Kelvo_Message_Change_ConsoleVar>();
	pxChange->m_iFlags = Kelvo_Message_Change_ConsoleVar::OPERATION_SET;
	pxChange->m_fData = fData;
	if (bGuarantee)
		pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
	// Stamped only once a message was made and sent, so a failed creation does not delay the next
	// try.
	m_fTimeOfLastChangeMessage = fNow;
}
