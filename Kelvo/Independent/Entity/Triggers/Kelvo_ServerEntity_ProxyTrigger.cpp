/*
 * Keeps a list of entity GUIDs and passes incoming messages on to them. HandleMessage first deals
 * with the messages that steer the proxy itself, and only what is left reaches the forwarding
 * loop. Members added by message go through AddMember's checks, while those read from a stream are
 * taken as they are. The same stream form serves loading and saving, so reading and writing must
 * stay in step.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ProxyTrigger.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_Triggers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_TriggerStreams.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

namespace
{
Kelvo_Entity_Server* CreateProxyTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_ProxyTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerEntity_ProxyTrigger::CLASSIFICATION,
							  CreateProxyTrigger);

Kelvo_ServerEntity_ProxyTrigger::Kelvo_ServerEntity_ProxyTrigger(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	// The proxy acts only on messages and has no work per frame.
	SetNeverUpdates(true);
	Classification = CLASSIFICATION;
	SetNeverUpdateClient();
}

// The record is read from a copy of the cursor, so the caller's stays where it was; a record that
// runs past the chunk buffer fails the caller's cursor.
Kelvo_Entity_Server* Kelvo_ServerEntity_ProxyTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxProxy = new Kelvo_ServerEntity_ProxyTrigger(rxData.GetGuid());
	Kelvo_BE_Cursor xRecord = rxData.Cursor();
	Kelvo_Chunk_ChunkBuffer_Stream xStream(xRecord);
	pxProxy->ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxData.Cursor().Fail();
	return pxProxy;
}

void Kelvo_ServerEntity_ProxyTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion >= 1)
		Kelvo_Entity_Server::ReadFromChunkStream(rxStream);
	u32 uFlags = 0, uCount = 0;
	s32 iTargetClass = 0;
	rxStream >> uFlags >> iTargetClass >> uCount;
	// Checked before the fields below are set, so a count too large for the stream leaves the
	// flags, the class and the list untouched.
	if (!Kelvo_TriggerStreams::Holds(rxStream, uCount, 4))
		return;
	m_uProxyFlags = uFlags;
	m_iTargetClass = iTargetClass;
	for (u32 i = 0; i < uCount; ++i)
	{
		u32 uGuid = 0;
		rxStream >> uGuid;
		// Appended without AddMember's checks: the entity need not be live at the time the record
		// is read.
		m_xTargetList.PushBack(uGuid);
	}
}

void Kelvo_ServerEntity_ProxyTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << m_uProxyFlags << m_iTargetClass << m_xTargetList.Count();
	for (const Kelvo_ListElt<u32>* pxElt = m_xTargetList.m_pxFront; pxElt; pxElt = pxElt->m_pxNext)
		rxStream << pxElt->m_xData;
}

void Kelvo_ServerEntity_ProxyTrigger::AddMember(u32 uGuid)
{
	// The search keeps each GUID single, so a member added twice by message still gets one copy.
	if (uGuid == NO_GUID || uGuid == GetGuid() || m_xTargetList.Find(uGuid))
		return;
	const Kelvo_Entity_Server* pxEntity =
		Kelvo_Entity_Server::s_xList.Find(uGuid, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); });
	// A missing entity or one of another classification is dropped silently.
	if (pxEntity && s32(pxEntity->GetClassification()) == m_iTargetClass)
		m_xTargetList.PushBack(uGuid);
}

bool Kelvo_ServerEntity_ProxyTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (IsReadyToBeDestroyed())
		return true;
	if (!pxMsg)
		return false;
	const u16 usID = pxMsg->GetMsgID();
	// Handled ahead of the forwarding test; otherwise a proxy switched off could never be switched
	// on again.
	if (usID == MSG_FORWARDING_ON || usID == MSG_FORWARDING_OFF)
	{
		m_uProxyFlags = usID == MSG_FORWARDING_ON ? m_uProxyFlags | kuFlagForwarding : m_uProxyFlags & ~kuFlagForwarding;
		return true;
	}
	// The range test relies on the three member messages having consecutive numbers.
	if (usID >= MSG_ADD_MEMBER && usID <= MSG_REPLACE_MEMBERS)
	{
		const auto* pxData = pxMsg->GetPayload<Kelvo_MsgData_Guid>();
		if (!pxData)
			return true;
		if (usID == MSG_REMOVE_MEMBER)
		{
			if (Kelvo_ListElt<u32>* pxElt = m_xTargetList.Find(pxData->m_uGuid))
				m_xTargetList.Remove(pxElt);
			return true;
		}
		// The list is emptied before the new GUID is checked, so a rejected one leaves the set
		// empty.
		if (usID == MSG_REPLACE_MEMBERS)
			m_xTargetList.RemoveAll();
		AddMember(pxData->m_uGuid);
		return true;
	}
	// With forwarding off, the message is dropped but still reported as handled.
	if (!(m_uProxyFlags & kuFlagForwarding))
		return true;
	// Members receive their copies at once and may change the set meanwhile: the copies go to the
	// members as they stood.
	std::vector<u32> auMembers;
	for (const Kelvo_ListElt<u32>* pxElt = m_xTargetList.m_pxFront; pxElt; pxElt = pxElt->m_pxNext)
		auMembers.push_back(pxElt->m_xData);
	for (u32 uMember : auMembers)
		Kelvo_Network::Forward(pxMsg, uMember, GetGuid(), false);
	return true;
}
