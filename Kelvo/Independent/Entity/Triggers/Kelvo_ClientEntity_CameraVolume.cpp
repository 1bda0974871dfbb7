#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_CameraVolume> Kelvo_ClientEntity_CameraVolume::s_xList(
	Kelvo_ClientEntity_CameraVolume::kuHashSize);

Kelvo_ClientEntity_CameraVolume::Kelvo_ClientEntity_CameraVolume(u32 uGuid) : Kelvo_Entity_Client(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ClientEntity_CameraVolume::~Kelvo_ClientEntity_CameraVolume() { s_xList.Remove(this); }

bool Kelvo_ClientEntity_CameraVolume::CheckVolume(const Kelvo_Vector_3& xPosition, s32& riPriority,
												  u32 uGuidRequesting) const
{
	if (!m_bActive || m_xVolume.m_iPriority <= riPriority)
		return false;
	if (m_uOwnerGuid != NO_GUID && m_uOwnerGuid != uGuidRequesting)
		return false;
	if (!m_xVolume.Contains(xPosition))
		return false;
	riPriority = m_xVolume.m_iPriority;
	return true;
}

Kelvo_ClientEntity_CameraVolume* Kelvo_ClientEntity_CameraVolume::FindVolume(const Kelvo_Vector_3& xPosition,
																			 const u32 uPreviousVolume,
																			 const u32 uGuidRequesting)
{
	s32 iBestPriority = -1;
	Kelvo_ClientEntity_CameraVolume* pxResult = nullptr;
	if (uPreviousVolume != NO_GUID)
	{
		Kelvo_ClientEntity_CameraVolume* pxPrevious = s_xList.Find(
			uPreviousVolume, [](const Kelvo_ClientEntity_CameraVolume& rx) { return !rx.IsReadyToBeDestroyed(); });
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
