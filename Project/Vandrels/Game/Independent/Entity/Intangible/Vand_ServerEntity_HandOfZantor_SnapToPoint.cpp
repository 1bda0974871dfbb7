/*
 * Keeps every snap-to point in one static list, which dropped objects search for a place to settle
 * and which is searched again to free a point. The enabled flag and the snapped GUID carry the
 * occupancy: Occupy clears the flag and stores the GUID, and OnUnsnap undoes both. The active flag
 * is separate and is switched by messages, so a point has to pass both tests to be offered. The
 * record reader and writer must keep the same field order.
 */
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ServerEntity_HandOfZantor_SnapToPoint.h"

#include <algorithm>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Classified_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateSnapToPoint(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_HandOfZantor_SnapToPoint::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators,
							  Vand_ServerEntity_HandOfZantor_SnapToPoint::CLASSIFICATION, CreateSnapToPoint);

Kelvo_Classified_List<Vand_ServerEntity_HandOfZantor_SnapToPoint> Vand_ServerEntity_HandOfZantor_SnapToPoint::s_xZantorSnapToList;

Vand_ServerEntity_HandOfZantor_SnapToPoint::Vand_ServerEntity_HandOfZantor_SnapToPoint(u32 uGuid) : Kelvo_Entity_Server(uGuid)
{
	Classification = CLASSIFICATION;
	m_xOrientation.Identity();
	// Being in the list is what makes the point visible to both static searches, so the destructor
	// has to take it out again.
	s_xZantorSnapToList.Add(this);
	SetNeverUpdates(true);
	SetNeverUpdateClient();
}

Vand_ServerEntity_HandOfZantor_SnapToPoint::~Vand_ServerEntity_HandOfZantor_SnapToPoint()
{
	s_xZantorSnapToList.Remove(this);
	delete[] m_pxAssignedSnapObjectList;
	delete[] m_pxVolumes;
}

Kelvo_Entity_Server* Vand_ServerEntity_HandOfZantor_SnapToPoint::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxPoint = new Vand_ServerEntity_HandOfZantor_SnapToPoint(rxData.GetGuid());
	pxPoint->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxPoint;
}

bool Vand_ServerEntity_HandOfZantor_SnapToPoint::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// Only the active flag changes, so deactivating an occupied point does not release its
		// object, and OnUnsnap can still free it because it does not test this flag.
		SetSnapToFlag(kuActive, true);
		return true;
	case MSG_DEACTIVATE:
		SetSnapToFlag(kuActive, false);
		return true;
	default:
		return false;
	}
}

