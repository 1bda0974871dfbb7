#pragma once
// The client update (message 90) of the game's actors: the physical objects' 72 bytes, then the
// actor's state. Of m_uActorFlags only the eight flag bits below are written; the 24 low bits are
// written as 0 and never read.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"

struct Vand_Message_Actor_ClientUpdate : Vand_Message_PhysicalObject_ClientUpdate
{
	// m_uActorFlags, from the top bit.
	static constexpr u32 kuUseRequested = 0x80000000u;
	static constexpr u32 kuPunchRequested = 0x40000000u;
	static constexpr u32 kuCanDie = 0x20000000u;
	static constexpr u32 kuRangedFireRequested = 0x10000000u;
	static constexpr u32 kuIsInMob = 0x08000000u;
	static constexpr u32 kuIsDazed = 0x04000000u;
	static constexpr u32 kuIsActive = 0x02000000u;
	static constexpr u32 kuIsMobable = 0x01000000u;
	static constexpr u32 kuSpareBits_ActorFlags = 0x00FFFFFFu;

	// A gamescene animation sequence as the actor plays it: where and facing which way it starts, the
	// template sequence (0xFFFFFFFF stops) and its start time on the sequence clock.
	struct AnimSequenceData
	{
		Kelvo_BE_Vector_3 m_xStartPosition;
		Kelvo_BE<f32> m_fStartOrientY;
		Kelvo_BE<u32> m_uAnimTemplateSequenceID;
		Kelvo_BE<f32> m_fStartTimer;
	};

	Kelvo_BE<u32> m_uActorFlags;
	Kelvo_BE<u32> m_uActorBlueprintHashID;
	Kelvo_BE<u32> m_uCodeAnimFlags;
	Kelvo_BE<s32> m_iCurrentDialogueNameIndex;
	Kelvo_BE<f32> m_fInitialHealth;
	Kelvo_BE<u32> m_uSkinID;
	AnimSequenceData m_xAnimSequenceData;
	Kelvo_BE<u32> m_eAllegiance;	 // VAND_ALLEGIANCE
	Kelvo_BE<u32> m_eCharacterType; // VAND_CHARACTER_TYPE
	Kelvo_BE<u32> m_eBBType;		 // VAND_BB_TYPE
	Kelvo_BE<u32> m_uUseGuid;		 // 999: none
	Kelvo_BE<f32> m_fStunTimer;
};
static_assert(sizeof(Vand_Message_Actor_ClientUpdate::AnimSequenceData) == 24);
static_assert(sizeof(Vand_Message_Actor_ClientUpdate) == 140);
