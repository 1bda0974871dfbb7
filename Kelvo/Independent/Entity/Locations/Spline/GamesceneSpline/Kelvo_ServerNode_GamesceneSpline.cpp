/*
 * Turns a time into a place on a gamescene spline by means of a table that pairs cumulative times
 * with proportions of the path. GetProportionFromTime searches the table, and the position and
 * transition methods pass its result to GetPositionFromProportion. Times past the last entry are
 * held at the end of the path. The node owns the table and the speed graph, which a read replaces
 * and the destructor frees.
 */
#include "Kelvo/Independent/Entity/Locations/Spline/GamesceneSpline/Kelvo_ServerNode_GamesceneSpline.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Resource.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/GamesceneNode/Kelvo_ServerNode_GamesceneNode.h"

namespace
{
Kelvo_Entity_Server* CreateGamesceneSpline(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_GamesceneSpline>(rxData);
}
// The first transition point lies this far into the spline and the second twice as far, unless the
// spline is too short.
constexpr f32 kfTransitionTime = 1.0f;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_GamesceneSpline::CLASSIFICATION,
							  CreateGamesceneSpline);

Kelvo_Hashed_List<Kelvo_ServerNode_GamesceneSpline> Kelvo_ServerNode_GamesceneSpline::s_xGamesceneSplineList(kuHashSize);

Kelvo_ServerNode_GamesceneSpline::Kelvo_ServerNode_GamesceneSpline(u32 uGuid) : Kelvo_ServerNode_Spline(uGuid)
{
	Classification = CLASSIFICATION;
	// The graph has to exist from the start, because the writer and GetAverageLinkSpeed use it
	// without a null test.
	m_pxSpeedOverTimeGraph = NewDefaultSpeedGraph();
	s_xGamesceneSplineList.Add(this);
}

Kelvo_ServerNode_GamesceneSpline::~Kelvo_ServerNode_GamesceneSpline()
{
	{
		// The tag is in scope for the deletes, as it is for the allocations in
		// ReadFromChunkStream, and the inner braces end it before the list is changed.
		Kelvo_Gamescene_Resource xTag;
		delete m_pxSpeedOverTimeGraph;
		delete[] m_pxDistanceTimeGraphPoints;
	}
	s_xGamesceneSplineList.Remove(this);
}

void Kelvo_ServerNode_GamesceneSpline::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_Gamescene_Resource xTag;
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion != 0 && iVersion != 1)
		return;
	Kelvo_ServerNode_Spline::ReadFromChunkStream(rxStream);
	if (iVersion == 1)
		Kelvo_Gamescene_Node_Base::ReadFromChunkStream(rxStream);
	rxStream >> m_uGamesceneSplineFlags >> m_uPauseCondition;
	// These two fields are in the record only when the condition is not 0. Reader and writer must
	// agree on this, or all that follows is read out of place.
	if (m_uPauseCondition != 0)
		rxStream >> m_uPauseRangeActorGuid >> m_fPauseRangeFromActor;
	Kelvo_Graph<f32>* pxGraph = ReadSpeedGraph(rxStream);
	if (!pxGraph)
		return;
	// The old graph is freed only once a new one has been read, so a failed read leaves a usable
	// graph behind.
	delete m_pxSpeedOverTimeGraph;
	m_pxSpeedOverTimeGraph = pxGraph;
	u32 uEntries = 0;
	rxStream >> m_fTotalTimeRequired >> uEntries;
	// The count is checked against the stream before it sizes an allocation; on refusal the old
	// table and its count stay together.
	if (!Holds(rxStream, uEntries, sizeof(Kelvo_DistanceTime_GraphPoint)))
		return;
	// The array is reused when the count is the same. A count of 0 leaves a null pointer, so users
	// of the table must test the count first.
	if (uEntries != m_uNumDistanceTimeGraphEntries)
	{
		delete[] m_pxDistanceTimeGraphPoints;
		m_pxDistanceTimeGraphPoints = uEntries ? new Kelvo_DistanceTime_GraphPoint[uEntries] : nullptr;
		m_uNumDistanceTimeGraphEntries = uEntries;
	}
	for (u32 i = 0; i < uEntries; ++i)
		rxStream >> m_pxDistanceTimeGraphPoints[i].m_fDistance >> m_pxDistanceTimeGraphPoints[i].m_fCumulativeTime;
}

void Kelvo_ServerNode_GamesceneSpline::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiVersion;
	Kelvo_ServerNode_Spline::WriteToChunkStream(rxStream);
	Kelvo_Gamescene_Node_Base::WriteToChunkStream(rxStream);
	rxStream << m_uGamesceneSplineFlags << m_uPauseCondition;
	if (m_uPauseCondition != 0)
		rxStream << m_uPauseRangeActorGuid << m_fPauseRangeFromActor;
	m_pxSpeedOverTimeGraph->WriteToChunkStream(rxStream);
	rxStream << m_fTotalTimeRequired << m_uNumDistanceTimeGraphEntries;
	for (u32 i = 0; i < m_uNumDistanceTimeGraphEntries; ++i)
		rxStream << m_pxDistanceTimeGraphPoints[i].m_fDistance << m_pxDistanceTimeGraphPoints[i].m_fCumulativeTime;
}

f32 Kelvo_ServerNode_GamesceneSpline::GetLastTime() const
{
	const u32 m = m_uNumDistanceTimeGraphEntries;
	return m ? m_pxDistanceTimeGraphPoints[m - 1].m_fCumulativeTime : 0.0f;
}

