/*
 * Keeps a curve in two forms: a sorted chain of control points, evaluated as a spline, and a table
 * of evenly spaced samples, which GetValue looks up. Edits go to the points, and Resample carries
 * them over to the table, so a look-up shows an edit only after it. The first and last points
 * serve to shape the curve at its ends, and their values are derived from their neighbours.
 * Reading a block drops the points and fills the table alone; writing stores one value, two values
 * or the whole table.
 */
#include "Kelvo/Independent/Core/Kelvo_Graph.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

namespace
{
// An element's size in a file: float 4, vector 12, colour 16 bytes.
template <class T> constexpr u32 kuElementBytes = sizeof(f32);
template <> constexpr u32 kuElementBytes<Kelvo_Vector_3> = 12;
template <> constexpr u32 kuElementBytes<Kelvo_RGBA> = 16;

template <class T> T Lerp(const T& a, const T& b, f32 f) { return a * (1.0f - f) + b * f; }
template <> Kelvo_RGBA Lerp(const Kelvo_RGBA& a, const Kelvo_RGBA& b, f32 f)
{
	const f32 g = 1.0f - f;
	return Kelvo_RGBA(a.m_fR * g + b.m_fR * f, a.m_fG * g + b.m_fG * f, a.m_fB * g + b.m_fB * f, a.m_fA * g + b.m_fA * f);
}

template <class T> void ReadElement(Kelvo_Chunk_Stream& rxStream, T& rxValue) { rxStream >> rxValue; }
// Four floats in a row, the 16 bytes that kuElementBytes counts for a colour.
template <> void ReadElement(Kelvo_Chunk_Stream& rxStream, Kelvo_RGBA& rxValue)
{
	rxStream >> rxValue.m_fR >> rxValue.m_fG >> rxValue.m_fB >> rxValue.m_fA;
}
} // namespace

template <class T> Kelvo_Graph_Source_Data<T>::~Kelvo_Graph_Source_Data()
{
	if (!m_pxSpline_Points)
		return;
	// DeleteRecursive frees the points after the head, so the head is deleted separately.
	m_pxSpline_Points->DeleteRecursive();
	delete m_pxSpline_Points;
}

// Keeps the chain sorted by time. A point whose time is already present goes after the existing
// ones, because both tests look for a strictly later time.
template <class T> void Kelvo_Graph_Source_Data<T>::InsertPoint(const T& rxValue, f32 fTime)
{
	Kelvo_Graph_Point<T>* pxNew = new Kelvo_Graph_Point<T>(rxValue, fTime);
	if (!m_pxSpline_Points || m_pxSpline_Points->m_fTime > fTime)
	{
		pxNew->m_pxNext = m_pxSpline_Points;
		if (m_pxSpline_Points)
			m_pxSpline_Points->m_pxPrev = pxNew;
		m_pxSpline_Points = pxNew;
		return;
	}
	Kelvo_Graph_Point<T>* pxAfter = m_pxSpline_Points;
	while (pxAfter->m_pxNext && !(pxAfter->m_pxNext->m_fTime > fTime))
		pxAfter = pxAfter->m_pxNext;
	pxNew->m_pxPrev = pxAfter;
	pxNew->m_pxNext = pxAfter->m_pxNext;
	if (pxAfter->m_pxNext)
		pxAfter->m_pxNext->m_pxPrev = pxNew;
	pxAfter->m_pxNext = pxNew;
}

// Overwrites the values of the two end points, whatever they were, and keeps their times. Inner
// values 2 and 5 give ends of -1 and 8. The first point is set before the last is derived, so with
// just three points the last works out to the value it had.
template <class T> void Kelvo_Graph_Source_Data<T>::ExtrapolateEndPoints()
{
	if (GetNumberOfPoints() < 3)
		return;
	Kelvo_Graph_Point<T>* pxFirst = m_pxSpline_Points;
	pxFirst->m_xValue = pxFirst->m_pxNext->m_xValue * 2.0f - pxFirst->m_pxNext->m_pxNext->m_xValue;
	Kelvo_Graph_Point<T>* pxLast = pxFirst;
	while (pxLast->m_pxNext)
		pxLast = pxLast->m_pxNext;
	pxLast->m_xValue = pxLast->m_pxPrev->m_xValue * 2.0f - pxLast->m_pxPrev->m_pxPrev->m_xValue;
}

