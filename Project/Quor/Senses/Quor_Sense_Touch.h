#pragma once
// The framework's sense of touch: one record per striker, refreshed by each blow, in four buckets by
// the striker's GUID, forgotten s_fTouchDuration after the last blow. Strikers of GUID 999 (no
// entity) are never merged: each such blow makes its own record.
#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"
#include "Project/Quor/Senses/Quor_Sense.h"

class Quor_Sense_Touch : public Quor_Sense
{
public:
	static constexpr u32 kuHashSize = 4;

	explicit Quor_Sense_Touch(Quor_Knowledge_System_Standard* pxKnowledgeSystem);
	// Every record back to the pool.
	~Quor_Sense_Touch() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void Update(float fTimeslice) override;
	// A blow felt. The amount is not kept; the counter of IDs advances even for a blow that is dropped.
	void NewTouchData(u32 uSourceGuid, u32 uSourceClassification, f32 fAmount, const Kelvo_Vector_3& xPosition,
					  const Kelvo_Vector_3& xDirection, u32 uType);
	// True when the sense feels nothing (sensitivity times modifier is 0); the record is not looked at.
	virtual bool ShouldCullTouch(Quor_Knowledge& rxKnowledge) const;

	// How long a blow is remembered: one value for every touch sense.
	static f32 s_fTouchDuration;

	f32 m_fSensitivity = 0.0f;
	f32 m_fModifier = 1.0f;
	Quor_Knowledge_HashedList m_xTouchList;
};
