#pragma once
// A guard zone (classification 0x801E): the engine's zone (its guard points, a centre and radius or a
// set of oriented boxes) with whether guards walk between points and how long they wait at each. The
// AI asks it for a guard's next point (along the points' links, else a random free point), for the
// nearest or furthest free point, whether a point lies inside (a sphere test is strict, a box test
// inclusive) and whether a point lies too far outside. In its registry (4 buckets) by GUID.
//
// Its record, written as version 1002: the game version, the engine zone's record, then from 1001 the
// flags word (walk to points first) and in 1002 the two waits. A first word below 1000 is the engine
// record alone, the game fields keeping their defaults.
#include "Kelvo/Independent/Entity/Locations/GuardZone/Kelvo_ServerNode_GuardZone.h"

class Vand_ServerNode_OrientedNode;

class Vand_ServerNode_GuardZone : public Kelvo_ServerNode_GuardZone
{
public:
	static constexpr u16 CLASSIFICATION = 0x801E;
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuGameVersion = 1002;
	static constexpr u32 kuWalkToPoints = 0x80000000u; // m_uChunkedGZFlags

	explicit Vand_ServerNode_GuardZone(u32 uGuid);
	~Vand_ServerNode_GuardZone() override;

	static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The point to go to from uCurrentGPGuid, having come from uPreviousGPGuid (999 for none): a free
	// linked point other than the previous one, drawn from the shared generator, from the current
	// point's links or, when it has none, the previous point's; else a random free point of the zone
	// (the engine's draw from the seeded generator). Null when the zone has no free point.
	Vand_ServerNode_OrientedNode* GetNextGuardPoint(u32 uCurrentGPGuid, u32 uPreviousGPGuid) const;
	// The nearest free point (or the furthest), the earlier in the zone's order on a tie.
	Vand_ServerNode_OrientedNode* GetNearestGuardPoint(Kelvo_Vector_3 xPosition, bool bFurthestAway) const;
	bool IsPointInsideGuardZone(const Kelvo_Vector_3& xPosition) const;
	bool IsPointTooFarOutsideGuardZone(const Kelvo_Vector_3& xPosition, f32 fMaxDistOutside) const;

	bool WalkToPoints() const { return (m_uChunkedGZFlags & kuWalkToPoints) != 0; }
	static Vand_ServerNode_GuardZone* FindGuardZone(u32 uGuid) { return FindLive(s_xList, uGuid); }

	u32 m_uChunkedGZFlags = kuWalkToPoints;
	f32 m_fMinWaitTime = 3.0f;
	f32 m_fMaxWaitTime = 6.0f;

	static Kelvo_Hashed_List<Vand_ServerNode_GuardZone> s_xList;

private:
	Vand_ServerNode_OrientedNode* GetRandomFreePoint() const;
};
