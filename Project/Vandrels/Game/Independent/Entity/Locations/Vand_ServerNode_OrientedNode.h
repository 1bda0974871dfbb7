#pragma once
// A guard point (classification 0x801D): an oriented node that may name other guard points as its
// neighbours, which makes a zone's points a small patrol graph. The node flags' occupied bit says a
// guard stands there; the guard behaviours set and clear it. In its registry (4 buckets) by GUID.
//
// Its record, written as version 1000: the game version, the engine oriented node's record, then
// (1000 only) the link count and the linked GUIDs. A first word below 1000 is the engine record alone,
// read as such, with no links.
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"

class Vand_ServerNode_OrientedNode : public Kelvo_ServerNode_OrientedNode
{
public:
	static constexpr u16 CLASSIFICATION = 0x801D;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuGameVersion = 1000;

	explicit Vand_ServerNode_OrientedNode(u32 uGuid);
	~Vand_ServerNode_OrientedNode() override;

	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	// A link count that is negative or runs past the record is refused (with a line in the load
	// log) before anything is allocated.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	bool IsOccupied() const { return (m_uNodeFlags & kuFlagOccupied) != 0; }
	// The live guard point with the GUID; none for 999 or one being destroyed.
	static Vand_ServerNode_OrientedNode* FindGuardPoint(u32 uGuid) { return FindLive(s_xList, uGuid); }

	s32 m_iNumLinkedGuardpoints = 0;
	u32* m_puLinkedGuardpointGuids = nullptr; // owned

	static Kelvo_Hashed_List<Vand_ServerNode_OrientedNode> s_xList;
};
