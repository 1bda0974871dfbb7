/*
 * Loads, saves and evaluates a smooth path held as track points, orientations and running
 * distances. Distance and proportion queries both clamp their input and end in PlaceAt, which
 * finds the section, turns the distance into a parameter within it and evaluates the curve there.
 * The three arrays are allocated together by a read and freed together, so the point count alone
 * tells whether they exist. The speed graph helpers keep nothing in the spline; they hand a new
 * graph to the caller.
 */
#include "Kelvo/Independent/Entity/Locations/Spline/Kelvo_ServerNode_Spline.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_Gamescene_Resource.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Entity_Server* CreateSpline(Kelvo_Entity_ChunkData& rxData)
{
	return Kelvo_ServerEntity_Node::CreateFromChunkBuffer<Kelvo_ServerNode_Spline>(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xServerCreators, Kelvo_ServerNode_Spline::CLASSIFICATION, CreateSpline);

Kelvo_ServerNode_Spline::Kelvo_ServerNode_Spline(u32 uGuid) : Kelvo_ServerEntity_Node(uGuid)
{
	Classification = CLASSIFICATION;
}

Kelvo_ServerNode_Spline::~Kelvo_ServerNode_Spline() { FreeArrays(); }

void Kelvo_ServerNode_Spline::FreeArrays()
{
	Kelvo_Gamescene_Resource xTag;
	delete[] m_pxTrackOrientations;
	delete[] m_pxTrackPoints;
	delete[] m_pfCumulativeDistances;
	// A read frees the arrays first and may then return early, so the pointers and the count must
	// be reset here; otherwise queries would use freed memory and the destructor would delete it
	// again.
	m_pxTrackOrientations = nullptr;
	m_pxTrackPoints = nullptr;
	m_pfCumulativeDistances = nullptr;
	m_iNumberOfTrackPoints = 0;
}

bool Kelvo_ServerNode_Spline::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (pxMsg && pxMsg->GetMsgID() == MSG_ENABLE_LINK)
	{
		m_uSplineFlags &= ~kuFlagLinkDisabled;
		return true;
	}
	if (pxMsg && pxMsg->GetMsgID() == MSG_DISABLE_LINK)
	{
		m_uSplineFlags |= kuFlagLinkDisabled;
		return true;
	}
	return Kelvo_ServerEntity_Node::HandleMessage(pxMsg);
}

// Another version reads nothing more and leaves the spline empty. Every count is checked against
// the bytes left before anything is allocated; a second read replaces the arrays of the first.
void Kelvo_ServerNode_Spline::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_Gamescene_Resource xTag;
	s32 iVersion = 0;
	rxStream >> iVersion;
	FreeArrays();
	if (iVersion != kiVersion)
		return;
	Kelvo_ServerEntity_Node::ReadFromChunkStream(rxStream);
	s32 n = 0;
	rxStream >> m_uSplineFlags >> m_uShareEndLink >> m_uSourceNode >> m_uTargetNode >> m_fInverseTotalDistance >> n;
	// n starts at 0, so a zero can also mean that the read failed; that case falls through to the
	// refusal below.
	if (n == 0 && !rxStream.HasReadFailed())
		return;
	// n - 2 orientations of 16 bytes, n points of 12 and n - 1 distances of 4.
	if (n < 4 || !Holds(rxStream, 16 * (s64(n) - 2) + 12 * s64(n) + 4 * (s64(n) - 1), 1))
	{
		// The arrays are already freed and the member count is still 0, so a refused record leaves
		// an empty spline. The smallest path, n = 4, needs 32 + 48 + 12 = 92 bytes; the sum is
		// made in 64 bits so that a huge count cannot wrap.
		rxStream.MarkReadFailed();
		return;
	}
	m_iNumberOfTrackPoints = n;
	m_pxTrackOrientations = new Kelvo_Quat[n - 2];
	m_pxTrackPoints = new Kelvo_Vector_3[n];
	m_pfCumulativeDistances = new f32[n - 1];
	for (s32 i = 0; i < n - 2; ++i)
		rxStream >> m_pxTrackOrientations[i];
	for (s32 i = 0; i < n; ++i)
		rxStream >> m_pxTrackPoints[i];
	for (s32 i = 0; i < n - 1; ++i)
		rxStream >> m_pfCumulativeDistances[i];
}

void Kelvo_ServerNode_Spline::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	const s32 n = m_iNumberOfTrackPoints;
	rxStream << kiVersion;
	Kelvo_ServerEntity_Node::WriteToChunkStream(rxStream);
	rxStream << m_uSplineFlags << m_uShareEndLink << m_uSourceNode << m_uTargetNode << m_fInverseTotalDistance << n;
	// For an empty spline the three bounds are -2, 0 and -1; n is signed, so no loop runs and the
	// record ends at the count, where the reader stops too.
	for (s32 i = 0; i < n - 2; ++i)
		rxStream << m_pxTrackOrientations[i];
	for (s32 i = 0; i < n; ++i)
		rxStream << m_pxTrackPoints[i];
	for (s32 i = 0; i < n - 1; ++i)
		rxStream << m_pfCumulativeDistances[i];
}

