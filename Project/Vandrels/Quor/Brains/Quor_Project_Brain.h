#pragma once
// The game brain of an actor. Here what the actors and the in-game render reach: the top of its
// behaviour stack, its current target, the code animation flags the actor's client update carries
// (bit 0x2 on activation, 0x200 a blocked hit, 0x400 while blocking; cleared after each update), its
// own flags (whether it may move), its chance in percent to block a ranged shot that faces it (0 until
// the AI reads it from the blueprint), and the operations the actor calls through its life. They do
// nothing, and the brain's record has no bytes, until the AI; tests derive from it to record them.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Quor/Brains/Quor_Brain.h"

class Kelvo_Blueprint;
class Kelvo_Chunk_Stream;
class Quor_Behaviour;

class Quor_Project_Brain : public Quor_Brain
{
public:
	static constexpr u32 kuCanMove = 0x80000000u; // m_uProjectBrainFlags
	// Code animation flags.
	static constexpr u32 kuCodeAnimActivated = 0x2;
	static constexpr u32 kuCodeAnimBlockedHit = 0x200;
	static constexpr u32 kuCodeAnimBlocking = 0x400;

	static void RenderDebugInfo() {}

	virtual void Shutdown() {}
	virtual void PostLoadInitialise() {}
	virtual void InitialiseFromBlueprint(const Kelvo_Blueprint&) {}
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream&) {}
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream&) const {}
	// Follow a mob leader (999: the default one).
	virtual void InitialiseMobMember(u32) {}
	// Asks the top behaviour to start again, after a teleport.
	virtual void ResetBehaviourState() const {}
	// A melee hit landed: the running melee behaviour goes on to its next blow.
	virtual void DoMeleeCombo() {}
	// A touch (a blow given or taken) for the brain's knowledge.
	virtual void CreateTouchKnowledge(u32, u32, f32, const Kelvo_Vector_3&, const Kelvo_Vector_3&, u32) {}
	void AddCodeAnimFlag(u32 uFlag) { m_uCodeAnimFlags |= uFlag; }
	void ClearCodeAnimFlag(u32 uFlag) { m_uCodeAnimFlags &= ~uFlag; }
	bool CanMove() const { return (m_uProjectBrainFlags & kuCanMove) != 0; }

	Quor_Behaviour* m_pxFirstBehaviour = nullptr;
	u32 m_uCurrentTargetGuid = 999;
	u32 m_uCodeAnimFlags = 0;
	u32 m_uProjectBrainFlags = 0;
	u32 m_uStartGamesceneNode = 999; // the gamescene node the character starts at; 999 none
	u32 m_uCurrentGuardZone = 999; // the guard zone the character guards; 999 none
	f32 m_fRangedBlockChance = 0.0f;
};
