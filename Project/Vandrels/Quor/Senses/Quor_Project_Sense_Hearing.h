#pragma once
// The ears of a non-player character: at each knowledge update it hears again, from the AI's sound
// registry, the sounds of actors its character is hostile towards, inside its guard zone, near the
// waypoints and within the sound's range times the sensitivity. A friendly actor, or anything that is
// not an actor, is never heard. Message 32809 adds a record of every player and partner character,
// which lasts until the next update.
//
// Its record: a version word, 0, then the framework's (version 0 and the modifier).
#include "Project/Quor/Senses/Quor_Sense_Hearing.h"

class Quor_Project_Knowledge_System;
class Vand_ServerEntity_Actor;

class Quor_Project_Sense_Hearing : public Quor_Sense_Hearing
{
public:
	static constexpr u32 kuParamHearingSensitivity = 0x14F377B3u;

	explicit Quor_Project_Sense_Hearing(Quor_Project_Knowledge_System* pxKnowledgeSystem);

	// The sensitivity from the blueprint's hearing parameter, when it has one.
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Tested in order: not an actor, not hostile, outside the guard zone, too far outside the
	// waypoints, then the framework's range.
	bool ShouldCullSound(const Quor_Sound_Registry::SoundEntry* pxEntry) const override;

	// Always a new record of the actor at the head of the list. Nothing for null.
	void AddKnowledge(const Vand_ServerEntity_Actor* pxActor);
	// The record nearest the character; null without a character or records.
	Quor_Knowledge* GetClosestThreatKnowledge();
	Quor_Knowledge* GetThreatKnowledgeOnGuid(u32 uGuid);
	Quor_Knowledge* GetThreatKnowledgeWithID(u32 uKnowledgeID);
	// Forgets every record of the GUID.
	void DestroyKnowledgeByGuid(u32 uGuid);

	Quor_Project_Knowledge_System* m_pxKnowledgeSystem; // not owned
};
