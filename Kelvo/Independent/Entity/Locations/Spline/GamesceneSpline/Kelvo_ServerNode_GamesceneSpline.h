#pragma once
// A spline that scripted characters walk from one gamescene node to another, by time: a table of the
// proportion of the path reached after so many seconds gives P(t), and a speed curve indexed by that
// proportion gives the speed there. It carries the gamescene data and pause settings that the AI
// reads. Every gamescene spline is in s_xGamesceneSplineList.
//
// Its record: a version word (1; 0 has no gamescene data; others nothing more), the spline's record,
// the gamescene data, the flags, the pause condition (and, when it is not 0, the pause actor and
// range), the speed graph block, the total time, the table's count m and its m (proportion, time)
// pairs. A count whose pairs run past the record is refused.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Node_Base.h"
#include "Kelvo/Independent/Entity/Locations/Spline/Kelvo_ServerNode_Spline.h"

struct Kelvo_DistanceTime_GraphPoint
{
	f32 m_fDistance;	   // proportion of the path, 0 to 1
	f32 m_fCumulativeTime; // seconds since the link was entered
};

class Kelvo_ServerNode_GamesceneSpline : public Kelvo_ServerNode_Spline, public Kelvo_Gamescene_Node_Base
{
public:
	static constexpr u16 CLASSIFICATION = 60;

	// m_uGamesceneSplineFlags, from the most significant bit.
	static constexpr u32 kuFlagIsConvoyLink = 0x80000000u;
	static constexpr u32 kuFlagIsFleeLink = 0x40000000u;
	static constexpr u32 kuFlagTravelBackwards = 0x20000000u;
	static constexpr u32 kuFlagTakeOrientationFromPoints = 0x10000000u;
	static constexpr u32 kuFlagUseSplineAdjustment = 0x08000000u;
	static constexpr u32 kuFlagTakeSpeedFromAnimation = 0x04000000u;
	static constexpr u32 kuFlagUsePathFinding = 0x02000000u;

	explicit Kelvo_ServerNode_GamesceneSpline(u32 uGuid);
	~Kelvo_ServerNode_GamesceneSpline() override;

	static Kelvo_ServerNode_GamesceneSpline* FindGamesceneSpline(u32 uGuid)
	{
		return FindLive(s_xGamesceneSplineList, uGuid);
	}

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The proportion of the path reached t seconds after entering the link: 1 from the table's last
	// time on (always, for an empty table), else interpolated between the entries around t.
	f32 GetProportionFromTime(f32 t) const;
	// The place at time t; returns how far t passes the last time (0 when it does not).
	f32 GetPositionFromTime(f32 t, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const;
	f32 GetSpeedFromTime(f32 t) const { return m_pxSpeedOverTimeGraph->GetValue(GetProportionFromTime(t)); }
	f32 GetFinalSpeed() const { return m_pxSpeedOverTimeGraph->GetValue(1.0f); }
	// The trapezoid mean of the speed samples.
	f32 GetAverageLinkSpeed() const;
	f32 GetTransitionEntryTime() const;
	// The places reached at 1 s and 2 s (at half the last time and the last time for a link shorter
	// than 2 s), between which the AI blends in from the previous link.
	void GetTransitionPoints(Kelvo_Vector_3& rxFirst, Kelvo_Vector_3& rxSecond) const;
	// The track point before the section that t's share of the total time reaches; p[n-3] beyond every
	// section; the node's position for an empty spline.
	void GetPreviousTrackPointPos(Kelvo_Vector_3& rxPosition, f32 t) const;
	// The source node's position, turned towards the target node; with an end node missing, the
	// path's start and the identity.
	void GetAnimTemplateStartPos(Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation) const;

	// The last entry's time, T; 0 for an empty table.
	f32 GetLastTime() const;

	u32 m_uGamesceneSplineFlags = 0;
	Kelvo_Graph<f32>* m_pxSpeedOverTimeGraph = nullptr; // owned; never null
	f32 m_fTotalTimeRequired = 0.0f;
	u32 m_uNumDistanceTimeGraphEntries = 0;
	Kelvo_DistanceTime_GraphPoint* m_pxDistanceTimeGraphPoints = nullptr; // owned
	u32 m_uPauseCondition = 0;
	u32 m_uPauseRangeActorGuid = NO_GUID;
	f32 m_fPauseRangeFromActor = 0.0f;

	static Kelvo_Hashed_List<Kelvo_ServerNode_GamesceneSpline> s_xGamesceneSplineList;

protected:
	static constexpr s32 kiVersion = 1;
};
