#pragma once
// The framework's eyes: a range, a field of view of four half-angle tangents (45° each way) and the
// records of what was seen, in four buckets by source GUID. It sees nothing by itself (its update is
// empty); the game's vision does the looking with these culls.
#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"
#include "Project/Quor/Senses/Quor_Sense.h"

class Quor_Sense_Vision : public Quor_Sense
{
public:
	static constexpr u32 kuHashSize = 4;

	explicit Quor_Sense_Vision(Quor_Knowledge_System_Standard* pxKnowledgeSystem);
	// Every record back to the pool.
	~Quor_Sense_Vision() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// True when the distance is beyond the range times its modifier.
	virtual bool ShouldCullOnRange(float fDistance, const Kelvo_Vector_3& xDirection) const;
	// True when the offset, turned into the frame that faces m_xDirection, is outside the frustum.
	virtual bool ShouldCullOnFOV(float fDistance, const Kelvo_Vector_3& xDirection) const;
	// In the sense's own frame (z forward, y down): false behind, or beyond a side, top or bottom
	// plane; the tests are strict, so a point on a plane is inside.
	virtual bool IsPointInFrustum(const Kelvo_Vector_3& xLocal) const;

	f32 m_fRange = 0.0f;
	f32 m_fTanFovX = 1.0f;
	f32 m_fTanFovYUp = 1.0f;
	f32 m_fTanFovYDown = 1.0f;
	f32 m_fRangeModifier = 1.0f;
	Quor_Knowledge_HashedList m_xVisionList;
};
