/*
 * Reads and writes a cover point's record after that of the oriented node, and derives the cosine
 * of half the cover angle from it. Registration in s_xCoverpointList waits for the read, because
 * the valid flag it depends on comes with the node's flag word.
 */
#include "Kelvo/Independent/Entity/Locations/OrientedNode/CoverpointNode/Kelvo_ServerNode_Coverpoint.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"

namespace
{
Kelvo_Entity_Server* CreateCoverpoint(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_Coverpoint>(rxData);
}
constexpr f32 kfRadiansPerDegree = 0.017453292f;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_Coverpoint::CLASSIFICATION,
							  CreateCoverpoint);

Kelvo_Hashed_List<Kelvo_ServerNode_Coverpoint> Kelvo_ServerNode_Coverpoint::s_xCoverpointList(kuHashSize);

Kelvo_ServerNode_Coverpoint::Kelvo_ServerNode_Coverpoint(u32 uGuid) : Kelvo_ServerNode_OrientedNode(uGuid)
{
	Classification = CLASSIFICATION;
}

Kelvo_ServerNode_Coverpoint::~Kelvo_ServerNode_Coverpoint() { s_xCoverpointList.Remove(this); }

void Kelvo_ServerNode_Coverpoint::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	Kelvo_ServerNode_OrientedNode::ReadFromChunkStream(rxStream);
	if (iVersion >= 5 && iVersion <= 7)
	{
		rxStream >> m_fCoverAngle;
		if (iVersion >= 6)
			rxStream >> m_fMinCoverRange;
		else
			m_fMinCoverRange = 0.0f;
		rxStream >> m_fMaxCoverRange >> m_uCoverpointDataBitfield;
		const u32 uCount = GetEmergepointCount();
		// The count indexes fixed arrays below, so a larger one fails the read before anything is
		// stored in them.
		if (uCount > kuEmergePoints)
		{
			rxStream.MarkReadFailed();
			return;
		}
		for (u32 i = 0; i < uCount; ++i)
			rxStream >> m_aucEmergePointFlags[i].m_ucEmergePointFlags;
		// The flag bytes are padded to a whole word: 3 flags skip 1 byte, 1 flag skips 3, and 0 or
		// 4 skip none.
		rxStream.Skip((4 - uCount) & 3);
		for (u32 i = 0; i < uCount; ++i)
		{
			rxStream >> m_axEmergePoint[i].m_xPosition;
			if (iVersion == 7)
				rxStream >> m_axEmergePoint[i].m_xOrientation;
		}
	}
	// Must follow the read of the angle: 90 degrees gives the cosine of 45, about 0.707.
	m_fCosHalfFOV = std::cos(0.5f * m_fCoverAngle * kfRadiansPerDegree);
	// The search compares addresses, so a second read does not list the object twice.
	if ((m_uNodeFlags & kuFlagValid) && !s_xCoverpointList.Find(Guid, [this](const Kelvo_ServerNode_Coverpoint& rx) {
			return &rx == this;
		}))
		s_xCoverpointList.Add(this);
}

void Kelvo_ServerNode_Coverpoint::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
	rxStream << m_fCoverAngle << m_fMinCoverRange << m_fMaxCoverRange << m_uCoverpointDataBitfield;
	// Slots without the exists flag are left out, so slots 0 and 2 come back as 0 and 1. The
	// padding relies on GetEmergepointCount() matching the number of slots written.
	for (const EmergePointFlags& rxFlags : m_aucEmergePointFlags)
		if (rxFlags.m_ucEmergePointFlags & kucFlagExists)
			rxStream << rxFlags.m_ucEmergePointFlags;
	rxStream.WritePadding((4 - GetEmergepointCount()) & 3, 0);
	for (u32 i = 0; i < kuEmergePoints; ++i)
		if (m_aucEmergePointFlags[i].m_ucEmergePointFlags & kucFlagExists)
			rxStream << m_axEmergePoint[i].m_xPosition << m_axEmergePoint[i].m_xOrientation;
}
