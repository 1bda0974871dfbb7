#pragma once
// The server half of the fourth playable character: the registry of its entities, the fifth
// character's state and set-down point as the client reports them, her low-health line, the fifth
// character's server half made whenever it is missing (GUID 2004, inactive), and her mob
// (Vand_ServerEntity_Halda_Mob.cpp): the recruits in the arc in front of her, the orders to one member
// each, and the members carried over a level change by their skins.
//
// The mob is kept by GUID, newest first; a member destroyed while the level runs is skipped by every
// walk, never read.
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_Halda : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_HALDA;
	static constexpr u32 kuHashSize = 4;
	// The fifth character's actor blueprint.
	static constexpr u32 kuTillowBlueprint = 0x973783AF;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Halda(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Halda() override;

	// The player's frame; the low-health line once per fall to the threshold; the fifth character's
	// server half made when missing; the transitional mob members asked for by the console.
	void Update() override;

	static constexpr u16 MSG_MOB_RECRUIT = 0x804A;
	static constexpr u16 MSG_MOB_ORDER = 0x804B;
	// The level's designer messages: set the fifth character down at a respawn point (its GUID), and
	// pick him up.
	static constexpr u16 MSG_TILLOW_SET_DOWN = 0x8017;
	static constexpr u16 MSG_TILLOW_PICK_UP = 0x8018;

	// The command (0x8042, 36 bytes): the player's, then the fifth character's state, whose entry into
	// set down places him at the set-down point and gives him her owner (she turns civilian), and
	// whose leaving it takes him back (she is a player's again). The set-down and pick-up messages go
	// on to the client half, which plays them; the set-down keeps its point and has her line. The
	// recruit request (0x804A) and the order (0x804B, the target's GUID) of the client half are acted
	// on and passed back to it only while the mob is permitted. All of these are answered handled; a
	// null message is not; the rest as a player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	// Every active, living, mobable character not in a mob (and not transitional) nearer than the
	// recruit radius and within half the recruit angle of her facing, the height counting, joins.
	void IssueMobRecruit();
	// The order goes to the newest member not carrying one out that takes it, who says its line; when
	// none does, silently to the newest member that takes it at all. A destructible target takes
	// orders only while it is a living mob target.
	void IssueMobOrder(u32 uTargetGuid);
	// Writes the skin IDs of the live members, newest first, into at most uCount places; true.
	bool HandleTransitionSave(u32* puSkinIDs, u32 uCount) const;
	// For each listed skin (0 is an empty place), every transitional character of that skin not in a
	// mob is activated and joins; true.
	bool HandleTransitionLoad(const u32* puSkinIDs, u32 uCount);
	// Every transitional character not in a mob is activated and joins, each with a console line.
	void ActivateTransitionalMobMembers();
	// The live members, newest first.
	std::vector<Vand_ServerActor_NPC*> GetMobMembers() const;
	// Registers "Halda.ActivateTransitionalMobMembers", removed at the next reset.
	static void AddConsoleCommands();

	// How far the mob recruits: 10 m at mob level 1, 16 m above; set by each constructor.
	static f32 s_fMobRecruitRadius;
	static f32 s_fMobRecruitAngleInDegrees;
	// Set from the console: the next update recruits the transitional members and clears it.
	static bool s_bActivateTransitionalMobMembers;

	static Kelvo_Hashed_List<Vand_ServerEntity_Halda> s_xList;

private:
	void MakeTillow() const;
	// The fifth character's state from a command.
	void TakeTillowState(VAND_HALDA_TILLOW_STATE eState);
	// Message 0x8036 to the fifth character: his owner (999 for none).
	void SendTillowOwner(u32 uOwner) const;
	// Sends the character 0x804A (after activation 3 with bActivate) and puts it at the head of the mob.
	void Recruit(Vand_ServerActor_NPC& rxMember, bool bActivate);
	// Each transitional character not in a mob whose skin is uSkinID (any skin for 0) recruited; with
	// bAnnounce a console line for each.
	void RecruitTransitional(u32 uSkinID, bool bAnnounce);

public:

	// The fifth character's state from the client's last command.
	VAND_HALDA_TILLOW_STATE m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
	// The respawn point the fifth character is set down at; 999 for none.
	u32 m_uTillowStart = NO_GUID;
	// The members' GUIDs, newest first.
	std::vector<u32> m_xMobList;
};
