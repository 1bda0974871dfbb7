/*
 * Keeps a guard zone's two owned arrays, the guard point GUIDs and the volumes, in step with their
 * counts through reading, writing and destruction. Guard points are stored as GUIDs and looked up
 * through FindNode at the time of asking, so a point that has since gone is passed over.
 */
#include "Kelvo/Independent/Entity/Locations/GuardZone/Kelvo_ServerNode_GuardZone.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"

namespace
{
Kelvo_Entity_Server* CreateGuardZone(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_GuardZone>(rxData);
}

// Looks at the occupied flag alone, unlike IsAvailable, so a node that is switched off still
// counts as free.
bool IsFree(const Kelvo_ServerEntity_Node* pxNode) { return pxNode && !(pxNode->m_uNodeFlags & Kelvo_ServerEntity_Node::kuFlagOccupied); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_GuardZone::CLASSIFICATION,
							  CreateGuardZone);

Kelvo_ServerNode_GuardZone::Kelvo_ServerNode_GuardZone(u32 uGuid) : Kelvo_ServerEntity_Node(uGuid)
{
	Classification = CLASSIFICATION;
}

Kelvo_ServerNode_GuardZone::~Kelvo_ServerNode_GuardZone() { FreeArrays(); }

void Kelvo_ServerNode_GuardZone::FreeArrays()
{
	// Pointers and counts are reset together, so the function can run again on an empty zone, as
	// it does at a first read.
	delete[] m_puGuardPointGuids;
	m_puGuardPointGuids = nullptr;
	m_iNumGuardPoints = 0;
	delete[] m_pxVolumes;
	m_pxVolumes = nullptr;
	m_iNumVolumes = 0;
}

// The arrays are replaced only by a read that holds them whole.
void Kelvo_ServerNode_GuardZone::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion < 0 || iVersion > kiVersion)
		return;
	Kelvo_ServerEntity_Node::ReadFromChunkStream(rxStream);
	s32 iGuardPoints = 0;
	rxStream >> iGuardPoints;
	if (!Holds(rxStream, iGuardPoints, 4))
		return;
	FreeArrays();
	m_iNumGuardPoints = iGuardPoints;
	if (iGuardPoints > 0)
	{
		m_puGuardPointGuids = new u32[u32(iGuardPoints)];
		for (s32 i = 0; i < iGuardPoints; ++i)
			rxStream >> m_puGuardPointGuids[i];
	}
	rxStream >> m_fRadius;
	if (iVersion == 0)
		return;
	if (iVersion == 1)
	{
		u8 ucAdvanced = 0;
		rxStream >> ucAdvanced;
		m_bUseAdvancedVolumes = ucAdvanced != 0;
	}
	else
	{
		u32 uAdvanced = 0;
		rxStream >> uAdvanced;
		m_bUseAdvancedVolumes = uAdvanced != 0;
	}
	s32 iVolumes = 0;
	rxStream >> iVolumes;
	// A row is 40 bytes, a box of 24 and a quaternion of 16, so a count of 3 needs 120 bytes left
	// in the stream before anything is allocated.
	if (!Holds(rxStream, iVolumes, kuVolumeSize))
		return;
	m_iNumVolumes = iVolumes;
	if (iVolumes == 0)
		return;
	m_pxVolumes = new Kelvo_OrientedVolume[u32(iVolumes)];
	for (s32 i = 0; i < iVolumes; ++i)
		rxStream >> m_pxVolumes[i].m_xBox >> m_pxVolumes[i].m_xOrient;
}

void Kelvo_ServerNode_GuardZone::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerEntity_Node::WriteToChunkStream(rxStream);
	rxStream << m_iNumGuardPoints;
	for (s32 i = 0; i < m_iNumGuardPoints; ++i)
		rxStream << m_puGuardPointGuids[i];
	const s32 iVolumes = m_bUseAdvancedVolumes ? m_iNumVolumes : 0;
	rxStream << m_fRadius << u32(m_bUseAdvancedVolumes ? 1 : 0) << iVolumes;
	for (s32 i = 0; i < iVolumes; ++i)
		rxStream << m_pxVolumes[i].m_xBox << m_pxVolumes[i].m_xOrient;
}

Kelvo_ServerEntity_Node* Kelvo_ServerNode_GuardZone::GetRandomUnoccupiedGuardPoint() const
{
	if (m_iNumGuardPoints <= 0)
		return nullptr;
	// The draw below has no limit on its tries, so this pass must first prove that a free point
	// exists, or the loop would never end.
	bool bAnyFree = false;
	for (s32 i = 0; i < m_iNumGuardPoints && !bAnyFree; ++i)
		bAnyFree = IsFree(FindNode(m_puGuardPointGuids[i]));
	if (!bAnyFree)
		return nullptr;
	for (;;)
	{
		// Taken points are drawn again: with four points and only index 2 free, draws of 0, 1 and
		// 3 are dropped until a 2 comes. The dropped draws advance the seeded generator as well.
		const u32 uIndex = Kelvo_Random::s_xSeededGenerator.NextBelow(u32(m_iNumGuardPoints));
		Kelvo_ServerEntity_Node* pxNode = FindNode(m_puGuardPointGuids[uIndex]);
		if (IsFree(pxNode))
			return pxNode;
	}
}
