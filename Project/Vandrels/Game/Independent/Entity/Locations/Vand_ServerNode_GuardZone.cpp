/*
 * Picks guard points for the AI and tests positions against the zone's sphere or boxes. The point
 * queries look up stored GUIDs afresh and pass over occupied points, so their answers follow the
 * current occupancy; nothing here reserves the point returned. GetNextGuardPoint prefers links and
 * falls back to the engine's random draw, while the two position tests share m_bUseAdvancedVolumes
 * as the switch between shapes. Loading puts the game's fields around the engine's record, and
 * writing must mirror that order.
 */
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_NodeRecord.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"

Kelvo_Hashed_List<Vand_ServerNode_GuardZone> Vand_ServerNode_GuardZone::s_xList(Vand_ServerNode_GuardZone::kuHashSize);

namespace
{
constexpr u32 kuNoGuid = 999;

Kelvo_Entity_Server* CreateGuardZone(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerNode_GuardZone::CreateFromChunkBuffer(rxData); }

// A free guard point of the game's registry.
const Vand_ServerNode_OrientedNode* FreeGuardPoint(u32 uGuid)
{
	const Vand_ServerNode_OrientedNode* pxPoint = Vand_ServerNode_OrientedNode::FindGuardPoint(uGuid);
	return pxPoint && !pxPoint->IsOccupied() ? pxPoint : nullptr;
}
// The previous point is ruled out first, so a guard does not turn straight back along a link.
bool IsCandidate(u32 uGuid, u32 uPreviousGPGuid) { return uGuid != uPreviousGPGuid && FreeGuardPoint(uGuid); }

// The links that may be chosen, in list order: their number, or with uStopAt below it, the index in
// the link list of candidate number uStopAt.
u32 CountCandidates(const Vand_ServerNode_OrientedNode& rxPoint, u32 uPreviousGPGuid, u32 uStopAt)
{
	u32 uCount = 0;
	for (s32 i = 0; i < rxPoint.m_iNumLinkedGuardpoints; ++i)
	{
		if (!IsCandidate(rxPoint.m_puLinkedGuardpointGuids[i], uPreviousGPGuid))
			continue;
		// With uStopAt at ~0u this never matches and the full count comes back. For links
		// occupied, free, previous, free, the count is 2, and stopping at candidate 1 returns list
		// index 3.
		if (uCount == uStopAt)
			return u32(i);
		++uCount;
	}
	return uCount;
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerNode_GuardZone::CLASSIFICATION,
							  CreateGuardZone);

Vand_ServerNode_GuardZone::Vand_ServerNode_GuardZone(u32 uGuid) : Kelvo_ServerNode_GuardZone(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerNode_GuardZone::~Vand_ServerNode_GuardZone() { s_xList.Remove(this); }

Kelvo_Entity_Server* Vand_ServerNode_GuardZone::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxZone = new Vand_ServerNode_GuardZone(rxData.GetGuid());
	pxZone->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxZone;
}

void Vand_ServerNode_GuardZone::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	// For an engine record this puts the cursor back, so the engine reader below starts at its own
	// version word; for a game record it starts just after the game's.
	const u32 uVersion = Vand_NodeRecord::ReadGameVersion(rxCursor);
	Kelvo_ServerNode_GuardZone::ReadFromChunkStream(xStream);
	if ((uVersion == 1001 || uVersion == 1002) && !xStream.HasReadFailed())
	{
		u32 uFlags = 0;
		// The waits start from the current values, so version 1001, which stores only the flags,
		// leaves them unchanged.
		f32 fMinWait = m_fMinWaitTime;
		f32 fMaxWait = m_fMaxWaitTime;
		xStream >> uFlags;
		if (uVersion == 1002)
			xStream >> fMinWait >> fMaxWait;
		// Flags and waits are applied together or not at all; a record cut between them changes
		// none of the three.
		if (!xStream.HasReadFailed())
		{
			m_uChunkedGZFlags = uFlags;
			m_fMinWaitTime = fMinWait;
			m_fMaxWaitTime = fMaxWait;
		}
	}
	// Passes a failure of the stream on to the cursor, which is what the caller holds.
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerNode_GuardZone::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuGameVersion;
	Kelvo_ServerNode_GuardZone::WriteToChunkStream(rxStream);
	rxStream << m_uChunkedGZFlags << m_fMinWaitTime << m_fMaxWaitTime;
}

// The engine's draw may give a node of another class listed in the zone: only guard points count.
Vand_ServerNode_OrientedNode* Vand_ServerNode_GuardZone::GetRandomFreePoint() const
{
	return dynamic_cast<Vand_ServerNode_OrientedNode*>(GetRandomUnoccupiedGuardPoint());
}

