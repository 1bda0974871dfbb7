#pragma once
// A spline that a lift travels: a speed curve over the normalised travel time (or, flagged
// integrated, the distance curve itself) and the travel time. It answers where the lift is a given
// time after leaving the start of the path. Lift splines are also in their own registry, which lifts
// find them in and walk.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Entity/Locations/Spline/Kelvo_ServerNode_Spline.h"

class Kelvo_ServerNode_LiftSpline : public Kelvo_ServerNode_Spline
{
public:
	static constexpr u16 CLASSIFICATION = 64;

	// m_uLiftSplineFlags, from the most significant bit.
	static constexpr u32 kuFlagTakeOrientationFromPoints = 0x80000000u;
	static constexpr u32 kuFlagDeprecated1 = 0x40000000u;
	static constexpr u32 kuFlagOverrideDuration = 0x20000000u;
	static constexpr u32 kuFlagIntegratedGraph = 0x10000000u;


	explicit Kelvo_ServerNode_LiftSpline(u32 uGuid);
	~Kelvo_ServerNode_LiftSpline() override;

	static Kelvo_ServerNode_LiftSpline* FindLiftSpline(u32 uGuid) { return FindLive(s_xLiftSplineList, uGuid); }

	// Version 1 is written; every version reads the spline's data, versions up to 1 the flags, the
	// speed graph (replacing the old one), the travel time, then version 1 the duration override and
	// version 0 an old table that is dropped.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Places the lift t seconds after it left the path's start; returns how far t passes the travel
	// time (0 when it does not).
	f32 GetPositionFromTime(f32 t, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const;

	u32 m_uLiftSplineFlags = 0;
	Kelvo_Graph<f32>* m_pxSpeedOverTimeGraph = nullptr; // owned; never null
	f32 m_fTotalTimeRequired = 0.0f;
	f32 m_fDurationOverride = 0.0f;

	static Kelvo_Hashed_List<Kelvo_ServerNode_LiftSpline> s_xLiftSplineList;

protected:
	static constexpr s32 kiVersion = 1;

private:
	// The distance travelled after the share x of the travel time: the area under the sampled speed
	// curve from the domain's start to x, times the travel time.
	f32 DistanceAt(f32 x) const;
};
