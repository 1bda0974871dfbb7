/*
 * Collects the messages bound for one machine in a fixed block of bytes and hands them to the
 * platform's transport. AddMessage filters by destination, then packs; when packing fails it
 * flushes and tries once more. Flush turns the bytes back into a message whose payload points into
 * the block, sends it, returns the record to the pool and only then rewinds. Initialise has to
 * come first, since it allocates the block.
 */
#include "Kelvo/Independent/Network/Kelvo_Network_MessageBuffer.h"

#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_MessagePacking.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_Network_MessageBuffer::~Kelvo_Network_MessageBuffer() { delete[] m_pcBuffer; }

void Kelvo_Network_MessageBuffer::Initialise(s32 iDestination, bool bGuaranteed)
{
	// Called once per buffer: a second call would replace the block without freeing the first.
	m_pcBuffer = new char[BUFFER_SIZE];
	m_uPosition = m_uMsgCount = 0;
	m_iDestination = iDestination;
	m_bGuaranteed = bGuaranteed;
}

void Kelvo_Network_MessageBuffer::AddMessage(const Kelvo_Message* pxMsg)
{
	// Destination 0 is the server, which has no player list to filter by.
	if (m_iDestination >= 1 && !ShouldGoToMachine(pxMsg))
		return;
	// Off the main thread the buffer cannot be touched; a message too large for it goes by itself.
	if (!Kelvo_Core::Platform_IsMainThread() || HEADER_ALLOWANCE + u64(pxMsg->GetDataSize()) > BUFFER_SIZE)
	{
		// This overtakes whatever is already packed here, so order against those messages is not
		// kept. The largest payload that is still packed is 1246 bytes (1246 + 20 = 1266).
		SendToDestination(pxMsg);
		return;
	}
	if (Pack(pxMsg))
		return;
	// The first failure may only mean too little room was left; a second one, with the whole block
	// free, cannot.
	Flush();
	if (!Pack(pxMsg))
		__Kelvo_OutputToDebugger("Message %u to machine %d dropped: its header fields cannot carry it\n",
								 u32(pxMsg->GetMsgID()), m_iDestination);
}

// A client machine takes a message that the game lets through to at least one of its players.
bool Kelvo_Network_MessageBuffer::ShouldGoToMachine(const Kelvo_Message* pxMsg) const
{
	const Kelvo_Network_ClientMachineStatus& rxMachine = Kelvo_Network::s_pxClientMachineStatus[m_iDestination];
	for (u32 i = 0; i < rxMachine.m_uNumberOfPlayers; ++i)
	{
		if (Kelvo_Network::Project_ShouldMessageBeSentToClient(pxMsg, rxMachine.m_auPlayerGuids[i]))
			return true;
	}
	return false;
}

bool Kelvo_Network_MessageBuffer::Pack(const Kelvo_Message* pxMsg)
{
	const u32 uPacked = Kelvo_MessagePacking::PackMessageToBuffer(reinterpret_cast<u8*>(m_pcBuffer) + m_uPosition,
																   BUFFER_SIZE - m_uPosition, *pxMsg);
	if (uPacked == 0)
		return false;
	// The position moves only on success, so a failed attempt leaves the earlier messages intact.
	m_uPosition += uPacked;
	++m_uMsgCount;
	return true;
}

void Kelvo_Network_MessageBuffer::Flush()
{
	if (m_uPosition == 0)
		return;
	if (Kelvo_Message* pxMsg = MakeMessageOfContents())
	{
		// CreateMessage clears the flags, so the delivery kind has to come from the buffer.
		pxMsg->SetFlag(Kelvo_Message::FLAG_GUARANTEED, m_bGuaranteed);
		SendToDestination(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	else
	{
		__Kelvo_OutputToDebugger("%u messages to machine %d dropped: no message record for the buffer\n", m_uMsgCount,
								 m_iDestination);
	}
	// Rewound even when no record was to be had; the contents are given up and the buffer can take
	// messages again.
	m_uPosition = m_uMsgCount = 0;
}

// One message goes as itself, pointing at its packed payload; more go as one bundle of the bytes.
Kelvo_Message* Kelvo_Network_MessageBuffer::MakeMessageOfContents() const
{
	if (m_uMsgCount != 1)
	{
		Kelvo_Message* pxBundle = Kelvo_Network::CreateMessage(MSG_BUNDLE, m_uPosition, 0, m_pcBuffer);
		// To stays 999 and SentTime 0 on the bundle; From is 0 where a server handler is
		// registered, otherwise 1.
		if (pxBundle)
			pxBundle->From = Kelvo_Network::s_pfnProject_ServerMessageHandler ? 0 : 1;
		return pxBundle;
	}
	Kelvo_MessageHeader xHeader;
	const u8* pucPayload = Kelvo_MessagePacking::UnpackBufferToMessageHeader(m_pcBuffer, m_uPosition, xHeader);
	if (!pucPayload)
		return nullptr;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(xHeader.m_usMsgID, xHeader.m_uDataSize,
														xHeader.m_usEntityClassification, pucPayload);
	if (pxMsg)
	{
		// CreateMessage has reset these three, so they are restored from the packed header.
		pxMsg->To = xHeader.m_uToGuid;
		pxMsg->From = xHeader.m_uFromGuid;
		pxMsg->SentTime = xHeader.m_fSentTime;
	}
	return pxMsg;
}

void Kelvo_Network_MessageBuffer::SendToDestination(const Kelvo_Message* pxMsg) const
{
	if (m_iDestination == 0)
		Kelvo_Network::Platform_SendMessageToServer(pxMsg);
	else
		Kelvo_Network::Platform_SendMessageToClientMachine(pxMsg, m_iDestination);
}
