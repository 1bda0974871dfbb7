#pragma once
// The client half of Jorv while the companion AI drives him: the companion move set with his pain and
// jump sounds, and his slingshot, drawn when the server half first asks for a ranged shot, shot from
// the hand on each later request, and put away once 5 s pass without a shot. The slingshot keeps its
// state while any move runs (it stays out through a jump or a punch) and changes state only once its
// model's current animation has finished. Filed by GUID in s_xList (32 buckets).
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

class Vand_ClientActor_BuddyJorv : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuFlinchSound = 0xA2E109C2;
	static constexpr u32 kuJumpSound = 0xA2DE9B1A;
	// His animation-table entries for the slingshot.
	static constexpr u32 kuSlingshotIdleEntry = 173;
	static constexpr u32 kuSlingshotDrawEntry = 174;
	static constexpr u32 kuSlingshotShotEntry = 175;
	static constexpr u32 kuSlingshotConcealEntry = 176;
	// The entries the code animation flags ask for.
	static constexpr u32 kuCodeFlagEntryRun = 12;
	static constexpr u32 kuCodeFlagEntryWalk = 11;
	static constexpr u32 kuCodeFlagEntryReady = 29;
	static constexpr u32 kuCodeFlagEntryIdle = 0;
	// Idle longer than this (seconds of game time), the slingshot is put away.
	static constexpr f32 kfSlingshotIdleTime = 5.0f;

	explicit Vand_ClientActor_BuddyJorv(u32 uGuid);
	// Out of s_xList; the slingshot model leaves the body and goes.
	~Vand_ClientActor_BuddyJorv() override;

	// The actor's frame, then the slingshot while no move runs.
	void Update() override;
	// While no move runs, the first of: running (0x4) entry 12, walking (0x8) entry 11, ready (0x1)
	// entry 29 with the slingshot away, idle (0x2) entry 0 with the slingshot away.
	void UpdateCodeAnimFlagEvents() override;

	// One step of the slingshot's state machine (see the class comment).
	void UpdateSlingshotState();
	// bImmediate: the slingshot gone at once (state away, model unlinked and deleted) unless away
	// already. Otherwise the put-away begins (state conceal, its animation on the model) when a model
	// is out and it is not being put away already.
	void DetachSlingshot(bool bImmediate);

	SLINGSHOT_STATE m_eSlingshotState = SLINGSHOT_AWAY;
	f32 m_fSlingshotIdleTimer = 0.0f;
	Kelvo_Animation* m_pxSlingshotAnimation = nullptr; // owned
	u32 m_uSlingshotAnimHash = 0; // the slingshot model's last animation

	static Kelvo_Hashed_List<Vand_ClientActor_BuddyJorv> s_xList;

private:
	bool IsMoveRunning() const { return m_pxMovementSystem && m_pxMovementSystem->GetCurrentMove(); }
	// An entry on the body: primary, not forced, tweened over 0.2 s.
	void PlayEntry(u32 uEntry, u32 uFlags);
	// The animation on the slingshot model, its hash kept; nothing when that animation is already
	// there (playing or played) and bUnlessThere.
	void PlaySlingshotAnim(u32 uHash, bool bUnlessThere);
	bool SlingshotHas(u32 uHash) const;
	// The slingshot model, when there is one, unlinked from the body and deleted.
	void DeleteSlingshotModel();
};
