#pragma once
// The server half of the fourth playable character. This holds the registry of its entities and its
// two transition operations, which record and recruit the members of its mob; the mob comes with the
// character, and until then there are no members: nothing is written and nobody is recruited.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

class Vand_ServerEntity_Halda : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_HALDA;
	static constexpr u32 kuHashSize = 4;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Halda(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Halda() override;

	// Writes the skin IDs of the mob's members into the first of uCount places.
	void HandleTransitionSave(u32* puSkinIDs, u32 uCount);
	// Recruits members with the skins listed.
	void HandleTransitionLoad(const u32* puSkinIDs, u32 uCount);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	// How far the mob recruits: 10 m at mob level 1, 16 m above.
	static f32 s_fMobRecruitRadius;

	static Kelvo_Hashed_List<Vand_ServerEntity_Halda> s_xList;
};
