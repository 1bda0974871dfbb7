#pragma once
// A place where a non-player character takes cover: an oriented node with a covered arc, a range
// band, a low-cover flag, the nearest navigation waypoint and up to two emerge points where an actor
// comes out of cover. Valid cover points (node flag valid when read) are in s_xCoverpointList.
//
// Its record: a version word, the oriented node's record, then by version (7: the arc, both ranges,
// the bit-field word, one flag byte per emerge point in use, padding to a multiple of 4, then each
// emerge point's position and orientation; 6: positions only; 5: no minimum range, positions only).
// An emerge count of 3 is refused.
#include "Kelvo/Independent/Entity/Locations/OrientedNode/Kelvo_ServerNode_OrientedNode.h"

class Kelvo_ServerNode_Coverpoint : public Kelvo_ServerNode_OrientedNode
{
public:
	static constexpr u16 CLASSIFICATION = 56;
	static constexpr u32 kuEmergePoints = 2;

	// m_uCoverpointDataBitfield, from the most significant bit.
	static constexpr u32 kuFlagIsLowCover = 0x80000000u;
	static constexpr u32 kuMaskEmergepointCount = 0x60000000u;
	static constexpr u32 kuShiftEmergepointCount = 29;
	static constexpr u32 kuMaskNearestWaypoint = 0x0000FFFFu;
	// m_ucEmergePointFlags.
	static constexpr u8 kucFlagExists = 0x80;
	static constexpr u8 kucFlagIsValid = 0x40;

	struct EmergePoint
	{
		Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
		Kelvo_Euler_3 m_xOrientation{0.0f, 0.0f, 0.0f};
	};
	struct EmergePointFlags
	{
		u8 m_ucEmergePointFlags = 0;
	};

	explicit Kelvo_ServerNode_Coverpoint(u32 uGuid);
	~Kelvo_ServerNode_Coverpoint() override;

	static Kelvo_ServerNode_Coverpoint* FindCoverpoint(u32 uGuid) { return FindLive(s_xCoverpointList, uGuid); }

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	// Version 7: the flag bytes and places of the emerge points whose exists flag is set.
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	u32 GetEmergepointCount() const { return (m_uCoverpointDataBitfield & kuMaskEmergepointCount) >> kuShiftEmergepointCount; }

	f32 m_fCosHalfFOV = 0.70710678f;
	f32 m_fCoverAngle = 90.0f; // degrees
	f32 m_fMinCoverRange = 0.0f;
	f32 m_fMaxCoverRange = 40.0f;
	u32 m_uCoverpointDataBitfield = kuMaskNearestWaypoint;
	EmergePoint m_axEmergePoint[kuEmergePoints];
	EmergePointFlags m_aucEmergePointFlags[kuEmergePoints];

	static Kelvo_Hashed_List<Kelvo_ServerNode_Coverpoint> s_xCoverpointList;

protected:
	static constexpr s32 kiVersion = 7;
};
