/*
 * Registers client camera volumes and chooses the one that governs a point. FindVolume carries a
 * best priority through successive CheckVolume calls; each success raises it, so later candidates
 * must beat it. Volumes enter the shared list on construction and leave it on destruction.
 */
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Activatable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_CameraVolume> Kelvo_ClientEntity_CameraVolume::s_xList(
	Kelvo_ClientEntity_CameraVolume::kuHashSize);

Kelvo_ClientEntity_CameraVolume::Kelvo_ClientEntity_CameraVolume(u32 uGuid) : Kelvo_ClientEntity_Activatable(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ClientEntity_CameraVolume::Kelvo_ClientEntity_CameraVolume(u32 uGuid, Kelvo_BE_Cursor& rxCursor)
	: Kelvo_ClientEntity_Activatable(uGuid, rxCursor)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
	// The base constructor has already read the activatable head, which leaves the cursor at the
	// start of this block.
	m_xVolume.InitialiseFromChunkBuffer(rxCursor);
}

Kelvo_ClientEntity_CameraVolume::~Kelvo_ClientEntity_CameraVolume() { s_xList.Remove(this); }

bool Kelvo_ClientEntity_CameraVolume::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Null is tested before destruction here, the reverse of the base class, so a null message is
	// unhandled even by a destroyed volume.
	if (!pxMsg)
		return false;
	if (IsReadyToBeDestroyed())
		return true;
	switch (pxMsg->GetMsgID())
	{
	case Kelvo_ServerEntity_Activatable::MSG_ACTIVATE:
		if (!m_bActive)
		{
			OnActivation();
			m_bActive = true;
		}
		return true;
	case Kelvo_ServerEntity_Activatable::MSG_DEACTIVATE:
		if (m_bActive)
		{
			OnDeactivation();
			m_bActive = false;
		}
		return true;
	default:
		return false;
	}
}

bool Kelvo_ClientEntity_CameraVolume::CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority,
												  u32 uGuidRequesting) const
{
	// An equal priority is refused, which is how the volume found earlier wins a tie. This cheap
	// test also spares the box test for volumes that cannot win.
	if (!m_bActive || m_xVolume.m_iPriority <= riPriority)
		return false;
	if (m_uOwnerGuid != NO_GUID && m_uOwnerGuid != uGuidRequesting)
		return false;
	if (!m_xVolume.Contains(xPosition))
		return false;
	riPriority = m_xVolume.m_iPriority;
	return true;
}

Kelvo_ClientEntity_CameraVolume* Kelvo_ClientEntity_CameraVolume::FindLive(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Kelvo_ClientEntity_CameraVolume& rx) { return !rx.IsReadyToBeDestroyed(); });
}

Kelvo_ClientEntity_CameraVolume* Kelvo_ClientEntity_CameraVolume::FindVolume(const Kelvo_Vector_3& xPosition,
																			 const u32 uPreviousVolume,
																			 const u32 uGuidRequesting)
{
	// Starting at -1 lets a volume of priority 0 win.
	s32 iBestPriority = -1;
	Kelvo_ClientEntity_CameraVolume* pxResult = nullptr;
	if (uPreviousVolume != NO_GUID)
	{
		// The previous volume goes first so that it keeps a tie. If it holds the point at priority
		// 50, another at 50 fails because 50 <= 50, while one at 60 replaces it.
		Kelvo_ClientEntity_CameraVolume* pxPrevious = FindLive(uPreviousVolume);
		if (pxPrevious && pxPrevious->CheckVolume(xPosition, iBestPriority, uGuidRequesting))
			pxResult = pxPrevious;
	}
	for (Kelvo_Hashed_List_It<Kelvo_ClientEntity_CameraVolume> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Kelvo_ClientEntity_CameraVolume* pxVolume = xIt.GetCurrent();
		if (pxVolume->GetGuid() != uPreviousVolume && pxVolume->CheckVolume(xPosition, iBestPriority, uGuidRequesting))
			pxResult = pxVolume;
	}
	return pxResult;
}