template <class T> void Kelvo_Graph_Source_Data<T>::ClampInnerPoints()
{
	if (GetNumberOfPoints() < 4)
		return;
	// Starts at the second point and stops before the last. The clamped values replace the stored
	// ones, so widening the limits later does not bring the old values back.
	for (Kelvo_Graph_Point<T>* px = m_pxSpline_Points->m_pxNext; px->m_pxNext; px = px->m_pxNext)
		px->m_xValue = Clamp(px->m_xValue);
}

// The maximum is applied last and wins if the limits cross: a minimum of 5 with a maximum of 3
// gives 3.
template <class T> T Kelvo_Graph_Source_Data<T>::Clamp(T xValue) const
{
	if (m_uFlags & kuUseClampMin)
		Kelvo_Graph<T>::ClampToMinimum(xValue, m_fClampMin);
	if (m_uFlags & kuUseClampMax)
		Kelvo_Graph<T>::ClampToMaximum(xValue, m_fClampMax);
	return xValue;
}

template <class T> T Kelvo_Graph_Source_Data<T>::Evaluate(f32 fTime) const
{
	const Kelvo_Graph_Point<T>* p1 = m_pxSpline_Points;
	if (!p1)
		return Kelvo_Graph<T>::GetZeroElement();
	// Stops at the first segment whose end is not earlier than fTime. At the second point's own
	// time that is still the first segment, with u = 1, which gives the second point's value.
	while (p1->m_pxNext && p1->m_pxNext->m_fTime < fTime)
		p1 = p1->m_pxNext;
	const Kelvo_Graph_Point<T>* p2 = p1->m_pxNext;
	// Past the last point its value is held.
	if (!p2)
		return p1->m_xValue;
	const f32 u = (fTime - p1->m_fTime) / (p2->m_fTime - p1->m_fTime);
	// A segment without a neighbour on both sides is a straight line, not clamped; a time before
	// the first point makes u negative and continues that line.
	if (!p1->m_pxPrev || !p2->m_pxNext)
		return p1->m_xValue * (1.0f - u) + p2->m_xValue * u;
	const T& P0 = p1->m_pxPrev->m_xValue;
	const T& P1 = p1->m_xValue;
	const T& P2 = p2->m_xValue;
	const T& P3 = p2->m_pxNext->m_xValue;
	// A uniform Catmull-Rom segment: u = 0 gives P1 and u = 1 gives P2. It can overshoot its
	// points, hence the clamp afterwards: values 0, 1, 1, 0 give 1.125 at u = 0.5.
	const T xValue = P1 + ((P2 - P0) * u + (P0 * 2.0f - P1 * 5.0f + P2 * 4.0f - P3) * (u * u) +
						   (P1 * 3.0f - P2 * 3.0f + P3 - P0) * (u * u * u)) *
							  0.5f;
	return Clamp(xValue);
}

template <class T> u32 Kelvo_Graph_Source_Data<T>::GetNumberOfPoints() const
{
	u32 uCount = 0;
	for (const Kelvo_Graph_Point<T>* px = m_pxSpline_Points; px; px = px->m_pxNext)
		++uCount;
	return uCount;
}

template <class T>
Kelvo_Graph<T>::Kelvo_Graph(u32 uSamples, const T& xA, const T& xB, f32 fTimeA, f32 fTimeB)
	: m_pxGraphSourceData(new Kelvo_Graph_Source_Data<T>), m_fDomainMin(fTimeA), m_fDomainMax(fTimeB)
{
	// For values 2 and 5 at times 0 and 1 the points are -1, 2, 5, 8 at times -1, 0, 1, 2, which
	// makes the curve a straight line over the domain.
	m_pxGraphSourceData->InsertPoint(xA * 2.0f - xB, fTimeA * 2.0f - fTimeB);
	m_pxGraphSourceData->InsertPoint(xA, fTimeA);
	m_pxGraphSourceData->InsertPoint(xB, fTimeB);
	m_pxGraphSourceData->InsertPoint(xB * 2.0f - xA, fTimeB * 2.0f - fTimeA);
	m_pxGraphSourceData->ExtrapolateEndPoints();
	// Resample works from the sample count, so the table has to be sized before it.
	AllocateSamples(uSamples);
	Resample();
}