// Two entries of the same time give the first one's proportion.
f32 Kelvo_ServerNode_GamesceneSpline::GetProportionFromTime(f32 t) const
{
	const u32 m = m_uNumDistanceTimeGraphEntries;
	const Kelvo_DistanceTime_GraphPoint* p = m_pxDistanceTimeGraphPoints;
	// An empty table counts as finished and gives 1. For two or more entries this test also
	// ensures that the loop below finds a later one.
	if (m == 0 || t >= GetLastTime())
		return 1.0f;
	for (u32 i = 1; i < m; ++i)
	{
		if (p[i].m_fCumulativeTime <= t)
			continue;
		// The proportion is interpolated between the last entry not after t and the next one. With
		// proportion 0.25 at 1 s and 1.0 at 3 s, t = 2 gives u = 0.5 and a result of 0.625.
		const f32 fSpan = p[i].m_fCumulativeTime - p[i - 1].m_fCumulativeTime;
		const f32 u = fSpan != 0.0f ? (t - p[i - 1].m_fCumulativeTime) / fSpan : 0.0f;
		return (1.0f - u) * p[i - 1].m_fDistance + u * p[i].m_fDistance;
	}
	// Reached only when the table has a single entry and t lies before it.
	return 0.0f;
}

f32 Kelvo_ServerNode_GamesceneSpline::GetPositionFromTime(f32 t, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const
{
	GetPositionFromProportion(GetProportionFromTime(t), rxPosition, pxOrientation);
	const f32 T = GetLastTime();
	// The result is the time left over after the end: with a last time of 3, t = 3.5 gives the end
	// position and returns 0.5.
	return t > T ? t - T : 0.0f;
}

f32 Kelvo_ServerNode_GamesceneSpline::GetAverageLinkSpeed() const
{
	const u32 S = m_pxSpeedOverTimeGraph->m_uNumberOfDiscreteSamples;
	const f32* s = m_pxSpeedOverTimeGraph->m_pxDiscreteSamples;
	if (S == 0)
		return 0.0f;
	if (S == 1)
		return s[0];
	// The end samples count half, as in the trapezium rule, so the divisor is the number of
	// intervals: samples 1, 4 and 3 give (2 + 4) / 2 = 3.
	f32 fSum = 0.5f * (s[0] + s[S - 1]);
	for (u32 i = 1; i + 1 < S; ++i)
		fSum += s[i];
	return fSum / f32(S - 1);
}

f32 Kelvo_ServerNode_GamesceneSpline::GetTransitionEntryTime() const
{
	const f32 T = GetLastTime();
	// This must agree with the first time used in GetTransitionPoints: a last time of 5 gives 1,
	// one of 1.5 gives 0.75.
	return T < 2.0f * kfTransitionTime ? 0.5f * T : kfTransitionTime;
}

void Kelvo_ServerNode_GamesceneSpline::GetTransitionPoints(Kelvo_Vector_3& rxFirst, Kelvo_Vector_3& rxSecond) const
{
	const f32 T = GetLastTime();
	// A spline shorter than 2 s uses its middle and its end: a last time of 1.5 gives points at
	// 0.75 and 1.5, one of 5 gives points at 1 and 2.
	const bool bShort = T < 2.0f * kfTransitionTime;
	GetPositionFromProportion(GetProportionFromTime(bShort ? 0.5f * T : kfTransitionTime), rxFirst, nullptr);
	GetPositionFromProportion(GetProportionFromTime(bShort ? T : 2.0f * kfTransitionTime), rxSecond, nullptr);
}

void Kelvo_ServerNode_GamesceneSpline::GetPreviousTrackPointPos(Kelvo_Vector_3& rxPosition, f32 t) const
{
	const s32 n = m_iNumberOfTrackPoints;
	// With fewer than four track points there is nothing to search, and the node's own position
	// stands in.
	if (n < 4)
	{
		rxPosition = m_xPosition;
		return;
	}
	// A total time of 0 would divide by zero; u is then 0 and the search starts from the first
	// point.
	const f32 u = m_fTotalTimeRequired != 0.0f ? t / m_fTotalTimeRequired : 0.0f;
	s32 k = 0;
	// The bound keeps k at n - 3 or less, and with it the highest distance read: with six points
	// neither index passes 3.
	while (k < n - 3 && m_pfCumulativeDistances[k + 1] < u)
		++k;
	rxPosition = m_pxTrackPoints[k];
}

void Kelvo_ServerNode_GamesceneSpline::GetAnimTemplateStartPos(Kelvo_Vector_3& rxPosition,
															   Kelvo_Matrix_3x3& rxOrientation) const
{
	const Kelvo_ServerNode_GamesceneNode* pxSource = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uSourceNode);
	const Kelvo_ServerNode_GamesceneNode* pxTarget = Kelvo_ServerNode_GamesceneNode::FindGamesceneNode(m_uTargetNode);
	// If either end node cannot be found there is no direction to take, so the start of the spline
	// is used with an identity orientation.
	if (!pxSource || !pxTarget)
	{
		GetPositionFromProportion(0.0f, rxPosition, nullptr);
		rxOrientation.Identity();
		return;
	}
	rxPosition = pxSource->m_xPosition;
	// The orientation follows the straight line from source to target, whatever curve the spline
	// takes between them.
	Kelvo_Maths::OrientationFromDirection(rxOrientation, pxTarget->m_xPosition - pxSource->m_xPosition);
}