f32 Kelvo_ServerNode_Spline::GetCumulativeDistance(s32 iIndex) const
{
	if (m_iNumberOfTrackPoints == 0)
		return 0.0f;
	// With n = 6 the on-path points are p[1] to p[4], so -1 picks entry 3. Other indices are not
	// checked and must lie in 0 to n - 2.
	return m_pfCumulativeDistances[iIndex == -1 ? m_iNumberOfTrackPoints - 3 : iIndex];
}

f32 Kelvo_ServerNode_Spline::GetPositionFromDistance(f32 fDistance, Kelvo_Vector_3& rxPosition,
													 Kelvo_Quat* pxOrientation) const
{
	if (m_iNumberOfTrackPoints == 0)
	{
		// Must come before the clamping, which reads the distance array; an empty spline has none.
		PlaceAt(0.0f, rxPosition, pxOrientation);
		return 0.0f;
	}
	const f32 fStart = m_pfCumulativeDistances[0];
	const f32 fLength = GetLength();
	if (fDistance < fStart)
		fDistance = fStart;
	if (fDistance > fLength)
		fDistance = fLength;
	PlaceAt(fDistance, rxPosition, pxOrientation);
	return fDistance;
}

void Kelvo_ServerNode_Spline::GetPositionFromProportion(f32 fProportion, Kelvo_Vector_3& rxPosition,
														Kelvo_Quat* pxOrientation) const
{
	if (fProportion < 0.0f)
		fProportion = 0.0f;
	if (fProportion > 1.0f)
		fProportion = 1.0f;
	// A quarter of a path of length 20 asks for distance 5. A result below cd[0] needs no clamp
	// here, since PlaceAt then leaves its parameter at 0.
	PlaceAt(fProportion * GetLength(), rxPosition, pxOrientation);
}

// The section search is linear from the start and stops at the last section, n - 4, whatever the
// distance (a NaN compares false with every entry).
void Kelvo_ServerNode_Spline::PlaceAt(f32 fDistance, Kelvo_Vector_3& rxPosition, Kelvo_Quat* pxOrientation) const
{
	const s32 n = m_iNumberOfTrackPoints;
	if (n == 0)
	{
		rxPosition = m_xPosition;
		if (pxOrientation)
			*pxOrientation = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
		return;
	}
	const f32* cd = m_pfCumulativeDistances;
	s32 k = 0;
	while (k < n - 4 && !(cd[k + 1] >= fDistance))
		++k;
	// For n = 6, distances 0, 4, 10, 12 and a query of 7, the search stops at k = 1, so s = 6 and
	// t = (7 - 4) / 6 = 0.5. A query of exactly 4 stops at k = 0 with t = 1.
	const f32 s = cd[k + 1] - cd[k];
	// Stays 0 for a section of no length, which would divide by zero, and for a distance at or
	// before the section's start.
	f32 t = 0.0f;
	if (s > 0.0f && fDistance > cd[k])
		t = (fDistance - cd[k]) / s;
	// A Catmull-Rom section is shaped by four points, here p[k] to p[k+3], and runs from p[k+1] to
	// p[k+2]. The limit of n - 4 on k keeps p[k+3] inside the array.
	SmoothTrackPosition(&m_pxTrackPoints[k], t, &rxPosition);
	if (!pxOrientation)
		return;
	if (t == 0.0f)
		*pxOrientation = m_pxTrackOrientations[k];
	else
		pxOrientation->Slerp(m_pxTrackOrientations[k], m_pxTrackOrientations[k + 1], t);
}

// The caller owns the result and must delete it, as the lift spline does in its destructor.
Kelvo_Graph<f32>* Kelvo_ServerNode_Spline::NewDefaultSpeedGraph()
{
	Kelvo_Gamescene_Resource xTag;
	Kelvo_Graph<f32>* pxGraph = new Kelvo_Graph<f32>(kuDefaultSamples, kfDefaultSpeed, kfDefaultSpeed, 0.0f, 1.0f);
	pxGraph->SetClampingValues(true, false, 0.0f, 1.0e30f);
	return pxGraph;
}

Kelvo_Graph<f32>* Kelvo_ServerNode_Spline::ReadSpeedGraph(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_Graph<f32>* pxGraph = Kelvo_Graph<f32>::CreateFromChunkStream(rxStream);
	if (pxGraph && pxGraph->m_uNumberOfDiscreteSamples == 0)
		rxStream.MarkReadFailed();
	// The stream's state, not the pointer, decides whether the graph is kept: reading can fail
	// after a graph has been made, and that graph is deleted here.
	if (!rxStream.HasReadFailed())
		return pxGraph;
	delete pxGraph;
	return nullptr;
}
