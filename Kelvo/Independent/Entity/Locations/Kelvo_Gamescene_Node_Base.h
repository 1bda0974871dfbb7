#pragma once
// The scripted-movement data that gamescene nodes and gamescene splines carry beside their node data:
// flags, the AI's A* index, the chance of the special action, exit waits, the animation sequence and
// the range to an actor. The AI interprets them; this class keeps, reads and writes them.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;

class Kelvo_Gamescene_Node_Base
{
public:
	// m_uGamesceneBaseFlags, from the most significant bit.
	static constexpr u32 kuFlagCanCrouch = 0x80000000u;
	static constexpr u32 kuFlagCanStand = 0x40000000u;
	static constexpr u32 kuFlagCompleteBehaviourOnDeparture = 0x20000000u;
	static constexpr u32 kuFlagDisableActorCollisions = 0x10000000u;
	static constexpr u32 kuFlagDontTestDynamicsPosition = 0x08000000u;
	static constexpr u32 kuFlagFollowGround = 0x04000000u;
	static constexpr u32 kuFlagIgnoreCombat = 0x02000000u;
	static constexpr u32 kuFlagToolsCancelledFollowGround = 0x01000000u;
	static constexpr u32 kuNewFlags = kuFlagCanCrouch | kuFlagCanStand | kuFlagFollowGround;

	Kelvo_Gamescene_Node_Base() = default;
	virtual ~Kelvo_Gamescene_Node_Base() = default;
	// Versions 0 to 2; another version reads nothing more.
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// Version 2.
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;

	u32 m_uGamesceneBaseFlags = kuNewFlags;
	s32 m_iAStarIndex = -1;
	f32 m_fSpecialActionChance = 1.0f;
	f32 m_fMinExitWaitTime = 0.0f;
	f32 m_fMaxExitWaitTime = 0.0f;
	u32 m_uAnimationSequenceID = 0xFFFFFFFFu;
	u32 m_uExitConditions = 0;
	u32 m_uSpecialAction = 0;
	f32 m_fRangeFromActor = 0.0f;
	u32 m_uRangeActorGuid = 999;

protected:
	static constexpr s32 kiVersion = 2;
};
