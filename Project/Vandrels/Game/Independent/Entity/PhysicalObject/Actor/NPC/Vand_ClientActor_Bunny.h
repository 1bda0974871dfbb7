#pragma once
// The client half of the bunny (classification 0x8011): a plain client actor, not an NPC twin, whose
// only move is the bunny attack. Its server twin's 0x803E shatters it: a separate model of its own
// (the normal or the white rabbit's) takes the actor's place and plays the shatter, then the
// shattered idle (until its animation ends or 3.0 s have passed), then the reform (the shatter played
// with flag 0x20000); after the reform it asks its server twin for its initial health back (0x801E)
// and says it has reformed (0x803F), and the actor shows again. A state whose animation could not be
// started counts as finished at once, so a bunny without these animations reforms in one frame instead
// of lying shattered for ever. A deactivate (message 4) ends the shatter at once.
//
// The punch request it keeps is its own (the attack move takes it). Filed by GUID in s_xList (32
// buckets), which the attack move searches.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_Bunny : public Vand_ClientEntity_Actor
{
public:
	static constexpr u16 CLASSIFICATION = 0x8011;
	static constexpr u32 kuHashSize = 32;
	// m_uBunnyFlags, from the top bit; at most one of the three playing flags is set.
	static constexpr u32 kuBunnyAttackRequested = 0x80000000u;
	static constexpr u32 kuPlayingBunnyShatterAnim = 0x40000000u;
	static constexpr u32 kuPlayingBunnyShatterIdleAnim = 0x20000000u;
	static constexpr u32 kuPlayingBunnyReformAnim = 0x10000000u;
	static constexpr u32 kuPlayingAny = kuPlayingBunnyShatterAnim | kuPlayingBunnyShatterIdleAnim | kuPlayingBunnyReformAnim;

	// The shatter model and the code-flag animations of each kind: [0] the normal bunny, [1] the white
	// rabbit.
	static constexpr u32 kauShatterModel[2] = {0x5CDC335Bu, 0x7AAEB084u};
	static constexpr u32 kauCodeFlagAnimAlert[2] = {0xCAB4D6CBu, 0x529E5074u}; // code flags 0x4 or 0x8
	static constexpr u32 kauCodeFlagAnimReady[2] = {0x8BE64D92u, 0x012C0909u}; // code flags 0x1 or 0x2
	static constexpr u32 kuAnimShatter = 0x9C282A7Eu; // with flag 0x20000 the reform
	static constexpr u32 kuAnimShatterIdle = 0xF480A638u;
	static constexpr u32 kuReformFlags = 0x20000;
	static constexpr u32 kuIdleFlags = 0x10000;
	static constexpr u32 kuNoAnim = 0xDB3;
	static constexpr f32 kfShatterIdleTime = 3.0f;
	static constexpr f32 kfShatterTween = 0.2f;
	static constexpr u32 kuShatterPriority = 16;
	// Messages: shatter now (from the server), health back and reformed (to it).
	static constexpr u16 MSG_SHATTER = 0x803E;
	static constexpr u16 MSG_RESTORE_HEALTH = 0x801E;
	static constexpr u16 MSG_REFORMED = 0x803F;

	explicit Vand_ClientActor_Bunny(u32 uGuid);
	// Leaves its list; deletes the shatter model.
	~Vand_ClientActor_Bunny() override;

	// The client-creation row: the bunny set up from the first client update, its shatter model for its
	// character type (owned by the bunny's GUID) and the attack move as its only, initial move; none
	// from an update too short to read.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	// The live bunny with the GUID; none for 999.
	static Vand_ClientActor_Bunny* FindBunny(u32 uGuid);

	// 0x803E starts the shatter; 4 aborts the move and ends any shatter state before the actor's
	// handling; everything else is the actor's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// Normal, or the shatter model in the actor's place through the shatter, idle and reform states.
	void Render() override;
	bool IsPunchRequested() const override { return HasBunnyFlag(kuBunnyAttackRequested); }
	void RequestPunch(bool bRequest) override { SetBunnyFlag(kuBunnyAttackRequested, bRequest); }
	// Nothing while dazed or while a move runs; else code flags 0x4 or 0x8, or else 0x1 or 0x2, play
	// the kind's animation.
	void UpdateCodeAnimFlagEvents() override;

	// An animation on the shatter model (not the actor's): nothing without the model, for 0xDB3, or
	// when no animation of the hash is loaded. The started controller is remembered; null when none.
	Kelvo_AnimationController_Animation* PlayBunnyAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, u32 uPriority,
													   f32 fTweenOutTime, bool bAnimatedTween, f32 fStartTime, f32 fEndTime);

	bool HasBunnyFlag(u32 uFlag) const { return (m_uBunnyFlags & uFlag) != 0; }
	void SetBunnyFlag(u32 uFlag, bool bSet) { m_uBunnyFlags = bSet ? m_uBunnyFlags | uFlag : m_uBunnyFlags & ~uFlag; }
	bool IsWhiteRabbit() const { return m_eCharacterType == VAND_CHARACTER_TYPE_WHITE_RABBIT; }

	u32 m_uBunnyFlags = 0;
	Kelvo_Animation* m_pxAnimForBunnyShatter = nullptr; // owned
	Kelvo_AnimationController_Animation* m_pxBunnyShatterAnimController = nullptr;
	f32 m_fBunnyShatterIdleTimer = 0.0f;

	static Kelvo_Hashed_List<Vand_ClientActor_Bunny> s_xList;

private:
	// Whether the current state's animation is over: it finished, it could not be started, or (idle
	// only) the idle time has run out.
	bool IsShatterStateOver() const;
	u32 m_uBunnyShatterControllerHash = 0; // the remembered controller's, to tell it still exists
	// Sets one playing flag (none for 0) and starts its animation.
	void EnterShatterState(u32 uPlayingFlag, u32 uAnimFlags);
};