template <class T> Kelvo_Graph<T>::~Kelvo_Graph()
{
	delete[] m_pxDiscreteSamples;
	delete m_pxGraphSourceData;
}

template <class T> void Kelvo_Graph<T>::AllocateSamples(u32 uSamples)
{
	delete[] m_pxDiscreteSamples;
	m_pxDiscreteSamples = uSamples ? new T[uSamples]() : nullptr;
	m_uNumberOfDiscreteSamples = uSamples;
}

template <class T> void Kelvo_Graph<T>::SetClampingValues(bool bUseMin, bool bUseMax, f32 fMin, f32 fMax)
{
	if (!m_pxGraphSourceData)
		return;
	Kelvo_Graph_Source_Data<T>& rxSource = *m_pxGraphSourceData;
	rxSource.m_uFlags = (bUseMin ? rxSource.kuUseClampMin : 0u) | (bUseMax ? rxSource.kuUseClampMax : 0u);
	rxSource.m_fClampMin = fMin;
	rxSource.m_fClampMax = fMax;
	// The end points are derived from the inner ones, so clamping comes first and sampling last.
	rxSource.ClampInnerPoints();
	rxSource.ExtrapolateEndPoints();
	Resample();
}

template <class T> void Kelvo_Graph<T>::InsertPoint(const T& xValue, f32 fTime)
{
	if (!m_pxGraphSourceData)
		return;
	m_pxGraphSourceData->InsertPoint(xValue, fTime);
	m_pxGraphSourceData->ExtrapolateEndPoints();
}

template <class T> void Kelvo_Graph<T>::Resample()
{
	const u32 S = m_uNumberOfDiscreteSamples;
	if (S == 0)
		return;
	// A separate table is filled because without source data GetCurveValue reads the old samples,
	// which must live until the loop is done.
	T* pxSamples = new T[S];
	for (u32 i = 0; i < S; ++i)
	{
		// Five samples over 0 to 10 fall at 0, 2.5, 5, 7.5 and 10. A single sample is taken at 0,
		// which avoids dividing by S - 1 = 0.
		const f32 fShare = S == 1 ? 0.0f : f32(i) / f32(S - 1);
		const f32 t = S == 1 ? 0.0f : m_fDomainMin * (1.0f - fShare) + m_fDomainMax * fShare;
		pxSamples[i] = GetCurveValue(t);
	}
	delete[] m_pxDiscreteSamples;
	m_pxDiscreteSamples = pxSamples;
}

template <class T> T Kelvo_Graph<T>::GetValue(f32 x) const
{
	const u32 S = m_uNumberOfDiscreteSamples;
	if (S == 0)
		return GetZeroElement();
	// With five samples over 0 to 10, x = 3 gives p = 1.2: sample 1 weighted 0.8 and sample 2
	// weighted 0.2.
	const f32 p = f32(S - 1) * (x - m_fDomainMin) / (m_fDomainMax - m_fDomainMin);
	// The index is p truncated toward zero: within one sample step below the domain it is 0 and the
	// fraction negative, so the value continues the line of the first two samples. Compared before
	// the conversion, so that a position past either end (or a NaN from an empty domain) never
	// reaches an integer conversion it does not fit.
	if (!(p > -1.0f) || S == 1)
		return m_pxDiscreteSamples[0];
	// Beyond this test k is at most S - 2, so reading sample k + 1 stays inside the table.
	if (p >= f32(S - 1))
		return m_pxDiscreteSamples[S - 1];
	const s32 k = s32(p);
	const f32 f = p - f32(k);
	return Lerp(m_pxDiscreteSamples[k], m_pxDiscreteSamples[k + 1], f);
}

template <class T> T Kelvo_Graph<T>::GetCurveValue(f32 t) const
{
	return m_pxGraphSourceData ? m_pxGraphSourceData->Evaluate(t) : GetValue(t);
}

template <class T> bool Kelvo_Graph<T>::ProcessFromFileHandle(int iFileHandle)
{
	Kelvo_Chunk_File_Stream xStream(iFileHandle);
	return ProcessFromChunkStream(xStream);
}

