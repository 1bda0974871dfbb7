#pragma once
// The client half of a non-player character, as the moves read it: found by GUID in its list, and how
// long it lies downed when knocked down in a mob; made from its server twin's first client update.
// Its NPC client update brings the flinch sound, the carried items, the knockdown time, the mob
// requests and a one-shot animation. Until the character's moves come it plays
// its table's punch once for each punch its brain asks for (a punch request or the swing's code
// animation flag, each carried by one client update), and no code flag's animation cuts it short.
// The character itself comes with the NPCs.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_NPC : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;

	static constexpr u16 CLASSIFICATION = 0x8003;

	explicit Vand_ClientActor_NPC(u32 uGuid);
	~Vand_ClientActor_NPC() override;

	// The client-creation row of its classification: the twin, showing the skin and animation the
	// update names, as a plain actor's.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// The live NPC with the GUID, or null.
	static Vand_ClientActor_NPC* FindNPC(u32 uGuid);

	// A whole NPC client update gives its NPC fields first; then the actor base takes every message. A
	// client update carrying the swing's code animation flag plays the punch.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The three flinch moves give the sound event of the hash, when all three are in the move set;
	// otherwise nothing changes.
	void SetFlinchSoundEventHashID(u32 uSoundHash);
	// A request (true) plays the punch.
	void RequestPunch(bool bRequest) override;
	// The code flags' animations, except while the punch plays.
	void UpdateCodeAnimFlagEvents() override;

	// The table's punch and the code animation flag of a weapon's swing.
	static constexpr u32 kuEntryPunch = 30;
	static constexpr u32 kuCodeAnimSwing = 0x20;

	f32 m_fSecondsSpentInKnockdown = 10.0f;
	u32 m_uWeapon = 0;		 // hand weapon name hash, 0: none
	u32 m_uRangedWeapon = 0; // ranged weapon name hash, 0: none
	u32 m_uTool = 0;		 // tool name hash, 0: none
	u32 m_uAnimToPlay = 0;	 // one-shot animation from the server, 0: none
	u32 m_uNPCFlags = 0;	 // the four mob requests in the top bits (Vand_Message_NPC_ClientUpdate's)

	static Kelvo_Hashed_List<Vand_ClientActor_NPC> s_xList;

private:
	// Starts the punch once, from its start (a punch still playing is left to finish).
	void PlayPunch();
	// The running punch's controller, or null.
	Kelvo_AnimationController_Animation* PunchController() const;

	u32 m_uPunchControllerHash = 0;
};
