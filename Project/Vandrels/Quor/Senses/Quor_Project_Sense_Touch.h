#pragma once
// The touch of a non-player character: the blows it took, one record per striker, which the actor's
// damage handling reports through the brain. Initialising any touch sense from a blueprint makes
// every blow be remembered 5 s instead of 2 s.
//
// Its record: a version word, 0, then the framework's (version 0 and the modifier).
#include "Project/Quor/Senses/Quor_Sense_Touch.h"

class Quor_Project_Knowledge_System;

class Quor_Project_Sense_Touch : public Quor_Sense_Touch
{
public:
	static constexpr f32 kfBlueprintTouchDuration = 5.0f;

	explicit Quor_Project_Sense_Touch(Quor_Project_Knowledge_System* pxKnowledgeSystem);

	// Sets the touch duration of every touch sense; the blueprint is not read.
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// The record nearest the character; null without a character or records.
	Quor_Knowledge* GetClosestThreatKnowledge();
	Quor_Knowledge* GetThreatKnowledgeOnGuid(u32 uGuid);
	// Forgets the first record of the GUID.
	void DestroyKnowledgeByGuid(u32 uGuid);

	Quor_Project_Knowledge_System* m_pxKnowledgeSystem; // not owned
};
