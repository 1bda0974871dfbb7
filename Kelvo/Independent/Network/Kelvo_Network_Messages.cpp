// The message pool and payloads of Kelvo_Network.
#include <cstring>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

char g_acMessageDataBuffer[Kelvo_Network::SHARED_DATA_BUFFER_SIZE];
void* g_pMessageData = nullptr;

Kelvo_Message* Kelvo_Network::CreateMessage(u16 usMsgID, u32 uDataSize, u16 usEntityClassification, const void* pData)
{
	if (!s_pxMessagePool)
		return nullptr;
	Kelvo_Message* pxMsg = static_cast<Kelvo_Message*>(s_pxMessagePool->Allocate());
	if (!pxMsg)
		return nullptr;
	pxMsg->To = pxMsg->From = NO_GUID;
	pxMsg->SentTime = pxMsg->DeliveryTime = 0.0f;
	pxMsg->m_usMsgID = usMsgID;
	pxMsg->m_usEntityClassification = usEntityClassification;
	pxMsg->m_uDataSize = uDataSize;
	pxMsg->m_uFlags = 0;
	if (!AllocatePayload(pxMsg, uDataSize, pData))
	{
		s_pxMessagePool->Free(pxMsg);
		return nullptr;
	}
	return pxMsg;
}

// Caller data is only pointed at. Otherwise the shared buffer when it is free and large enough, else
// a heap block of the size; either way the message owns it.
bool Kelvo_Network::AllocatePayload(Kelvo_Message* pxMsg, u32 uDataSize, const void* pData)
{
	pxMsg->m_pData = nullptr;
	if (uDataSize == 0)
		return true;
	if (pData)
	{
		// The layer never writes through a payload it does not own.
		pxMsg->m_pData = const_cast<void*>(pData);
		return true;
	}
	if (!g_pMessageData && uDataSize <= SHARED_DATA_BUFFER_SIZE)
		g_pMessageData = pxMsg->m_pData = g_acMessageDataBuffer;
	else
		pxMsg->m_pData = new (std::nothrow) char[uDataSize];
	if (!pxMsg->m_pData)
		return false;
	pxMsg->SetFlag(Kelvo_Message::FLAG_ALLOCATED_OWN_DATA, true);
	return true;
}

void Kelvo_Network::ReleasePayload(Kelvo_Message* pxMsg)
{
	if (!pxMsg->HasAllocatedOwnData())
		return;
	if (pxMsg->m_pData == g_acMessageDataBuffer)
		g_pMessageData = nullptr;
	else
		delete[] static_cast<char*>(pxMsg->m_pData);
	pxMsg->m_pData = nullptr;
	pxMsg->SetFlag(Kelvo_Message::FLAG_ALLOCATED_OWN_DATA, false);
}

// Messages still held when the pool goes lose their records with it; the shared buffer must not stay
// taken into the next level.
void Kelvo_Network::ReleaseSharedDataBuffer() { g_pMessageData = nullptr; }

void Kelvo_Network::DestroyMessage(Kelvo_Message* pxMsg)
{
	if (!pxMsg || !s_pxMessagePool)
		return;
	ReleasePayload(pxMsg);
	s_pxMessagePool->Free(pxMsg);
}

Kelvo_Message* Kelvo_Network::DuplicateMessage(const Kelvo_Message* pxMsg, bool bPointToExistingData)
{
	if (!pxMsg)
		return nullptr;
	Kelvo_Message* pxCopy = CreateMessage(pxMsg->m_usMsgID, pxMsg->m_uDataSize, pxMsg->m_usEntityClassification,
										  bPointToExistingData ? pxMsg->m_pData : nullptr);
	if (!pxCopy)
		return nullptr;
	pxCopy->To = pxMsg->To;
	pxCopy->From = pxMsg->From;
	pxCopy->SentTime = pxMsg->SentTime;
	pxCopy->SetFlag(Kelvo_Message::FLAG_GUARANTEED, pxMsg->IsGuaranteed());
	if (!bPointToExistingData && pxMsg->m_uDataSize && pxMsg->m_pData)
		std::memcpy(pxCopy->m_pData, pxMsg->m_pData, pxMsg->m_uDataSize);
	return pxCopy;
}
