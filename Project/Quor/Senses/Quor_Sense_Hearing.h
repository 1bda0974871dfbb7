#pragma once
// The framework's ears: every update forgets all it heard and hears again each sound of the AI
// system's sound registry that ShouldCullSound lets through, newest first. A sound carries its range
// times the sensitivity times the modifier; a sensitivity or modifier of 0 makes the sense deaf.
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_List.h"
#include "Project/Quor/Senses/Quor_Sense.h"

class Quor_Sense_Hearing : public Quor_Sense
{
public:
	explicit Quor_Sense_Hearing(Quor_Knowledge_System_Standard* pxKnowledgeSystem) : Quor_Sense(pxKnowledgeSystem) {}
	// Every record back to the pool.
	~Quor_Sense_Hearing() override;

	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	// The time slice plays no part: hearing keeps nothing from one update to the next.
	void Update(float fTimeslice) override;
	// True when the sound's position lies beyond its reach from the sense.
	virtual bool ShouldCullSound(const Quor_Sound_Registry::SoundEntry* pxEntry) const;

	bool IsDeaf() const { return m_fSensitivity * m_fModifier == 0.0f; }

	f32 m_fSensitivity = 0.0f;
	f32 m_fModifier = 1.0f;
	Quor_Knowledge_List m_xSoundList;

protected:
	// A sense-1 record of the source at the position, direction from the sense (not normalised), at
	// the head of the list; false when the pool has none.
	bool AddSoundKnowledge(u32 uSourceGuid, u32 uClassification, const Kelvo_Vector_3& xPosition, u32 uType);
};
