/*
 * Keeps the server's on/off flag for a camera volume and forwards its changes to the client twin,
 * which owns the boxes. Loading steps over the box data; writing borrows it from the twin, looked
 * up by GUID at each call.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CameraVolume.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

Kelvo_ServerEntity_CameraVolume::Kelvo_ServerEntity_CameraVolume(u32 uGuid) : Kelvo_ServerEntity_Activatable(uGuid)
{
	Classification = CLASSIFICATION;
	// The base constructor leaves the entity updating, so this has to follow it.
	SetNeverUpdates(true);
}

void Kelvo_ServerEntity_CameraVolume::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_ServerEntity_Activatable::InitialiseFromChunkBuffer(rxCursor);
	// Needed again: the base has just set the updateable list from the active flag it read.
	SetNeverUpdates(true);
	Kelvo_CameraMultiVolume::SkipChunk(rxCursor);
}

const Kelvo_ClientEntity_CameraVolume* Kelvo_ServerEntity_CameraVolume::Twin() const
{
	return Guid == NO_GUID ? nullptr : Kelvo_ClientEntity_CameraVolume::FindLive(Guid);
}

u32 Kelvo_ServerEntity_CameraVolume::GetChunkBufferSize()
{
	const Kelvo_ClientEntity_CameraVolume* pxTwin = Twin();
	// The size and FillInChunkBuffer each look up the twin, so both must find the same one for the
	// byte counts to agree.
	return Kelvo_ServerEntity_Activatable::GetChunkBufferSize() +
		   (pxTwin ? pxTwin->m_xVolume.GetChunkBufferSize() : Kelvo_CameraMultiVolume::GetChunkBufferSize_V0());
}

void Kelvo_ServerEntity_CameraVolume::FillInChunkBuffer(char*& rpcCursor)
{
	Kelvo_ServerEntity_Activatable::FillInChunkBuffer(rpcCursor);
	if (const Kelvo_ClientEntity_CameraVolume* pxTwin = Twin())
		pxTwin->m_xVolume.FillInChunkBuffer(rpcCursor);
	else
		Kelvo_CameraMultiVolume::FillInChunkBuffer_V0(rpcCursor);
}

bool Kelvo_ServerEntity_CameraVolume::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	if (IsReadyToBeDestroyed())
		return true;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// A repeated message sends nothing to the twin but still counts as handled.
		if (!m_bActive)
			OnActivation();
		return true;
	case MSG_DEACTIVATE:
		if (m_bActive)
			OnDeactivation();
		return true;
	default:
		return false;
	}
}

void Kelvo_ServerEntity_CameraVolume::SendToTwin(u16 usMsgID) const
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, Classification, nullptr);
	if (pxMsg)
		pxMsg->UseGuaranteedDelivery();
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
}

void Kelvo_ServerEntity_CameraVolume::OnActivation()
{
	// Sets the flag directly, since SetActive(true) would put the volume on the updateable list.
	m_bActive = true;
	SendToTwin(MSG_ACTIVATE);
}

void Kelvo_ServerEntity_CameraVolume::OnDeactivation()
{
	m_bActive = false;
	SendToTwin(MSG_DEACTIVATE);
}