Vand_ServerNode_OrientedNode* Vand_ServerNode_GuardZone::GetNextGuardPoint(u32 uCurrentGPGuid, u32 uPreviousGPGuid) const
{
	if (m_iNumGuardPoints <= 0)
		return nullptr;
	if (uCurrentGPGuid == kuNoGuid && uPreviousGPGuid == kuNoGuid)
		return GetRandomFreePoint();
	const Vand_ServerNode_OrientedNode* pxCurrent = Vand_ServerNode_OrientedNode::FindGuardPoint(uCurrentGPGuid);
	const Vand_ServerNode_OrientedNode* pxPrevious = Vand_ServerNode_OrientedNode::FindGuardPoint(uPreviousGPGuid);
	// The previous point's links are used only when the current point is not found or has no
	// links. If the current point has links but none is free, the choice goes to the random draw
	// instead.
	const Vand_ServerNode_OrientedNode* pxLinked =
		pxCurrent && pxCurrent->m_iNumLinkedGuardpoints > 0 ? pxCurrent : pxPrevious;
	if (!pxLinked || pxLinked->m_iNumLinkedGuardpoints <= 0)
		return GetRandomFreePoint();
	const u32 uCandidates = CountCandidates(*pxLinked, uPreviousGPGuid, ~0u);
	if (uCandidates == 0)
		return GetRandomFreePoint();
	// The count is not zero here, so the remainder is defined and lies below it. The second pass
	// applies the same tests as the first, with no occupancy changed in between, and therefore
	// returns a link index and not a count.
	const u32 uPick = Kelvo_Random::s_xSharedGenerator.Next() % uCandidates;
	const u32 uGuid = pxLinked->m_puLinkedGuardpointGuids[CountCandidates(*pxLinked, uPreviousGPGuid, uPick)];
	return dynamic_cast<Vand_ServerNode_OrientedNode*>(FindNode(uGuid));
}

Vand_ServerNode_OrientedNode* Vand_ServerNode_GuardZone::GetNearestGuardPoint(Kelvo_Vector_3 xPosition, bool bFurthestAway) const
{
	Vand_ServerNode_OrientedNode* pxBest = nullptr;
	f32 fBest = bFurthestAway ? 0.0f : 1.0e30f;
	for (s32 i = 0; i < m_iNumGuardPoints; ++i)
	{
		const Vand_ServerNode_OrientedNode* pxPoint = FreeGuardPoint(m_puGuardPointGuids[i]);
		if (!pxPoint)
			continue;
		const Kelvo_Vector_3 xOffset = pxPoint->GetPosition() - xPosition;
		// The vector product is the squared distance, which orders points just as the distance
		// does. Strict comparisons against the best so far leave an earlier point in place on a
		// tie.
		const f32 fDistance = xOffset * xOffset;
		if (bFurthestAway ? fDistance > fBest : fDistance < fBest)
		{
			fBest = fDistance;
			pxBest = const_cast<Vand_ServerNode_OrientedNode*>(pxPoint);
		}
	}
	return pxBest;
}

bool Vand_ServerNode_GuardZone::IsPointInsideGuardZone(const Kelvo_Vector_3& xPosition) const
{
	if (!m_bUseAdvancedVolumes)
	{
		const Kelvo_Vector_3 xOffset = xPosition - m_xPosition;
		return xOffset * xOffset < m_fRadius * m_fRadius;
	}
	// One box is enough, and a zone in this mode without boxes contains nothing.
	for (s32 i = 0; i < m_iNumVolumes; ++i)
		if (m_pxVolumes[i].Contains(xPosition))
			return true;
	return false;
}

bool Vand_ServerNode_GuardZone::IsPointTooFarOutsideGuardZone(const Kelvo_Vector_3& xPosition, f32 fMaxDistOutside) const
{
	if (IsPointInsideGuardZone(xPosition))
		return false;
	if (!m_bUseAdvancedVolumes)
	{
		const Kelvo_Vector_3 xOffset = xPosition - m_xPosition;
		// The excess over the radius is compared: with radius 10 and a limit of 5, a point 14 away
		// passes with 4, and one 16 away is too far with 6.
		return std::sqrt(xOffset * xOffset) - m_fRadius > fMaxDistOutside;
	}
	f32 fSmallest = 1.0e38f;
	for (s32 i = 0; i < m_iNumVolumes; ++i)
	{
		Kelvo_Vector_3 xInto;
		m_pxVolumes[i].CalcMinVectorIntoVolume(xPosition, xInto);
		const f32 fLength = xInto * xInto;
		if (fLength < fSmallest)
			fSmallest = fLength;
	}
	// The smallest value is a squared length, so the limit is squared too. The nearest box
	// decides, and with no boxes the huge starting value makes any ordinary limit exceeded.
	return fSmallest > fMaxDistOutside * fMaxDistOutside;
}
