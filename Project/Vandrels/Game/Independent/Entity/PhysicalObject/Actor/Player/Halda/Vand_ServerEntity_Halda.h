#pragma once
// The server half of the fourth playable character: the registry of its entities, the fifth
// character's state and set-down point as the client reports them, her low-health line, the fifth
// character's server half made whenever it is missing (GUID 2004, inactive), and the two
// transition operations, which record and recruit the members of her mob. The mob comes with its own
// step, and until then there are no members: nothing is written and nobody is recruited.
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

	// Writes the skin IDs of the mob's members into the first of uCount places.
	void HandleTransitionSave(u32* puSkinIDs, u32 uCount);
	// Recruits members with the skins listed.
	void HandleTransitionLoad(const u32* puSkinIDs, u32 uCount);
	// Recruits every transitional mob member not in a mob yet.
	void ActivateTransitionalMobMembers();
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

public:

	// The fifth character's state from the client's last command.
	VAND_HALDA_TILLOW_STATE m_eTillowState = VAND_HALDA_TILLOW_CARRIED;
	// The respawn point the fifth character is set down at; 999 for none.
	u32 m_uTillowStart = NO_GUID;
};