void Vand_ServerEntity_HandOfZantor_SnapToPoint::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	const s32 iVersion = rxCursor.ReadS32();
	Kelvo_Vector_3 xPosition;
	xPosition.x = rxCursor.ReadF32();
	xPosition.y = rxCursor.ReadF32();
	xPosition.z = rxCursor.ReadF32();
	Kelvo_Matrix_3x3 xOrientation;
	for (auto& rafRow : xOrientation.Element)
		for (f32& rf : rafRow)
			rf = rxCursor.ReadF32();

	// The counts come from level data: each is bounded by what the buffer holds before anything is
	// allocated.
	std::vector<u32> auGuids;
	if (iVersion >= 1)
	{
		const s32 iCount = rxCursor.ReadS32();
		if (iCount < 0)
			rxCursor.Fail();
		else if (const u8* puc = rxCursor.TakeArray(size_t(iCount), 4))
		{
			Kelvo_BE_Cursor xGuids(puc, size_t(iCount) * 4);
			auGuids.resize(size_t(iCount));
			for (u32& ru : auGuids)
				ru = xGuids.ReadU32();
		}
	}
	f32 fSnapDistance = m_fSnapDistance;
	if (iVersion >= 2)
		fSnapDistance = rxCursor.ReadF32();
	// The Ok test keeps the base class from reading on after an earlier failure, such as a
	// negative GUID count.
	if (iVersion >= 3 && rxCursor.Ok())
		Kelvo_Entity_Server::InitialiseFromChunkBuffer(rxCursor);
	// Records older than version 4 hold no flag word and keep the point's present flags, which are
	// enabled and active on a new point.
	u32 uFlags = m_uSnapToFlags;
	if (iVersion >= 4)
	{
		uFlags = rxCursor.ReadU32();
		// A version 5 word of 0x80000000 becomes 0x90000000 here, while version 6 keeps the stored
		// bit, so a point saved inactive loads inactive.
		if (iVersion == 4 || iVersion == 5)
			uFlags |= kuActive;
	}
	std::vector<Kelvo_OrientedVolume> axVolumes;
	if (iVersion >= 5)
	{
		const s32 iCount = rxCursor.ReadS32();
		if (iCount < 0)
			rxCursor.Fail();
		else if (const u8* puc = rxCursor.TakeArray(size_t(iCount), kuVolumeSize))
		{
			// Each volume takes 40 bytes: six floats for the box (24) and four for the quaternion
			// (16). A change to the fields read below needs kuVolumeSize changed with it.
			Kelvo_BE_Cursor xVolumes(puc, size_t(iCount) * kuVolumeSize);
			axVolumes.resize(size_t(iCount));
			for (Kelvo_OrientedVolume& rxVolume : axVolumes)
			{
				Kelvo_Bounding_Box& rxBox = rxVolume.m_xBox;
				rxBox.MinX = xVolumes.ReadF32();
				rxBox.MaxX = xVolumes.ReadF32();
				rxBox.MinY = xVolumes.ReadF32();
				rxBox.MaxY = xVolumes.ReadF32();
				rxBox.MinZ = xVolumes.ReadF32();
				rxBox.MaxZ = xVolumes.ReadF32();
				rxVolume.m_xOrient.x = xVolumes.ReadF32();
				rxVolume.m_xOrient.y = xVolumes.ReadF32();
				rxVolume.m_xOrient.z = xVolumes.ReadF32();
				rxVolume.m_xOrient.w = xVolumes.ReadF32();
			}
		}
	}
	// Up to here this class's own values sit in locals, so a failed read leaves the point's
	// position, lists and flags as they were. The old arrays are deleted only after this test.
	if (rxCursor.Failed())
		return;

	m_xPosition = xPosition;
	m_xOrientation = xOrientation;
	delete[] m_pxAssignedSnapObjectList;
	m_pxAssignedSnapObjectList = auGuids.empty() ? nullptr : new u32[auGuids.size()];
	std::copy(auGuids.begin(), auGuids.end(), m_pxAssignedSnapObjectList);
	m_iGuidCount = s32(auGuids.size());
	m_fSnapDistance = fSnapDistance;
	m_uSnapToFlags = uFlags;
	delete[] m_pxVolumes;
	m_pxVolumes = axVolumes.empty() ? nullptr : new Kelvo_OrientedVolume[axVolumes.size()];
	std::copy(axVolumes.begin(), axVolumes.end(), m_pxVolumes);
	m_iNumVolumes = s32(axVolumes.size());
}

void Vand_ServerEntity_HandOfZantor_SnapToPoint::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The GUID count must come before the GUIDs, because the reader sizes its array from it.
	rxStream << kiVersion << m_xPosition << m_xOrientation << m_iGuidCount;
	for (s32 i = 0; i < m_iGuidCount; ++i)
		rxStream << m_pxAssignedSnapObjectList[i];
	rxStream << m_fSnapDistance;
	// The common head belongs between the snap distance and the flag word, where the reader
	// expects it from version 3 on.
	Kelvo_Entity_Server::WriteToChunkStream(rxStream);
	rxStream << m_uSnapToFlags;
	// Volumes are saved only while the point catches by them.
	const s32 iVolumes = UsesAdvancedVolumes() ? m_iNumVolumes : 0;
	// The count is written even when it is 0, since the reader takes one from version 5 on.
	rxStream << iVolumes;
	for (s32 i = 0; i < iVolumes; ++i)
	{
		const Kelvo_OrientedVolume& rxVolume = m_pxVolumes[i];
		const Kelvo_Bounding_Box& rxBox = rxVolume.m_xBox;
		rxStream << rxBox.MinX << rxBox.MaxX << rxBox.MinY << rxBox.MaxY << rxBox.MinZ << rxBox.MaxZ;
		rxStream << rxVolume.m_xOrient.x << rxVolume.m_xOrient.y << rxVolume.m_xOrient.z << rxVolume.m_xOrient.w;
	}
}

