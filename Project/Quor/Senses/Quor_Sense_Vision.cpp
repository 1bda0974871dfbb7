/*
 * Decides whether an offset from the sense is out of range or outside the field of view, the angle
 * test rotating it into the sense's own frame before the virtual frustum test judges it.
 */
#include "Project/Quor/Senses/Quor_Sense_Vision.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

Quor_Sense_Vision::Quor_Sense_Vision(Quor_Knowledge_System_Standard* pxKnowledgeSystem)
	: Quor_Sense(pxKnowledgeSystem), m_xVisionList(kuHashSize)
{
}

Quor_Sense_Vision::~Quor_Sense_Vision() { Quor_RemoveAllKnowledge(m_xVisionList); }

void Quor_Sense_Vision::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	ReadFrameworkRecord(rxStream, m_fRangeModifier);
}

void Quor_Sense_Vision::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	WriteFrameworkRecord(rxStream, m_fRangeModifier);
}

bool Quor_Sense_Vision::ShouldCullOnRange(float fDistance, const Kelvo_Vector_3&) const
{
	return fDistance > m_fRange * m_fRangeModifier;
}

bool Quor_Sense_Vision::ShouldCullOnFOV(float, const Kelvo_Vector_3& xDirection) const
{
	Kelvo_Matrix_3x3 xFrame;
	Kelvo_Maths::OrientationFromDirection(xFrame, m_xDirection);
	return !IsPointInFrustum(xFrame.ApplyTranspose(xDirection));
}

bool Quor_Sense_Vision::IsPointInFrustum(const Kelvo_Vector_3& p) const
{
	// The limits grow with depth, so the offset need not be a unit vector: with a tangent of 1, x
	// = 3 at z = 2 is outside. A zero offset counts as inside.
	if (p.z < 0.0f || __builtin_fabsf(p.x) > p.z * m_fTanFovX)
		return false;
	if (p.y < 0.0f)
		return !(-p.y > p.z * m_fTanFovYUp);
	return !(p.y > p.z * m_fTanFovYDown);
}
