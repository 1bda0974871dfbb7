/*
 * Moves its children along a sampled 3D curve. The current path value selects a point, GetLocalPos
 * adds that point to the element's own position, and SetCurrentPathValue makes the children work
 * out their world positions again. From a record the control points are skipped and the samples
 * after them are kept, since evaluation uses samples alone.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Path.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

namespace
{
constexpr u32 kuCurvePoints = 10000;		// a point count follows
constexpr u32 kuCurvePointsClamped = 10001; // a point count follows, and a clamp block after the points
constexpr u64 kuPointBytes = 16;
constexpr u32 kuClampBytes = 12;
constexpr u64 kuSampleBytes = 12;
} // namespace

void Kelvo_GUIMenu_Element_Path::Render(u32 uStateMask)
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Render(uStateMask);
}

void Kelvo_GUIMenu_Element_Path::Update(f32 fDeltaTime)
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Update(fDeltaTime);
}

// The curve's sampled value: spread evenly over the domain, the first sample below it, the last at
// and past its end, linear between.
Kelvo_Vector_3 Kelvo_GUIMenu_Element_Path::GetPathPoint(f32 fValue) const
{
	if (!m_pxPath || m_pxPath->m_uNumberOfDiscreteSamples == 0)
		return Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	return m_pxPath->GetValue(fValue);
}

Kelvo_Vector_3 Kelvo_GUIMenu_Element_Path::GetLocalPos() const { return m_xLocalPos + GetPathPoint(m_fPosition); }

void Kelvo_GUIMenu_Element_Path::SetCurrentPathValue(f32 fValue)
{
	m_fPosition = fValue;
	// The children's stored world positions would otherwise still reflect the old point.
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->CalculateWorldPos();
}

void Kelvo_GUIMenu_Element_Path::NewCurve(u32 uSamples)
{
	delete m_pxPath;
	m_pxPath = new Kelvo_Graph<Kelvo_Vector_3>();
	m_pxPath->m_fDomainMin = 0.0f;
	m_pxPath->m_fDomainMax = 1.0f;
	// A curve with no samples is a valid state: GetPathPoint answers the zero vector for it.
	if (uSamples == 0)
		return;
	m_pxPath->m_pxDiscreteSamples = new Kelvo_Vector_3[uSamples];
	m_pxPath->m_uNumberOfDiscreteSamples = uSamples;
}

bool Kelvo_GUIMenu_Element_Path::SkipCurveWords(Kelvo_Chunk_Stream& rxStream)
{
	u32 uWord = 0;
	rxStream >> uWord;
	if (uWord >= Kelvo_Graph<Kelvo_Vector_3>::kuBlockVersionSkipWord)
	{
		rxStream.Skip(4);
		return !rxStream.HasReadFailed();
	}
	// A small first word is itself the point count: 5 skips 5 * 16 = 80 bytes. With 10001 the
	// count follows, and 5 points skip 80 + 12 = 92.
	u32 uPoints = uWord;
	if (uWord >= kuCurvePoints)
		rxStream >> uPoints;
	// The product needs 64 bits: 0x10000000 points times 16 would wrap to 0 in 32 bits and pass
	// the length check.
	const u64 uBytes = u64(uPoints) * kuPointBytes + (uWord == kuCurvePointsClamped ? kuClampBytes : 0);
	if (rxStream.HasReadFailed() || uBytes > rxStream.GetBytesLeft())
		return false;
	rxStream.Skip(u32(uBytes));
	return !rxStream.HasReadFailed();
}

bool Kelvo_GUIMenu_Element_Path::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													  u32 uVersion)
{
	if (!Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	// The old curve goes first, so a read that fails below leaves an empty curve rather than the
	// previous one.
	NewCurve(0);
	if (!SkipCurveWords(rxStream))
	{
		LogRecordFault(rxStream, "path's curve points past the chunk");
		return false;
	}
	u32 uSamples = 0;
	rxStream >> uSamples;
	// The curve is evaluated from its samples: a path needs at least one.
	if (rxStream.HasReadFailed() || uSamples == 0 || u64(uSamples) * kuSampleBytes > rxStream.GetBytesLeft())
	{
		LogRecordFault(rxStream, "path without samples or with samples past the chunk");
		return false;
	}
	// The count has been checked against the bytes left, which bounds this allocation and covers
	// the reads in the loop.
	NewCurve(uSamples);
	for (u32 i = 0; i < uSamples; ++i)
	{
		Kelvo_Vector_3& rxSample = m_pxPath->m_pxDiscreteSamples[i];
		rxStream >> rxSample.x >> rxSample.y >> rxSample.z;
	}
	return ReadAllChildObjects(rxStream, this);
}

void Kelvo_GUIMenu_Element_Path::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Element_Base::Copy(pxSource);
	const auto* pxPath = dynamic_cast<const Kelvo_GUIMenu_Element_Path*>(pxSource);
	if (!pxPath)
		return;
	if (pxPath->m_pxPath)
	{
		const Kelvo_Graph<Kelvo_Vector_3>& rxSource = *pxPath->m_pxPath;
		// The samples are copied into a new curve because NewCurve deletes the one an element
		// holds; a shared curve would leave the other element with a dangling pointer.
		NewCurve(rxSource.m_uNumberOfDiscreteSamples);
		for (u32 i = 0; i < rxSource.m_uNumberOfDiscreteSamples; ++i)
			m_pxPath->m_pxDiscreteSamples[i] = rxSource.m_pxDiscreteSamples[i];
		m_pxPath->m_fDomainMin = rxSource.m_fDomainMin;
		m_pxPath->m_fDomainMax = rxSource.m_fDomainMax;
	}
	m_fPosition = pxPath->m_fPosition;
}
