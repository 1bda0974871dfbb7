/*
 * Keeps the speed curve and travel time of a path that a lift rides, and turns a time since
 * departure into a place on it. The time becomes a share of the travel time, the curve turns that
 * into a distance, and the base spline places the matching proportion. An instance is in the
 * static list from construction to destruction.
 */
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Resource.h"

namespace
{
Kelvo_Entity_Server* CreateLiftSpline(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_LiftSpline>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_LiftSpline::CLASSIFICATION,
							  CreateLiftSpline);

Kelvo_Hashed_List<Kelvo_ServerNode_LiftSpline> Kelvo_ServerNode_LiftSpline::s_xLiftSplineList(kuHashSize);

Kelvo_ServerNode_LiftSpline::Kelvo_ServerNode_LiftSpline(u32 uGuid) : Kelvo_ServerNode_Spline(uGuid)
{
	Classification = CLASSIFICATION;
	m_pxSpeedOverTimeGraph = NewDefaultSpeedGraph();
	s_xLiftSplineList.Add(this);
}

Kelvo_ServerNode_LiftSpline::~Kelvo_ServerNode_LiftSpline()
{
	{
		Kelvo_Gamescene_Resource xTag;
		delete m_pxSpeedOverTimeGraph;
	}
	s_xLiftSplineList.Remove(this);
}

void Kelvo_ServerNode_LiftSpline::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_Gamescene_Resource xTag;
	s32 iVersion = 0;
	rxStream >> iVersion;
	// The base record has its own version word after this one and is read even for a newer lift
	// version, which then leaves the lift's own fields as they were.
	Kelvo_ServerNode_Spline::ReadFromChunkStream(rxStream);
	if (iVersion > kiVersion)
		return;
	rxStream >> m_uLiftSplineFlags;
	Kelvo_Graph<f32>* pxGraph = ReadSpeedGraph(rxStream);
	if (!pxGraph)
		return;
	// The old graph goes only once its replacement has been read, so a failed read keeps the
	// previous curve and the pointer stays usable.
	delete m_pxSpeedOverTimeGraph;
	m_pxSpeedOverTimeGraph = pxGraph;
	rxStream >> m_fTotalTimeRequired;
	if (iVersion == 1)
	{
		rxStream >> m_fDurationOverride;
		return;
	}
	u32 uOld = 0;
	rxStream >> uOld;
	// The check comes first because uOld * 8 is a 32-bit product that wraps from a count of
	// 0x20000000 on.
	if (Holds(rxStream, uOld, 8))
		rxStream.Skip(uOld * 8);
}

void Kelvo_ServerNode_LiftSpline::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_Spline::WriteToChunkStream(rxStream);
	rxStream << m_uLiftSplineFlags;
	m_pxSpeedOverTimeGraph->WriteToChunkStream(rxStream);
	rxStream << m_fTotalTimeRequired << m_fDurationOverride;
}

// Whole trapezoids of the samples up to x, then the part of the next one up to x; beyond the last
// sample every piece.
f32 Kelvo_ServerNode_LiftSpline::DistanceAt(f32 x) const
{
	const Kelvo_Graph<f32>& rxGraph = *m_pxSpeedOverTimeGraph;
	const u32 S = rxGraph.m_uNumberOfDiscreteSamples;
	const f32* s = rxGraph.m_pxDiscreteSamples;
	const f32 fMin = rxGraph.m_fDomainMin;
	if (S == 0)
		return 0.0f;
	// One sample means constant speed; the spacing below would divide by zero.
	if (S == 1)
		return (x - fMin) * s[0];
	const f32 w = (rxGraph.m_fDomainMax - fMin) / f32(S - 1);
	f32 I = 0.0f;
	for (u32 i = 1; i < S; ++i)
	{
		const f32 ti = fMin + f32(i) * w;
		if (ti <= x)
		{
			I += 0.5f * (s[i - 1] + s[i]) * w;
			continue;
		}
		const f32 d = x - (fMin + f32(i - 1) * w);
		// The factor S - 1 is 1 / w for a domain of length 1. Samples 0, 2, 4 over 0 to 1 with x =
		// 0.75 give 0.5 for the whole first piece, then d = 0.25 adds 0.25 * (2 + 0.5) = 0.625, in
		// all 1.125.
		I += d * (s[i - 1] + 0.5f * f32(S - 1) * (s[i] - s[i - 1]) * d);
		break;
	}
	return I;
}

// A travel time of 0 or less, or a path of length 0, keeps the lift at the start.
f32 Kelvo_ServerNode_LiftSpline::GetPositionFromTime(f32 t, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const
{
	const f32 T = m_fTotalTimeRequired;
	const f32 L = GetLength();
	f32 fProportion = 0.0f;
	if (T > 0.0f && L > 0.0f)
	{
		// With a constant speed of 1.75, T = 8 and t = 4, the area up to 0.5 is 0.875 and the
		// distance 7; on a path of length 14 that is proportion 0.5.
		const f32 fDistance = (m_uLiftSplineFlags & kuFlagIntegratedGraph) ? T * m_pxSpeedOverTimeGraph->GetValue(t / T)
																		   : T * DistanceAt(t / T);
		fProportion = fDistance / L;
	}
	// The proportion may pass 1, for instance when t is beyond T; the base class clamps it to the
	// path's end.
	GetPositionFromProportion(fProportion, rxPosition, pxOrientation);
	return t > T ? t - T : 0.0f;
}
