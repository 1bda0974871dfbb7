#pragma once
// The companion (type 1006, "Buddy AI"): the default behaviour of the partners that stand in for a
// playable character no human controls. It keeps the partner near the human-controlled player with a
// follow child, joins fights near that player (a threat within 13 m of the player, or within the
// ranged weapon's reach of the player, while the player is within 15 m of the partner) with its melee
// or ranged attack child, switching between them as the distance to its target crosses the ranged
// weapon's minimum, and follows again when the fight ends or the player moves off. A daze drops
// everything for a Dazed child. Given a guard zone, it hands the partner to a standard enemy's manager
// pushed on top of it (message 32800 to itself), which finishes once the zone is taken away.
//
// The player is the first server player a human controls, else the last one visited; with no server
// player at all the partner stands still and does nothing.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Knowledge;
class Vand_ServerEntity_Actor;
class Vand_ServerEntity_Player;

class Quor_Project_Behaviour_BuddyAI : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1006;
	static constexpr u32 kuNoGuid = 999;
	static constexpr u32 TYPE_MELEE = 1000;
	static constexpr u32 TYPE_RANGED = 1015;
	static constexpr u32 TYPE_GRUNT = 1011;
	static constexpr f32 kfEngageRangeSq = 169.0f; // a threat this near the player is fought
	static constexpr f32 kfLeashRangeSq = 225.0f;  // the partner fights this near the player

	enum State : u32
	{
		UNSET = 0,
		DAZED = 1,
		FOLLOWING = 2,
		MELEEING = 3,
		RANGE_ATTACKING = 4
	};

	explicit Quor_Project_Behaviour_BuddyAI(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_BuddyAI() override;

	// Follows the player from the start when there is one; succeeds either way.
	bool Activate() override;
	void Deactivate() override;
	// The partner stands still.
	void Pause() override;
	void Unpause() override {}
	void PerFrameUpdate(float) override {}
	void Update(float fTimeslice) override;
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "Buddy AI"; }
	const char* GetDebugState() const override;

	// A follow child (not activated) for the player, or without one for the player that ThePlayer
	// names; false when the factory makes none or there is no player.
	bool CreateFollowPlayerBehaviour(Vand_ServerEntity_Player* pxPlayer);
	// The first server player a human controls, else the last one visited; null with none.
	static Vand_ServerEntity_Player* ThePlayer();

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f;

private:
	// The child type of a state, 0 for none.
	static u32 ChildTypeOf(u32 uState);
	void SetState(State eState);
	void FollowAgain(Vand_ServerEntity_Player* pxPlayer);
	// The threat near enough to the player to fight, or null.
	const Quor_Knowledge* ThreatToJoin(const Vand_ServerEntity_Player& rxPlayer) const;
	bool NearPlayer(const Quor_Knowledge* pxThreat, const Vand_ServerEntity_Player& rxPlayer) const;
	f32 RangedMinSq() const;
	void UpdateFollowing(const Vand_ServerEntity_Player& rxPlayer, f32 fPlayerDistanceSq, float fTimeslice);
	// The fight's child ends and the partner follows again when it is over or the player has gone off;
	// otherwise it switches to the other attack across the ranged minimum.
	void UpdateFighting(Vand_ServerEntity_Player* pxPlayer, f32 fPlayerDistanceSq);
	// The attack state and its child for a target at the squared distance; UNSET when none is made.
	void StartFight(f32 fTargetDistanceSq);
};