template <class T> bool Kelvo_Graph<T>::ProcessFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	// The old contents go before anything is read, so a rejected block leaves no stale curve
	// behind.
	delete m_pxGraphSourceData;
	m_pxGraphSourceData = nullptr;
	AllocateSamples(0);
	constexpr u32 kuPointBytes = kuElementBytes<T> + 4;
	u32 uLead = 0;
	rxStream >> uLead;
	u64 uSkip = 0;
	if (uLead >= kuBlockVersionSkipWord)
		uSkip = 4;
	else
	{
		u32 uPoints = uLead;
		if (uLead >= kuBlockVersionPoints)
			rxStream >> uPoints;
		// Computed in 64 bits so that a huge count cannot wrap past the check below. Four float
		// points after 10001 give 4 * 8 + 12 = 44 bytes.
		uSkip = u64(uPoints) * kuPointBytes + (uLead == kuBlockVersionExtraBytes ? 12 : 0);
	}
	if (rxStream.HasReadFailed() || uSkip > rxStream.GetBytesLeft() || rxStream.Skip(u32(uSkip)) != uSkip)
	{
		rxStream.MarkReadFailed();
		return false;
	}
	u32 uSamples = 0;
	rxStream >> uSamples;
	// Checked before allocating, so a damaged count cannot ask for more samples than the stream
	// could fill.
	if (rxStream.HasReadFailed() || u64(uSamples) * kuElementBytes<T> > rxStream.GetBytesLeft())
	{
		rxStream.MarkReadFailed();
		return false;
	}
	AllocateSamples(uSamples);
	for (u32 i = 0; i < uSamples; ++i)
		ReadElement(rxStream, m_pxDiscreteSamples[i]);
	return !rxStream.HasReadFailed();
}

template <class T> Kelvo_Graph<T>* Kelvo_Graph<T>::CreateFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	Kelvo_Graph* pxGraph = new Kelvo_Graph;
	if (pxGraph->ProcessFromChunkStream(rxStream))
		return pxGraph;
	delete pxGraph;
	return nullptr;
}

// A graph with no points and no samples counts as constant, so it is written as a single zero
// element.
template <class T> bool Kelvo_Graph<T>::IsConstant() const
{
	const T xStart = GetCurveValue(m_fDomainMin);
	if (m_pxGraphSourceData)
	{
		for (const Kelvo_Graph_Point<T>* px = m_pxGraphSourceData->m_pxSpline_Points; px; px = px->m_pxNext)
			if (!(px->m_xValue == xStart))
				return false;
		return true;
	}
	for (u32 i = 0; i < m_uNumberOfDiscreteSamples; ++i)
		if (!(m_pxDiscreteSamples[i] == xStart))
			return false;
	return true;
}

template <class T> void Kelvo_Graph<T>::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The 1 is the word that readers skip from 10002 on. The domain is not stored.
	rxStream << kuBlockVersionWritten << u32(1);
	// With four points and derived ends the curve is straight between the two inner points, so two
	// values describe it when the domain spans them.
	if (IsConstant())
		rxStream << u32(1) << GetCurveValue(m_fDomainMin);
	else if (m_pxGraphSourceData && m_pxGraphSourceData->GetNumberOfPoints() == 4)
		rxStream << u32(2) << GetCurveValue(m_fDomainMin) << GetCurveValue(m_fDomainMax);
	else
	{
		rxStream << m_uNumberOfDiscreteSamples;
		for (u32 i = 0; i < m_uNumberOfDiscreteSamples; ++i)
			rxStream << m_pxDiscreteSamples[i];
	}
}

// The template bodies are in this file, so another element type needs its own instantiations here.
template class Kelvo_Graph_Source_Data<f32>;
template class Kelvo_Graph<f32>;
template class Kelvo_Graph_Source_Data<Kelvo_Vector_3>;
template class Kelvo_Graph<Kelvo_Vector_3>;
// A colour curve is read and sampled only.
template Kelvo_Graph_Source_Data<Kelvo_RGBA>::~Kelvo_Graph_Source_Data();
template Kelvo_Graph<Kelvo_RGBA>::~Kelvo_Graph();
template bool Kelvo_Graph<Kelvo_RGBA>::ProcessFromFileHandle(int);
template bool Kelvo_Graph<Kelvo_RGBA>::ProcessFromChunkStream(Kelvo_Chunk_Stream&);
template Kelvo_RGBA Kelvo_Graph<Kelvo_RGBA>::GetValue(f32) const;