bool Vand_ServerEntity_HandOfZantor_SnapToPoint::Accepts(u32 uGuid) const
{
	return m_iGuidCount == 0 ||
		   std::find(m_pxAssignedSnapObjectList, m_pxAssignedSnapObjectList + m_iGuidCount, uGuid) !=
			   m_pxAssignedSnapObjectList + m_iGuidCount;
}

bool Vand_ServerEntity_HandOfZantor_SnapToPoint::Catches(const Kelvo_Vector_3& xPos, f32 fSqdDistance) const
{
	// Squared values are compared to avoid a square root, and the edge counts as inside: a snap
	// distance of 2 catches a squared distance of exactly 4. With advanced volumes the snap
	// distance plays no part, and a point without volumes catches nothing.
	if (!UsesAdvancedVolumes())
		return fSqdDistance - m_fSnapDistance * m_fSnapDistance <= 0.0f;
	for (s32 i = 0; i < m_iNumVolumes; ++i)
		if (m_pxVolumes[i].Contains(xPos))
			return true;
	return false;
}

Vand_ServerEntity_HandOfZantor_SnapToPoint* Vand_ServerEntity_HandOfZantor_SnapToPoint::GetDistanceSquaredAndNearestSnapToPosition(
	const Kelvo_Vector_3& xPos, f32& rfSmallestDistance, u32 uGuidToSnapTo)
{
	// -1 also marks that no point has been found yet. A squared distance is never negative, so the
	// two cannot be confused, but the first catch needs the explicit == test below because nothing
	// is less than -1.
	rfSmallestDistance = -1.0f;
	Vand_ServerEntity_HandOfZantor_SnapToPoint* pxBest = nullptr;
	for (Kelvo_Classified_List_It<Vand_ServerEntity_HandOfZantor_SnapToPoint> xIt(s_xZantorSnapToList); !xIt.Done();
		 xIt.Next())
	{
		Vand_ServerEntity_HandOfZantor_SnapToPoint* pxPoint = xIt.GetCurrent();
		if (!pxPoint->IsEnabled() || !pxPoint->IsActive() || !pxPoint->Accepts(uGuidToSnapTo))
			continue;
		// Points that catch by volume are also ranked by the distance to their own position, not
		// to the volume that matched.
		const f32 fSqd = (pxPoint->m_xPosition - xPos).MagnitudeSquared();
		if (pxPoint->Catches(xPos, fSqd) && (fSqd < rfSmallestDistance || rfSmallestDistance == -1.0f))
		{
			rfSmallestDistance = fSqd;
			pxBest = pxPoint;
		}
	}
	return pxBest;
}

bool Vand_ServerEntity_HandOfZantor_SnapToPoint::OnUnsnap(u32 uUnsnappedGuid)
{
	for (Kelvo_Classified_List_It<Vand_ServerEntity_HandOfZantor_SnapToPoint> xIt(s_xZantorSnapToList); !xIt.Done();
		 xIt.Next())
	{
		Vand_ServerEntity_HandOfZantor_SnapToPoint* pxPoint = xIt.GetCurrent();
		// A free point holds NO_GUID, so callers must pass the GUID of a real object or a free
		// point would match.
		if (pxPoint->m_uSnappedToGuid != uUnsnappedGuid)
			continue;
		pxPoint->SetSnapToFlag(kuEnabled, true);
		// The event goes out while the point still names the object that left, though it already
		// counts as free.
		pxPoint->SendMessagesForEvent(kusEventUnsnapped);
		pxPoint->m_uSnappedToGuid = NO_GUID;
		return true;
	}
	return false;
}

void Vand_ServerEntity_HandOfZantor_SnapToPoint::Occupy(u32 uGuid, u16 usEvent)
{
	// Nothing checks for an earlier occupant, whose GUID would be overwritten, so callers should
	// use a point the search has just returned. Both fields are set before the event is sent, so
	// the point is already taken by then.
	m_uSnappedToGuid = uGuid;
	SetSnapToFlag(kuEnabled, false);
	SendMessagesForEvent(usEvent);
}
