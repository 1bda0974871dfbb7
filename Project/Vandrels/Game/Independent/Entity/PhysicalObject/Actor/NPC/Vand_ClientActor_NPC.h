#pragma once
// The client half of a non-player character, made from its server twin's first client update. It
// gives every NPC its standard move set (the punch, stun, server-ordered animation, mob attack and mob
// build from idle, the hit reactions with their knockdown chain, the death volume, the dash attack),
// keeps the weapon, ranged weapon or tool it carries as a model linked to its hand, picks the
// animation-table entries that fit the carried item, plays what the server brain's code animation
// flags ask for, and hands the flinch sound to its flinch moves. Its NPC client update brings the
// flinch sound, the carried items, the knockdown time, the mob requests and a one-shot animation.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_NPC : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 4;

	static constexpr u16 CLASSIFICATION = 0x8003;

	// The kind of a carried item, told by its name hash (which is also the skin of its model).
	enum WeaponType
	{
		WT_CLUB = 0,
		WT_GUN = 1,
		WT_PITCHFORK = 2,
		WT_ROCK = 3,
		WT_HAMMER = 4,
		WT_SAW = 5,
		WT_UNKNOWN = 6,
	};
	// Which item slot's animation: 0, 3, 6, 8 the hand weapon; 1, 4, 7, 9 the ranged weapon; 2, 5, 10
	// the tool.
	enum MobAnimType
	{
		MAT_WEAPON_TAKE_OUT = 0,
		MAT_RANGED_TAKE_OUT = 1,
		MAT_TOOL_TAKE_OUT = 2,
		MAT_WEAPON_PUT_AWAY = 3,
		MAT_RANGED_PUT_AWAY = 4,
		MAT_TOOL_PUT_AWAY = 5,
		MAT_WEAPON_FIDGET = 6,
		MAT_RANGED_FIDGET = 7,
		MAT_WEAPON_ATTACK = 8,
		MAT_RANGED_ATTACK = 9,
		MAT_TOOL_BUILD = 10,
	};

	// m_uNPCFlags, from the top bit; the 28 low bits are spare.
	static constexpr u32 kuMobAttackRequested = 0x80000000u;
	static constexpr u32 kuMobBuildRequested = 0x40000000u;
	static constexpr u32 kuMobWaitRequested = 0x20000000u;
	static constexpr u32 kuMobRangedAttackRequested = 0x10000000u;

	// The carried model hangs on the actor's hand marker under this link id.
	static constexpr u32 kuItemMarker = 0x48EA81D6;
	static constexpr int kiItemLinkID = 50046;
	// A fidget needs this much local scaled time since the last one.
	static constexpr f32 kfIdleFidgetInterval = 3.0f;

	explicit Vand_ClientActor_NPC(u32 uGuid);
	~Vand_ClientActor_NPC() override;

	// The client-creation row of its classification: the twin for the character type of the first
	// client update, set up from it; nothing from an update shorter than the NPC's (logged, the next
	// whole update makes the twin). The playable characters' types (1 to 4) make the companions' own
	// client actors, every other type an NPC.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	// The client-creation row of an NPC class of its own: the twin pfnMake makes for the GUID, set up
	// from the first client update; nothing from an update shorter than the NPC's.
	static Kelvo_Entity_Client* CreateTwin(const Kelvo_Message* pxMsg, Vand_ClientActor_NPC* (*pfnMake)(u32 uGuid));

	// The live NPC with the GUID, or null.
	static Vand_ClientActor_NPC* FindNPC(u32 uGuid);

	// A whole NPC client update gives its NPC fields first; then the actor base takes every message.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The actor's frame, then a use the server granted, then the carried item.
	void Update() override;
	// The code flags' animations: the base's while empty-handed, the carried item's attacks, the
	// item-free entries and the idle fidget while carrying one.
	void UpdateCodeAnimFlagEvents() override;

	WeaponType GetWeaponType(u32 uItemHash) const;
	// The animation-table entry for the slot's item (the fidgets and the hand weapon's attack pick an
	// alternative on chance); 0 above MAT_TOOL_BUILD.
	u32 GetAnimIDForWeapon(u32 eMobAnimType) const;
	// The skin of the slot's item when it is of a kind that has a model, else 0; 0 above MAT_TOOL_BUILD.
	u32 GetSkinIDForWeapon(u32 eMobAnimType) const;

	// The skin of the carried model, or 0 when empty-handed.
	u32 GetCarriedItem() const;
	bool IsMobRequested(u32 uFlag) const { return (m_uNPCFlags & uFlag) != 0; }

	Kelvo_Animation* m_pxWeaponAnimation = nullptr; // owned; the carried item's model
	u32 m_uWeapon = 0;								// hand weapon name hash, 0: none
	u32 m_uRangedWeapon = 0;						// ranged weapon name hash, 0: none
	u32 m_uTool = 0;								// tool name hash, 0: none
	f32 m_fSecondsSpentInKnockdown = 10.0f;
	f32 m_fIdleTimer = 0.0f; // local scaled time of the last idle fidget
	u32 m_uAnimToPlay = 0;	 // one-shot animation from the server, 0: none
	u32 m_uNPCFlags = 0;

	static Kelvo_Hashed_List<Vand_ClientActor_NPC> s_xList;
	static f32 s_fAlternateAnimChance;

private:
	// The moves every NPC has, with the ones that may start from idle and the knockdown chain.
	void SetupDefaultMoves();
	// A granted use: its start animation, once; whether there was one to take this frame.
	bool UpdateUseRequest();
	// The carried item made to fit the mob requests, or the NPC's own weapon outside the mob.
	void UpdateCarriedItem();
	bool CarriedItemMustChangeInMob() const;
	// The current move aborted, the slot's put-away entry played, the model unlinked and deleted.
	void PutItemAway(u32 eMobAnimType);
	// The slot's model made and linked at the hand, its take-out entry played; nothing when the slot's
	// item has no model or the model cannot be made (tried again next frame).
	void TakeItemOut(u32 eMobAnimType);
	// The item the code flags act with, as the carried-item rules choose it.
	u32 GetCodeFlagItem() const;
	// An entry the code flags and items play: primary, not forced, tweened over 0.2 s.
	void PlayEntry(u32 uEntry, u32 uFlags);
	bool IsMoveRunning() const;
};
