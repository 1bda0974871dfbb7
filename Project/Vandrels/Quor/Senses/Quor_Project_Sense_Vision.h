#pragma once
// The eyes of a non-player character. At each knowledge update of its brain it forgets what it has not
// seen for s_fVisionDuration, then looks at every active, undazed server actor its character is hostile
// towards, in registry order, and records (or refreshes) those within range, inside the 90° field of
// view, inside the character's guard zone, in line of sight from its eye and near the waypoints. The
// first sight of a living player character starts the character's sighted line once per life; a
// player within s_fDialogueTauntRange is taunted once until one is seen at s_fDialogueTauntResetRange
// or beyond. Message 32809 makes it know every player and partner character at once.
//
// Its record: a version word, 0, then the framework's (version 0 and the range modifier).
#include "Project/Quor/Senses/Quor_Sense_Vision.h"

class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;
class Quor_Project_Knowledge_System;
class Vand_ServerEntity_Actor;
class Vand_ServerNode_GuardZone;

class Quor_Project_Sense_Vision : public Quor_Sense_Vision
{
public:
	static constexpr f32 kfDefaultRange = 60.0f;
	static constexpr u32 kuParamVisionRange = 0x2D5E1B05u;
	static constexpr f32 kfMaxEyeHeight = 2.0f;
	static constexpr f32 kfEyeHeightOfBox = 0.9f;
	static constexpr f32 s_fVisionDuration = 2.0f;

	typedef Kelvo_LOS_OutputData* (*LineOfSightFn)(const Kelvo_LOS_InputData* pxInput);

	explicit Quor_Project_Sense_Vision(Quor_Project_Knowledge_System* pxKnowledgeSystem);

	// The range from the blueprint's vision-range parameter, when it has one.
	void InitialiseFromBlueprint(const Kelvo_Blueprint& rxBlueprint) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void Update(float fTimeslice) override;
	bool HandleMessage(const Kelvo_Message* pxMessage) override;

	// Knowing without seeing: the actor's record made or refreshed with the offset from the character
	// (not normalised) as its direction; no test and no dialogue. Nothing for null.
	void AddKnowledge(const Vand_ServerEntity_Actor* pxActor);
	// The record nearest the character; null without a character or records.
	Quor_Knowledge* GetClosestThreatKnowledge();
	// As above, passing over every registered server player.
	Quor_Knowledge* GetClosestNonPlayerThreatKnowledge();
	Quor_Knowledge* GetThreatKnowledgeOnGuid(u32 uGuid);
	Quor_Knowledge* GetThreatKnowledgeWithID(u32 uKnowledgeID);
	// Forgets the first record of the GUID; others of it stay.
	void DestroyKnowledgeByGuid(u32 uGuid);

	// "Dialogue.TauntRange" and "Dialogue.TauntResetRange", removed at the next reset.
	static void AddConsoleCommands();

	static f32 s_fDialogueTauntRange;
	static f32 s_fDialogueTauntResetRange;
	// The world's line-of-sight test; benchmarks and tests count or script the rays through it.
	static LineOfSightFn s_pfnTestLineOfSight;

	Quor_Project_Knowledge_System* m_pxKnowledgeSystem; // not owned

private:
	// Where the character looks from: its position raised by most of its box's height.
	static Kelvo_Vector_3 GetEyePosition(const Vand_ServerEntity_Actor& rxActor);
	const Vand_ServerNode_GuardZone* GetGuardZone() const;
	// Tests a to h for one actor: false when it is not seen; else the offset and distance.
	bool CanSee(const Vand_ServerEntity_Actor& rxActor, const Vand_ServerEntity_Actor& rxTarget,
				const Kelvo_Vector_3& xEye, const Vand_ServerNode_GuardZone* pxZone, Kelvo_Vector_3& rxDirection,
				f32& rfDistance) const;
	// The target's record refreshed or made; null when the pool has none. rbNew tells which.
	Quor_Knowledge* Record(const Vand_ServerEntity_Actor& rxTarget, const Kelvo_Vector_3& xDirection, f32 fDistance,
						   bool& rbNew);
	void PlayFirstSight(const Vand_ServerEntity_Actor& rxActor, const Vand_ServerEntity_Actor& rxTarget) const;
	void PlayTaunt(const Vand_ServerEntity_Actor& rxActor, const Vand_ServerEntity_Actor& rxTarget, f32 fDistance) const;
};
