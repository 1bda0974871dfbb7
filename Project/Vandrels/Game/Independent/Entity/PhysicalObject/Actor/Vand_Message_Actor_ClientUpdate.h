#pragma once
// The client update (message 90) of the game's actors: the physical objects' 72 bytes, then the
// actor's state. Of m_uActorFlags only the eight flag bits below are written; the 24 low bits are
// written as 0 and never read.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Vandrels/Quor/Gamescene/Quor_Gamescene_AnimSequenceData.h"

class Vand_ServerEntity_Actor;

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

	// All 140 bytes from the server actor: the physical object's 72, then the actor's (the spare
	// flag bits 0).
	void FillIn_Actor(const Vand_ServerEntity_Actor* pxActor);

	Kelvo_BE<u32> m_uActorFlags;
	Kelvo_BE<u32> m_uActorBlueprintHashID;
	Kelvo_BE<u32> m_uCodeAnimFlags;
	Kelvo_BE<s32> m_iCurrentDialogueNameIndex;
	Kelvo_BE<f32> m_fInitialHealth;
	Kelvo_BE<u32> m_uSkinID;
	Quor_Gamescene_AnimSequenceData m_xAnimSequenceData;
	Kelvo_BE<u32> m_eAllegiance;	 // VAND_ALLEGIANCE
	Kelvo_BE<u32> m_eCharacterType; // VAND_CHARACTER_TYPE
	Kelvo_BE<u32> m_eBBType;		 // VAND_BB_TYPE
	Kelvo_BE<u32> m_uUseGuid;		 // 999: none
	Kelvo_BE<f32> m_fStunTimer;
};
static_assert(sizeof(Vand_Message_Actor_ClientUpdate) == 140);
